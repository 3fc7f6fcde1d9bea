/*
 * Runs the menu in which one system drive is chosen and its consistency check started. Both menu
 * entries work on the same selection, which lives in consistency_menu as long as the menu does.
 * The bus type decides how the check is run: on EISA and Micro Channel it starts at once,
 * elsewhere the user is first asked about automatic restoration.
 */
#include "config/operations/check.h"

#include "config/access/table.h"
#include "config/model/copies.h"
#include "config/model/sizes.h"
#include "config/operations/check_roads.h"
#include "config/operations/drive_choice.h"
#include "config/shell/boxes.h"
#include "config/shell/help.h"

namespace config {
namespace {

constexpr const char* kTitle = "Consistency Check";

// Keeps the selection to one drive at most. Once it holds one, a further Enter is refused, even on
// the chosen drive itself. True tells the pick list to move the cursor on.
bool check_select(Selection& sd_selected, int sys_drive) {
    const SYS_DRIVE& drive = working.image.drives[sys_drive];
    if (!sd_selected.empty()) {
        message_box("Only one system drive can be checked.");
    } else if (!has_usable_redundancy(drive) || drive.init_mark != kInitialized) {
        message_box("Cannot check consistency of a non-redundant or uninitialized System drive.");
    } else {
        sd_selected.insert(sys_drive);
        return true;
    }
    return false;
}

void check_pick_drive(Selection& sd_selected) {
    const Window work = open_work_window(kTitle);
    pick_drives(80, "Select System drive using cursor keys and hit <ENTER>, <ESC> to Previous Menu",
                sd_selected, [&](int sys_drive) { return check_select(sd_selected, sys_drive); });
}

// Staying in the menu keeps the selection for another try. Once a check has been run the menu
// closes, whatever the outcome was.
MenuResult check_start(const Selection& sd_selected) {
    if (sd_selected.empty()) {
        message_box(kNoDriveSelected);
        return MenuResult::stay;
    }
    const int sys_drive = *sd_selected.begin();
    const Window work = open_work_window(kTitle);
    Window name{{5, 0, 7, 28}, Look::normal};
    draw_drive_box(name, 1, sys_drive);

    if (current().bus == Bus::eisa || current().bus == Bus::micro_channel) {
        check_queued(sys_drive);
        return MenuResult::close;
    }
    const Answer restore =
        ask_yes_no_or_escape("Do you want to enable automatic restoration ?",
                             "Choose YES for enable automatic Restoration, NO to disable.");
    // YES and NO both start the check and differ only in the flag; Esc alone backs out.
    if (restore == Answer::escape) return MenuResult::stay;
    check_direct(sys_drive, restore == Answer::yes);
    return MenuResult::close;
}

}  // namespace

void consistency_menu() {
    const Window work = open_work_window();
    // Has to come before the count is tested, and the pick list reads the same copy.
    copy_to_working();
    if (working.image.drive_count == 0)
        return message_box("Cannot check consistency as no System drives are defined.");

    const HelpTopic topic{Topic::check};
    const Window help = show_help_line("Use Cursor keys for selection, hit <Enter> to select, <ESC> to Quit");
    Selection sd_selected;
    Menu menu{{5, 24, 6, 30}, kTitle};
    menu.add({"1.Select System Drive    ", staying([&] { check_pick_drive(sd_selected); }),
              "Choose this option to select System drive to be checked for consistency.", 0});
    menu.add({"2.Start Check            ", [&] { return check_start(sd_selected); },
              "Choose this option to check consistency of selected System drive.", 0});
    menu.run();
    flush_keys();
}

}  // namespace config
