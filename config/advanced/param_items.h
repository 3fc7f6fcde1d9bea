// The items of the parameter menus: what each shows of ctrl_params, and what picking it does there.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace config {

struct ParamItem {
    const char* label;
    std::function<std::string()> value;
    std::function<void()> pick;
    char letter = label[0];  // its selection letter
};

// Those that the current controller has.
std::vector<ParamItem> hardware_params();
std::vector<ParamItem> physical_params();
std::vector<ParamItem> scsi_xfer_params(int xfer_channel);
std::vector<ParamItem> startup_params();

}  // namespace config
