/*
 * Checks one system drive by either of two routes, and shows a gauge and then the outcome. The
 * queued route posts the check in one command slot, asks for progress through another and takes
 * the result from the first slot's status. The direct route starts the check with a plain command,
 * polls until progress is no longer reported, and then reads a table whose count tells whether
 * anything was found. Both read the drive states back when the job is over, before they report.
 */
#include "config/operations/check_roads.h"

#include <tuple>

#include "config/access/slots.h"
#include "config/access/table.h"
#include "config/access/watchdog.h"
#include "config/model/copies.h"
#include "config/model/sizes.h"
#include "config/operations/gauge.h"
#include "config/operations/job_state.h"
#include "config/operations/restore_consistency.h"
#include "config/shell/boxes.h"
#include "platform/clock.h"

namespace config {
namespace {

constexpr const char* kChecking = "Consistency check in progress ...";
constexpr const char* kConsistent = "System drive found to be consistent. Press any key to continue.";
constexpr const char* kDiskIsDead =
    "Consistency check FAILED, as one of the dependent physical drive of the System drive is DEAD.";

constexpr Gauge kGauge{1, 14};

Window open_progress_window() {
    Window window{{5, 33, 19, 42}, Look::normal};
    kGauge.draw(window, " 00 % Checked ");
    return window;
}

void show_progress(Window& window, int sys_drive, Status status, const JobProgress& progress) {
    const u64 blocks = sizes_of(working.image.drives[sys_drive]).usable;
    // A status other than success fills the gauge, because a refused progress request is how the
    // end of the job shows itself.
    kGauge.show(window, status == kSuccess ? percent_done(progress.blocks_remaining, blocks) : 100);
}

// The check stays outstanding in one slot while progress is asked for through another.
Status run_queued_check(Window& window, int sys_drive, u32 findings_address) {
    constexpr int kCheckSlot = 0, kProgressSlot = 1;
    constexpr u32 kPollMs = 100;
    // Static, because its address is handed to the controller and has to stay valid while a
    // request is pending.
    static platform::Resident<JobProgress> progress;
    const Window help = show_help_line(kChecking);
    // The check carries the address of the caller's table, which must stay in place until this
    // slot is done.
    arm_slot(kCheckSlot,
             {.Opcode = CMD_CHECK, .b7 = static_cast<u8>(sys_drive), .SystemAddr = findings_address});
    post_qcmd(kCheckSlot);

    const CMD_SLOT &check = cmd_slots[kCheckSlot], &asked = cmd_slots[kProgressSlot];
    // As in read_progress, the job has ended only when progress is refused twice in a row.
    for (int refusals = 0; refusals < 2;) {
        platform::delay_ms(kPollMs);
        // At most one progress request is outstanding. While it is pending, the loop only waits
        // and polls.
        if (asked.done) {
            arm_slot(kProgressSlot, {.Opcode = CMD_PROGRESS, .SystemAddr = progress.address()});
            post_qcmd(kProgressSlot);
            stamp_command();
        }
        poll_sts();
        if (!asked.done) continue;
        // Success starts the count again: success, refusal, success, refusal, refusal gives 0, 1,
        // 0, 1, 2, and the loop ends on the last.
        refusals = asked.status == kSuccess ? 0 : refusals + 1;
        // A first refusal is not drawn, since it would put the gauge at 100 although the next
        // request may still succeed.
        if (refusals != 1) show_progress(window, sys_drive, asked.status, *progress);
    }

    // The end of progress does not mean that the check's own slot is done, and its status counts
    // only once it is.
    stamp_command();
    while (!check.done) poll_sts();
    return check.status;
}

Status start_check(u8 sys_drive, bool restore) {
    // Over SCSI the drive travels as the logical unit, which has no room for the flag.
    if (restore && current().bus == Bus::scsi) return qcmd(CMD_CHECKRESTORE, {.p4 = sys_drive});
    // To check drive 2 with restoration, this sends 2 combined with kCheckRestores, while over
    // SCSI the separate opcode above carries a plain 2. Without restoration every bus gets here
    // with the bare number.
    return qcmd(CMD_STARTCHECK, {.p4 = restore ? low_byte(sys_drive | kCheckRestores) : sys_drive});
}

const char* failure_text(Status status, const char* otherwise) {
    return status == kUnknownOpcode ? kNotSupportedByFirmware : otherwise;
}

const char* why_not_checked(Status status) {
    return status == kDependentDiskDead ? kDiskIsDead
                                        : failure_text(status, "Consistency check could not be completed.");
}

// Returns what kept the check from reaching its findings, or null.
const char* run_direct_check(Window& window, int sys_drive, bool restore, BadBlockTable& findings) {
    constexpr u32 kPollMs = 500;
    const Window help = show_help_line(kChecking);
    Status status = start_check(static_cast<u8>(sys_drive), restore);
    if (status == kSuccess) {
        // Leaves with a status other than success, so at least one progress request is always
        // made.
        for (JobProgress progress{}; status == kSuccess;) {
            platform::delay_ms(kPollMs);
            status = read_progress(CMD_PROGRESS, progress);
            show_progress(window, sys_drive, status, progress);
        }
        read_back_after_job(JobChanges::states);
        // An ordinary end of the job is replaced by the verdict on whether the drive is online.
        // Any other status stays as it is and is reported as the reason for failure.
        if (job_has_ended(status)) status = verify_online(sys_drive);
    }
    if (status != kSuccess) return why_not_checked(status);
    status = read_record(CMD_READBBT, findings, {kRebuildTable});
    return status == kSuccess ? nullptr
                              : failure_text(status, "Error in reading bad block table from adapter.");
}

}  // namespace

void check_queued(int sys_drive) {
    // One buffer serves every call, so it is cleared below lest findings of an earlier check be
    // taken for new ones.
    static platform::Resident<BadBlockTable> findings;
    *findings = {};
    Window window = open_progress_window();
    const Status status = run_queued_check(window, sys_drive, findings.address());
    read_back_after_job(JobChanges::states);
    if (status == kSuccess) return wait_with_help_line(kConsistent);
    // Only this status leads to restoring from the findings; others are explained to the user.
    status == kInconsistent ? restore_consistency(sys_drive, *findings)
                            : message_box(why_not_checked(status));
    std::ignore = qcmd(CMD_READBBT, {kRebuildTable}, bytes_of(*findings));  // the outcome stands either way
}

void check_direct(int sys_drive, bool restore) {
    Window window = open_progress_window();
    BadBlockTable findings{};
    if (const char* const failure = run_direct_check(window, sys_drive, restore, findings))
        return message_box(failure);
    // An empty table means that the check found nothing, with or without restoration.
    if (findings.count == 0) return wait_with_help_line(kConsistent);
    if (!restore)
        return message_box(
            "Check failed. To restore consistency rerun the check with automatic restoration enabled.");
    warn_of_restore(findings);
    wait_with_help_line(kConsistencyRestored);
}

}  // namespace config
