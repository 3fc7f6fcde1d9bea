/*
 * Holds the controllers that were found and answers, from bus, model and firmware, what the
 * current one can do. Those answers need a valid curr_qel: kNoController is 255, far past the
 * table's end.
 */
#include "config/access/table.h"

namespace config {

std::array<CLTR, kMaxControllers> cltr;
int curr_qel = kNoController;

const char* pci_model_name(const CLTR& controller) {
    // Needs a PCI controller, as on other buses model holds other codes and could run past the
    // names.
    constexpr std::array<const char*, kModelUnknown + 1> kNames{
        "QEL470P/PK", "QEL470PN  ", "QEL470PK  ", "QEL470PKW ", "QEL470PB  ", "QEL470PH  ", "QEL470PFN0",
        "QEL470PC  ", "QEL470PCN ", "QEL470PF  ", "QEL2238P  ", "QEL470PFN1", "UNKNOW-HW "};
    return kNames[controller.model];
}

bool fw_at_least(u8 major, u8 minor) { return current().firmware >= firmware_version(major, minor); }
bool is_pci_model(PciModel model) { return current().bus == Bus::pci && current().model == model; }

bool is_newer_pci_model() {
    return current().bus == Bus::pci && current().model >= kModelPB && current().model <= kModelPFN1;
}

bool supports_raid3() { return current().external() || is_newer_pci_model(); }

bool initializes_in_background() {
    return fw_at_least(4, 6) || (fw_at_least(4, 5) && current().firmware_build >= 25);
}

}  // namespace config
