/*
 * Lets the user view and change the controller's parameter block. The block is read into
 * ctrl_params, edited there through a menu of groups, each with a menu of items, and written back
 * only if it may differ and the user agrees. Otherwise the copy taken after the read is restored.
 */
#include "config/advanced/edit_params.h"

#include "config/access/dispatcher.h"
#include "config/access/table.h"
#include "config/advanced/param_items.h"
#include "config/controller/param_block.h"
#include "config/model/params.h"
#include "config/shell/boxes.h"
#include "config/shell/help.h"
#include "config/shell/number_form.h"

namespace config {
namespace {

// A pick can change what its neighbours show, so all are made anew.
void render_params(Menu& menu, const std::vector<ParamItem>& items) {
    // Items and menu rows share their index, so the rows must have been added in the order of
    // items.
    constexpr int kLabelColumns = 30, kValueColumns = 10;
    normalize_stripes(ctrl_params);
    for (int i = 0; i < std::ssize(items); ++i)
        menu.item(i).text =
            format("%-*s%*s", kLabelColumns, items[i].label, kValueColumns, items[i].value().c_str());
}

void params_menu(std::string_view title, const std::vector<ParamItem>& items) {
    const Window work = open_work_window();
    Menu menu{{5, 18, static_cast<int>(items.size()) + 4, 44}, title};
    for (const ParamItem& item : items) {
        // Holds references to item, items and menu, which all outlive menu.run.
        const auto pick = [&] {
            item.pick();
            render_params(menu, items);
        };
        // The hotkey is a position in the label, like the 5 for the X of SCSI Xfr Parameters
        // below; a letter that is not there gives -1.
        menu.add({.action = staying(pick),
                  .hotkey = static_cast<int>(std::string_view{item.label}.find(item.letter))});
    }
    render_params(menu, items);
    menu.run();
}

void hardware_params_menu() { params_menu("Hardware Parameters", hardware_params()); }
void physical_params_menu() { params_menu("Physical Parameters", physical_params()); }
void startup_params_menu() { params_menu("Startup Parameters", startup_params()); }

void scsi_xfer_params_menu() {
    // A form left without a number opens no menu.
    if (const auto channel = number_form("Enter Channel #", current().channels - 1, 0))
        params_menu(format("%s %x", "SCSI Transfer Parameters of Channel", *channel),
                    scsi_xfer_params(*channel));
}

std::vector<screen::MenuItem> groups() {
    // An EISA board keeps the first two entries, Hardware and Physical, so the order of the list
    // matters.
    constexpr std::size_t kGroupsOnEisa = 2;
    std::vector<screen::MenuItem> items{
        {"Hardware Parameters", staying(hardware_params_menu),
         "Choose this option to view or edit the controller's changeable Hardware features like battery-backup.",
         0},
        {"Physical Parameters", staying(physical_params_menu),
         "Choose this option to view or edit the controller's changeable physical parameters like, sector size, stripe size etc.",
         0},
        {"SCSI Xfr Parameters", staying(scsi_xfer_params_menu),
         "Choose this option to view or edit the controller's changeable SCSI transfer parameters like wide SCSI etc.",
         5},
        {"Startup Parameters", staying(startup_params_menu),
         "Choose this option to view or edit the controller's changeable Disk drive spinup options.", 0},
    };
    if (current().bus == Bus::eisa) items.resize(kGroupsOnEisa);
    return items;
}

// Whether the user wants the block written. One that cannot be compared may differ, so it is asked about.
bool run_editor() {
    const auto items = groups();
    Menu menu{{5, 27, static_cast<int>(items.size()) + 4, 26}, "Edit/View Parameters", items};
    normalize_stripes(ctrl_params);
    for (;;) {
        flush_keys();
        // After an escape from the question the menu opens again on the item where it was left.
        menu.run(menu.current());
        // With nothing changed there is nothing to ask or write.
        if (!params_changed().value_or(true)) return false;
        const Answer answer = ask_yes_no_or_escape(
            "Save altered controller configuration ?",
            "Choose YES to save the altered configuration, NO to cancel, <ESC> to edit.");
        if (answer != Answer::escape) return answer == Answer::yes;
    }
}

}  // namespace

void edit_params() {
    const Status status = read_record(CMD_READPARAMS, ctrl_params);
    // Firmware without this command gets a message of its own; any other failure is reported as a
    // checksum error. Neither opens the editor.
    if (status == kUnknownOpcode) return message_box(kNotSupportedByFirmware);
    if (status != kSuccess) return params_checksum_error();

    const HelpTopic topic{Topic::advanced};
    const Window work = open_work_window();
    const Window help = show_help_line(kMenuHelp);
    // Taken before run_editor, whose normalize_stripes may already alter the block, so a cancel
    // undoes that too.
    const CTRL_PARAMS as_read = ctrl_params;
    if (!run_editor()) {
        ctrl_params = as_read;  // a discarded stripe size must not shape the next system drive
    } else if (write_record(CMD_WRITEPARAMS, ctrl_params) != kSuccess) {
        fatal_box("Error in writing configuration to controller.");
    }
}

}  // namespace config
