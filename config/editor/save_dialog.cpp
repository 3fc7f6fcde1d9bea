/*
 * Shows the arranged packs and system drives beside a YES/NO menu and saves the working copy on
 * YES. The menu actions store their answer in a local outcome and close the menu. After a
 * successful save the user is told which drives can be used at once.
 */
#include "config/editor/save_dialog.h"

#include "config/access/table.h"
#include "config/controller/save.h"
#include "config/model/copies.h"
#include "config/model/sizes.h"
#include "config/shell/boxes.h"
#include "config/views/lists.h"

namespace config {
namespace {

void announce_usable_drives() {
    if (!initializes_in_background()) return;
    std::string numbers;
    int count = 0;
    for (int n = 0; n < controller_copy.image.drive_count; ++n) {
        // Only redundant drives are announced, so a RAID 0 drive is left out even on a controller
        // that initializes in the background.
        if (!is_redundant(raid_level(controller_copy.image.drives[n].raid))) continue;
        numbers += format("%d,", n);
        // A space after each fifth number gives a long list places to break, as in "0,1,2,3,4,
        // 5,6,".
        if (++count % 5 == 0) numbers += ' ';
    }
    if (count == 1) message_box(format("system drive %s is available for immediate use.", numbers.c_str()));
    if (count > 1) message_box(format("System drives %s are available for immediate use.", numbers.c_str()));
}

SaveOutcome save_yes() {
    // A failed save still answers the dialog, as unsaved, so the user is not asked a second time.
    if (!save_config()) return SaveOutcome::unsaved;
    announce_usable_drives();
    return SaveOutcome::saved;
}

Window show_standby_note() {
    Window note{{12, 52, 9, 24}, Look::normal, Border::twin};
    note.write(
        0, 0,
        "Some unconfigured drives were found. By saving the configuration now, these drives can be configured as Standby drives.");
    return note;
}

}  // namespace

SaveOutcome save_dialog(bool standby_note) {
    const Window work = open_work_window();
    const Window help =
        show_help_line("Choose YES to save configuration, NO to cancel and exit, <ESC> to quit");
    const SideList packs = show_arranged_packs(), drives = show_sys_drives();
    const auto note = standby_note ? std::optional{show_standby_note()} : std::nullopt;

    // This value survives if the menu is left with <ESC>, and the editor takes it as a wish to go
    // on editing.
    SaveOutcome outcome = SaveOutcome::unanswered;
    const auto answer = [&](SaveOutcome given) {
        // The outcome is set by reference, so it holds the answer by the time run returns.
        outcome = given;
        return MenuResult::close;
    };
    const auto leave_unsaved = [&] { return answer(SaveOutcome::unsaved); };
    Menu menu{{5, 52, 6, 24}, "SAVE configuration ?"};
    menu.add({"        YES         ", [&] { return answer(save_yes()); }});
    menu.add({"        NO          ", leave_unsaved});
    flush_keys();
    menu.run();
    return outcome;
}

}  // namespace config
