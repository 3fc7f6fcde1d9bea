/*
 * Shows the Main Menu until the user confirms leaving, and guards both leaving and changing
 * controllers with a warning about uninitialized drives. Nearly all items are wrapped so that the
 * menu stays open after them. Diagnostics alone can close it, and this is how main_menu tells
 * leaving for diagnostics from an <ESC>.
 */
#include "config/menus/main_menu.h"

#include "config/access/dispatcher.h"
#include "config/access/table.h"
#include "config/advanced/edit_params.h"
#include "config/editor/automatic.h"
#include "config/menus/editor_menu.h"
#include "config/menus/select_controller.h"
#include "config/model/copies.h"
#include "config/operations/check.h"
#include "config/operations/initialize.h"
#include "config/operations/rebuild.h"
#include "config/shell/boxes.h"
#include "config/shell/help.h"
#include "config/tools/tools_menu.h"

namespace config {
namespace {

// True if there was something to warn of.
bool warn_of_uninitialized_drives() {
    // Judged by the controller's copy, so unsaved edits do not count. Background initialization
    // spares an unmarked RAID 5 drive the warning, but not an unmarked RAID 0 drive, which has no
    // redundancy to bring into line.
    const bool unsafe = std::ranges::any_of(controller_copy.image.sys_drives(), [](const SYS_DRIVE& drive) {
        return drive.init_mark != kInitialized &&
               (raid_level(drive.raid) == 0 || !initializes_in_background());
    });
    if (unsafe)
        message_box(
            "All or some of the System drives created in this session have not been initialized. This may cause unpredictable system behaviour.");
    return unsafe;
}

void select_ctrl_item() {
    // The warning box comes first, and the question follows only if there was something to warn
    // of. Otherwise the selection opens directly.
    if (warn_of_uninitialized_drives() &&
        !ask_yes_no("Do you want to proceed with Selection ?",
                    "Choose YES to proceed with selection of adapter, NO or <ESC> to cancel selection"))
        return;
    select_ctrl_menu();
}

MenuResult wait_for_diagnostics_answer() {
    // Other keys are ignored, so only a clear answer ends the wait. Help returns to the loop and
    // does not count as one.
    for (;;) {
        const platform::Key key = wait_key();
        if (key == platform::kEsc) return MenuResult::stay;
        // Closing the Main Menu is the signal for leaving; nothing is started from here.
        if (key == 'Y' || key == 'y') return MenuResult::close;
        if (key == platform::kF1) show_help();
    }
}

// Diagnostics are another program; all that this item does is to leave for it.
MenuResult diagnostics_item() {
    const HelpTopic topic{Topic::diagnostics};
    Window window = open_work_window();
    window.centre(1, "DIAGNOSTICS");
    window.centre(8, "You CANNOT return back to the");
    window.centre(9, "Configuration Utility after");
    window.centre(10, "Diagnostics.");
    window.box({6, 22, 6, 36});
    const Window help =
        show_help_line("Press <Y> or <y> to continue with Diagnostics, <ESC> to Previous Menu");
    flush_keys();
    const MenuResult result = wait_for_diagnostics_answer();
    flush_keys();  // what was typed after the answer was meant for the warning, not the Main Menu
    return result;
}

std::vector<screen::MenuItem> main_items() {
    // Index of the highlighted letter in an item's text, counted from 0. The number, dot and blank
    // take 0 to 3, so the first letter is at 4. "Advanced Functions" uses the F at 13, as the A
    // already belongs to "Automatic Configuration".
    constexpr int kInitial = 4, kFunctions = 13;
    std::vector<screen::MenuItem> items{
        {"01. Automatic Configuration   ", staying(auto_config_item),
         "If 3 or more Physical drives are present, choose this option to create one RAID 5 System drive automatically.",
         kInitial},
        {"02. New Configuration         ", staying(new_config_item),
         "Choose this option to do a fresh custom configuration. Configuring the adapter involves creating pack(s), arranging the created pack(s) followed by creating System drive(s).",
         kInitial},
        {"03. View/Update Configuration ", staying(view_config_item),
         "Choose this option to view, edit (write policy), add additional System drive(s), add Standby drive(s) to existing configuration.",
         kInitial},
        {"04. Rebuild                   ", staying(rebuild_item),
         "Choose this option to rebuild a replaced DEAD physical drive. The replaced physical drive should have been connected and powered on before invoking this Utility, for the rebuild to take place.",
         kInitial},
        {"05. Initialize System Drive   ", staying(init_menu),
         "Choose this option to initialize one or more System drives simultaneously.", kInitial},
        {"06. Consistency Check         ", staying(consistency_menu),
         "Choose this option to verify the consistency of a redundant System drive. Consistency may be restored if the System drive is found to be inconsistent.",
         kInitial},
        {"07. Tools                     ", staying(tools_menu),
         "Choose this option to perform special operations like low level format of physical drive(s); backup, restore, print, and clear the existing configuration.",
         kInitial},
        {"08. Select QEL470             ", staying(select_ctrl_item),
         "Choose this option to select another adapter, if present in the system, for configuration.",
         kInitial},
        {"09. Advanced Functions        ", staying(edit_params),
         "Choose this option to view or edit controller configuration parameters.", kFunctions},
    };
    // The one item that is not wrapped in staying, so its own result decides whether the menu
    // closes.
    if (current().bus == Bus::micro_channel || current().external())
        items.push_back({"10. Diagnostics               ", diagnostics_item,
                         "Choose this option to perform system level diagnostics on the adapter.", kInitial});
    return items;
}

bool may_leave(bool leave_for_diag) {
    // Called before the test, so the warning is shown for both ways of leaving.
    const bool warned = warn_of_uninitialized_drives();
    // The user has just pressed Y on the diagnostics screen, so without a warning there is no
    // second question. With one, leaving has to be confirmed after all.
    if (leave_for_diag && !warned) return true;
    return ask_yes_no_top(
        "Remember to save your configuration to a floppy disk before exiting. Do you really want to Exit Config Utility ?",
        "Choose YES to EXIT, NO or <ESC> to Previous Menu");
}

}  // namespace

void main_menu() {
    const HelpTopic topic{Topic::main_menu};
    const Window help = show_help_line("Use Cursor keys for selection, hit <ENTER> to select, <ESC> to Quit");
    const auto items = main_items();
    // The height follows the number of items: 13 rows for nine, 14 with Diagnostics.
    Menu menu{{4, 23, static_cast<int>(items.size()) + 4, 40}, "Main Menu", items};
    // Keys typed ahead are dropped before each showing, so that they cannot pick an item. If
    // leaving is declined, the menu opens again at the item last used. run gives true only when an
    // item closed the menu, which here means diagnostics.
    do flush_keys();
    while (!may_leave(menu.run(menu.current())));
    // Uses the controller that is current on leaving, which may differ from the one at the start,
    // as item 08 can change it.
    qeli_en(curr_qel);
    flush_keys();
}

}  // namespace config
