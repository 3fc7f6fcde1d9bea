/*
 * Runs the menu in which system drives are chosen and initialised, by an external controller
 * itself or else by queued writes. Both entries share the selection that init_menu holds. Creating
 * the run marks its drives as initialised in the working copy, and whichever method runs withdraws
 * the mark of each drive that did not get through. The marks are then carried over to a freshly
 * read configuration and saved, before the outcome is shown.
 */
#include "config/operations/initialize.h"

#include "config/access/table.h"
#include "config/controller/save.h"
#include "config/model/copies.h"
#include "config/operations/init_by_controller.h"
#include "config/operations/init_by_writes.h"
#include "config/operations/job_state.h"
#include "config/shell/boxes.h"
#include "config/shell/help.h"

namespace config {
namespace {

constexpr const char* kTitle = "Initialize System Drive";

// In the order of InitRun::Outcome.
constexpr const char* kOutcomeTexts[] = {
    "Initialization completed successfully. Press any key to continue.",
    "Initialization failed. Press any key to continue.",
    "Initialization stopped. Press any key to return to Previous Menu.",
};

// A drive that is not yet initialised passes without a question.
bool may_select(int sys_drive) {
    if (working.image.drives[sys_drive].init_mark != kInitialized) return true;
    message_box(
        "This System drive has already been initialized. Proceeding further will allow selection or deselection of this System drive.");
    return ask_yes_no("Do you want to select this System Drive ?",
                      "Choose YES to selected this System drives, NO or <ESC> to cancel.");
}

bool init_select(Selection& selection, int sys_drive) {
    // The limits are tested before may_select, so the user is not asked about a drive that could
    // not be added anyway.
    if (selection.size() >= kMaxInitializations) {
        message_box(" Only 8 simultaneous initializations are allowed.");
    } else if (selection.size() == working.image.drive_count) {
        message_box(" There are no more System drives available for selection.");
    } else if (may_select(sys_drive)) {
        // Choosing a drive again leaves the set as it is, yet still returns true, so the cursor
        // moves on.
        selection.insert(sys_drive);
        return true;
    }
    return false;
}

void init_pick_drives(Selection& selection) {
    const Window work = open_work_window(kTitle);
    Window note{{6, 34, 13, 43}, Look::banner, Border::twin};
    note.centre(
        0,
        "Simultaneous initialization of 8 System drives can be done. Using cursor keys, move to the required System  drive  box and hit <ENTER> to select. ");
    note.centre(9, "!!WARNING: Initialization of the System drives WILL destroy data on the drives.");
    pick_drives(33, "Select System drive(s) using cursor keys, hit <ENTER>, <ESC> to Previous Menu",
                selection, [&](int sys_drive) { return init_select(selection, sys_drive); });
}

// A disk may have died during the run, so the marks go into the configuration as it now stands.
// False, after saying so, if they could not be saved.
bool reload_keep_init() {
    // Taken before the read-back, which would otherwise overwrite the marks of this run.
    const CONFIG_IMAGE marked = working.image;
    read_back_after_job(JobChanges::configuration);
    // Marks are matched by drive number, and drives outside the run keep theirs in the same way.
    for (int n = 0; n < marked.drive_count; ++n)
        working.image.drives[n].init_mark = marked.drives[n].init_mark;
    return save_config();
}

Window show_selection(const Selection& selection) {
    Window list{{5, 0, 2 * kMaxInitializations + 1, 33}, Look::normal};
    // A set iterates in ascending order, here as in InitRun, so both give a drive the same rank:
    // drives 5 and 2 are shown as 2, then 5.
    for (int rank = 0; const int sys_drive : selection) draw_drive_box(list, 2 * rank++, sys_drive);
    return list;
}

MenuResult init_start(const Selection& selection) {
    if (selection.empty()) {
        message_box(kNoDriveSelected);
        return MenuResult::stay;
    }
    const Window work = open_work_window(kTitle), list = show_selection(selection);
    if (!ask_yes_no("Do you want to proceed with Initialization ?",
                    "Choose YES to Initialize selected System drives, NO or <ESC> to Previous Menu"))
        return MenuResult::stay;

    // Created only after the user has agreed, because the constructor already changes the marks in
    // the working copy.
    InitRun run{selection};
    current().external() ? init_by_controller(run) : init_by_writes(run);
    // Whoever reads of success may switch the machine off, so the marks are saved first.
    const InitRun::Outcome outcome = reload_keep_init() ? run.outcome() : InitRun::Outcome::failed;
    // If the marks could not be saved, the failure text appears even when the run itself completed
    // or was stopped.
    wait_with_help_line(kOutcomeTexts[static_cast<int>(outcome)]);
    return MenuResult::close;
}

}  // namespace

void init_menu() {
    // The count below and the pick list both read this copy, so it is refreshed first.
    copy_to_working();
    const Window work = open_work_window();
    if (working.image.drive_count == 0)
        return message_box("There are no System drives created for initialization.");

    const HelpTopic topic{Topic::initialize};
    const Window help = show_help_line("Use Cursor keys for selection, hit <ENTER> to select, <ESC> to QUIT");
    Selection selection;
    Menu menu{{5, 24, 6, 30}, kTitle};
    menu.add({"1. Select System Drive    ", staying([&] { init_pick_drives(selection); }),
              "Choose this option to select System drives for initialization.", 0});
    menu.add({"2. Start Initialize       ", [&] { return init_start(selection); },
              "Choose this option to initialize selected System drives.", 0});
    menu.run();
    flush_keys();
}

}  // namespace config
