/*
 * Turns the fields of a controller's table entry into the texts of the selection menu and the
 * title line. The bus kind decides the wording, and PCI boards are also looked up by board ID in
 * one of two model lists. select_ctrl_menu stores the choice in curr_qel, and show_ctrl_line
 * describes the controller that is then current.
 */
#include "diag/controller_choice.h"

#include <algorithm>

#include "diag/access/controller_table.h"
#include "diag/shell/boxes.h"
#include "platform/format.h"

namespace diag {
namespace {

using namespace screen;
using platform::format;

struct PciModel {
    u8 code;
    const char* label;
    const char* name;
    int gap;  // blanks before the firmware version
};

// The first of each list also stands for any model that is not in it.
constexpr PciModel kIoModels[] = {
    {0x01, " QEL-470P (PCI) # ", "QEL470P", 26},
    {0x02, " QEL-470PN(PCI) # ", "QEL470PN", 24},
};
constexpr PciModel kMemoryModels[] = {
    {0x10, " QEL-470PB(PCI) # ", "QEL470PB", 24},   {0x11, " QEL-470PH(PCI) # ", "QEL470PH", 24},
    {0x12, " QEL-470PC(PCI) # ", "QEL470PC", 24},   {0x13, " QEL-470PF(PCI) # ", "QEL470PF", 24},
    {0x14, " QEL-470PY(PCI) # ", "QEL470PY", 24},   {0x15, " QEL-470PV(PCI) # ", "QEL470PV", 24},
    {0x20, " QEL4410PWZ(PCI)# ", "QEL4410PWZ", 20}, {0x21, " QEL4410PWZ(PCI)# ", "QEL4410PWZ", 20},
};

const PciModel& pci_model(const CLTR& c) {
    using Models = std::span<const PciModel>;
    // Both arms are made spans because the two arrays differ in length and so in type.
    const Models models = c.kind == CtrlKind::pci_memory ? Models{kMemoryModels} : Models{kIoModels};
    // The table holds short codes, which pci_board_id converts to the form of `brd_hid` for the
    // comparison.
    const auto found =
        std::ranges::find(models, c.brd_hid, [](const PciModel& model) { return pci_board_id(model.code); });
    return found == models.end() ? models.front() : *found;
}

const char* menu_label(const CLTR& c) {
    switch (c.kind) {
        case CtrlKind::eisa: return " QEL-470E at Slot ";
        case CtrlKind::micro_channel: return " QEL-470M at Slot ";
        default: return pci_model(c).label;
    }
}

std::string board_and_firmware(const CLTR& c) {
    // Slots count from 0 but are shown from 1. A `ver` of 0x0105 gives major 1 and minor 5, shown
    // as 1.5 on EISA and as 1.05 on Micro Channel.
    const int number = c.slot + 1, major = high_byte(c.ver), minor = low_byte(c.ver);
    if (c.kind == CtrlKind::eisa)
        return format(" QEL470E in Slot %d                 Firmware:  %d.%d", number, major, minor);
    if (c.kind == CtrlKind::micro_channel)
        return format(" QEL470M  in Slot %d                Firmware:  %d.%2.2d", number, major, minor);
    if (!c.has_hardware_enquiry())
        return format("QEL470P #%d                          Firmware:  %d.%d", number, major, minor);

    const PciModel& model = pci_model(c);
    // The `%*s` with an empty string prints `gap` blanks. The version comes from the enquiry
    // fields here, not from `ver`.
    return format("%s #%d%*sFirmware: %d.%2.2d-%c-%2.2d", model.name, number, model.gap, "", c.fw_major,
                  c.fw_minor, c.firmware_type, c.turn_id);
}

}  // namespace

bool select_ctrl_menu() {
    if (cltr.size() == 1) return true;
    const Window work = open_work_window();
    Menu menu{{5, 27, static_cast<int>(cltr.size()) + 4, 26}, " SELECT A QEL-470 "};
    // Items are added in table order, so the menu's position serves directly as the index into
    // `cltr`.
    for (const CLTR& c : cltr)
        menu.add({format("%s %d", menu_label(c), c.slot + 1), [] { return MenuResult::close; }});
    const bool chosen =
        run_menu(menu, "Select a QEL Controller using the cursor keys & hit <ENTER>, <ESC> to exit");
    curr_qel = menu.current();
    return chosen;
}

void show_ctrl_line(Window& title_window) {
    const CLTR& c = current_controller();
    // One target fewer is shown, as the controller takes up a SCSI ID itself: 16 reads as 15.
    title_window.write(1, 0,
                       format(" %d Channel - %d Target ", c.channel, c.target - 1) + board_and_firmware(c));
}

}  // namespace diag
