/*
 * Runs the configuration editor, either on an empty layout or on the present configuration. Both
 * ways in prepare the working copy and then share one menu, whose texts and extra item come from
 * an EditMode. The submenus edit the working copy and report through config_changed; on leaving
 * the menu, that flag decides whether the save dialog appears.
 */
#include "config/menus/editor_menu.h"

#include "config/access/table.h"
#include "config/editor/pack_menu.h"
#include "config/editor/save_dialog.h"
#include "config/editor/sys_drive_menu.h"
#include "config/model/drives.h"
#include "config/model/new_layout.h"
#include "config/operations/add_capacity.h"
#include "config/shell/boxes.h"
#include "config/shell/help.h"

namespace config {
namespace {

// What differs between the two ways in. The place is row, column, height and width, with the
// height four more than the number of items.
struct EditMode {
    bool updating;
    screen::Rect place;
    const char *title, *pack_item, *pack_help, *drive_item, *drive_help;
};

constexpr EditMode kNew{
    false,
    {5, 27, 6, 27},
    "New Configuration",
    "1. Define Pack         ",
    "Choose this option to create, arrange, cancel one or more packs and also to view information on the physical drives connected to the adapter.",
    "2. Define System Drive ",
    "Choose this option to create System drives of a particular RAID level, capacity and write policy.",
};

// One row taller than the other, to hold the third item where the controller offers it.
constexpr EditMode kUpdate{
    true,
    {5, 24, 7, 32},
    "View / Update Configuration",
    "1. Define Pack              ",
    "Choose this option to view existing pack(s) OR create, arrange, cancel one or more additional packs.",
    "2. Define System Drive      ",
    "Choose this option to view existing System drive(s) and edit their write policy OR create additional System drive(s).",
};

// True if the working copy was saved.
bool config_editor_menu(const EditMode& edit_mode) {
    const Window work = open_work_window();
    const Window help = show_help_line("Use Cursor keys for selection, hit <ENTER> to select, <ESC> to Exit");
    bool config_changed = false;
    Menu menu{edit_mode.place, edit_mode.title};
    menu.add(
        {edit_mode.pack_item, staying([&] { pack_menu(menu, config_changed); }), edit_mode.pack_help, 0});
    menu.add(
        {edit_mode.drive_item, staying([&] { sys_drive_menu(config_changed); }), edit_mode.drive_help, 0});
    // Adding capacity needs an existing configuration, a PCI controller and firmware from 3.50 on.
    if (edit_mode.updating && current().bus == Bus::pci && fw_at_least(3, 50))
        menu.add(
            {"3. Add Drive to Last Pack   ", staying([&] { add_capacity(menu); }),
             "Choose this option to add drive(s) to the last pack in order to add capacity to the existing configuration.",
             0});

    SaveOutcome outcome = SaveOutcome::unanswered;
    // An <ESC> in the save dialog leaves the outcome unanswered, and the editor opens again at the
    // item last used with all edits kept.
    while (outcome == SaveOutcome::unanswered) {
        flush_keys();
        menu.run(menu.current());
        // With nothing changed the editor closes without a question, unless an update finds disks
        // that could become standbys. offer_standby is called only in that case, never for a new
        // configuration or once something has changed. Packs that were merely created or arranged
        // do not count as a change.
        if (!config_changed && !(edit_mode.updating && offer_standby())) return false;
        // Without a change, only the standby offer can have led here, so the dialog has to explain
        // it.
        outcome = save_dialog(!config_changed);
    }
    return outcome == SaveOutcome::saved;
}

}  // namespace

void new_config_item() {
    const HelpTopic topic{Topic::new_configuration};
    reset_working_copy();
    // The editor's result tells with_new_layout whether the new layout was saved.
    with_new_layout([] { return config_editor_menu(kNew); });
}

void view_config_item() {
    const HelpTopic topic{Topic::view_configuration};
    // Must come before the menu, since the submenus show and edit the working copy.
    copy_to_working();
    config_editor_menu(kUpdate);
}

}  // namespace config
