// The command line: -i and -b each name report files.
#pragma once

#include <optional>
#include <string>

#include "platform/process.h"

namespace diag {

extern std::optional<std::string> info_file_name;  // the list of devices
extern std::optional<std::string> log_base_name;   // the bad-block logs, less their extensions

void read_command_line(const platform::Arguments& arguments);

}  // namespace diag
