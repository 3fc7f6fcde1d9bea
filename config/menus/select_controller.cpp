/*
 * Offers the present controllers as menu items and makes the picked one current. item_text words
 * each item by its bus, leaving PCI to pci_item, and the item's action passes its index in cltr to
 * select_ctrl_pick. That switches curr_qel, which also tells select_ctrl_menu whether a controller
 * was chosen before.
 */
#include "config/menus/select_controller.h"

#include <algorithm>

#include "config/access/dispatcher.h"
#include "config/access/table.h"
#include "config/controller/load.h"
#include "config/options/options.h"
#include "config/shell/boxes.h"
#include "config/shell/help.h"
#include "config/views/title.h"

namespace config {
namespace {

std::string pci_item(const CLTR& c) {
    const std::string name = format(" %s (PCI) #", pci_model_name(c));
    // Four blanks take the place of a letter and a one-digit build, such as -A-0, so both forms
    // come out equally wide.
    if (c.firmware < firmware_version(2, 60))
        return format("%s %d (F/W %2d.%2.2d)    ", name.c_str(), c.slot + 1, c.major(), c.minor());
    return format("%s %d (F/W %2d.%2.2d-%c-%d)", name.c_str(), c.slot + 1, c.major(), c.minor(),
                  c.firmware_letter, c.firmware_build);
}

std::string item_text(const CLTR& c) {
    switch (c.bus) {
        case Bus::eisa:
            return format("%s  %d  (F/W %2d.%2.2d)    ", " QEL470E at slot ", c.slot + 1, c.major(),
                          c.minor());
        case Bus::micro_channel:
            return format("%s  %d  (F/W %2d.%2.2d)    ", " QEL470M at slot ", c.slot + 1, c.major(),
                          c.minor());
        case Bus::serial:
            return format("%s (F/W %2d.%2.2d)    ", " QEL470S             ", c.major(), c.minor());
        // The slot field is printed as it stands here, while the slots above count from 0 and are
        // shown from 1.
        case Bus::scsi:
            return format("%s %d   (F/W %2d.%2.2d)    ", " QEL470S at TID  ", c.slot, c.major(), c.minor());
        case Bus::pci: break;
    }
    return pci_item(c);
}

MenuResult select_ctrl_pick(int controller) {
    if (controller == curr_qel) return MenuResult::close;
    const Window work = open_work_window();
    // Needs the old number, so it comes before curr_qel changes; at start-up there is none to
    // leave.
    if (curr_qel != kNoController) qeli_en(curr_qel);
    curr_qel = controller;
    draw_title();
    if (!options.bbu_only) open_ctrl();
    return MenuResult::close;
}

}  // namespace

void select_ctrl_menu() {
    const bool first = curr_qel == kNoController;
    // Items take indexes 0 to count - 1, so the present controllers must fill the front of cltr.
    const auto count = static_cast<int>(std::ranges::count(cltr, true, &CLTR::present));
    if (first && count == 1) {
        select_ctrl_pick(0);
        return;
    }

    const HelpTopic topic{Topic::select_controller};
    const Window work = open_work_window();
    const Window help =
        show_help_line(first ? "Select QEL470 using cursor keys, hit <ENTER>, <ESC> to exit"
                             : "Select QEL470 using cursor keys, hit <ENTER>, <ESC> to Previous Menu");
    Menu menu{{5, 20, count + 4, 41}, "Select QEL470"};
    for (int i = 0; i < count; ++i) menu.add({item_text(cltr[i]), [i] { return select_ctrl_pick(i); }});
    menu.run(first ? 0 : curr_qel);
    flush_keys();
}

}  // namespace config
