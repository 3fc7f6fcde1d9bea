/*
 * Asks the controller to initialise each drive of the run, then polls the drives in turn until
 * none is still at work. A drive that is refused at the start is dropped, and so is never polled.
 */
#include "config/operations/init_by_controller.h"

#include "config/operations/job_state.h"
#include "config/shell/boxes.h"
#include "platform/clock.h"

namespace config {
namespace {

// True while the drive is still being initialised.
bool follow_drive(InitRun& run, int rank) {
    InitRun::Drive& drive = run[rank];
    le32 blocks_done = 0;
    const Status status = read_progress(CMD_INITSTATUS, blocks_done, {.p4 = drive.number});
    if (status == kSuccess) {
        // Widened to 64 bits, as the product would overflow 32 bits from 42,949,673 blocks on. A
        // drive of zero blocks takes the other branch and is not divided by.
        run.show(rank, blocks_done < drive.blocks ? u64{blocks_done} * 100 / drive.blocks : 100);
        return true;
    }
    drive.selected = false;
    const bool online = job_has_ended(status) && verify_online(drive.number) == kSuccess;
    if (!online) run.drop(rank, InitRun::Outcome::failed);
    // A failed drive stops at 99, so it never looks complete.
    run.show(rank, online ? 100 : 99);
    return false;
}

}  // namespace

void init_by_controller(InitRun& run) {
    constexpr u32 kPollMs = 500;
    const Window help = show_help_line("Initialization in progress ...");
    for (int rank = 0; rank < run.count(); ++rank)
        if (qcmd(CMD_INITSYSDRV, {.p4 = run[rank].number}) != kSuccess)
            run.drop(rank, InitRun::Outcome::failed);

    for (bool running = true; running;) {
        platform::delay_ms(kPollMs);
        running = false;
        // Unlike ||, |= does not stop at the first busy drive, so each one still selected is
        // polled in every round.
        for (int rank = 0; rank < run.count(); ++rank)
            running |= run[rank].selected && follow_drive(run, rank);
    }
}

}  // namespace config
