/*
 * Zeroes the drives of a run with queued writes that all send the same buffer, five command slots
 * to a drive. Each cycle refills the slots that have finished and polls for more, until every
 * block is posted or the user quits. Progress counts posted blocks, not finished ones, so errors
 * in the last writes come to light only in the final wait. That wait also keeps the buffer alive
 * until the controller no longer needs it.
 */
#include "config/operations/init_by_writes.h"

#include "config/access/dispatcher.h"
#include "config/access/slots.h"
#include "config/access/watchdog.h"
#include "config/operations/gauge.h"
#include "config/options/options.h"
#include "config/shell/boxes.h"

namespace config {
namespace {

using enum InitRun::Outcome;

constexpr int kSlotsPerDrive = 5, kPollsPerCycle = 15;
// Rank r owns slots 5r to 5r + 4, rank 2 for example 10 to 14, so the slots of the highest rank
// must still exist.
static_assert(kMaxInitializations * kSlotsPerDrive <= kCommandSlots);

// A command slot has only a byte for the count.
u32 blocks_per_write() { return std::min(blocks_per_64k(), 128u); }

struct Writes {
    InitRun& run;
    u32 zeros;                                          // linear address
    std::array<u32, kMaxInitializations> next_block{};  // by rank
    std::array<u32, kCommandSlots> first_block{};       // of the write in each slot

    // Zero for a dropped drive, which is what stops further writes to it and lets the cycle end
    // without it.
    u32 remaining(int rank) const { return run[rank].selected ? run[rank].blocks - next_block[rank] : 0; }
};

void init_error_box(int sys_drive, Status status, u32 block, u32 blocks_remaining) {
    Window box{{6, 15, 13, 50}, Look::inverse, Border::twin};
    box.centre(1, "INITIALIZATION ERROR");
    box.write(3, 2, format("System Drive %d failed", sys_drive));
    box.write(4, 2, format("Status = %4.4x", status));
    box.write(5, 2, format("Block Number = 0x%8.8x", block));
    box.write(6, 2, format("Remaining size = 0x%x", blocks_remaining));
    box.write(8, 2, "Hit any key to continue with Initialization of other System drives.");
    flush_keys();
    wait_key();
}

void post_write(Writes& writes, int rank, int slot) {
    // The last write is the short one: 300 blocks at 128 per write go out as 128, 128 and 44.
    const u32 blocks = std::min(writes.remaining(rank), blocks_per_write());
    // Kept by slot so that a later error can name its block, because next_block moves on as soon
    // as the write is posted.
    writes.first_block[slot] = writes.next_block[rank];
    writes.next_block[rank] += blocks;
    fill_slot(slot, BlockAccess::write, writes.run[rank].number, writes.first_block[slot],
              static_cast<u8>(blocks), writes.zeros);
    post_qcmd(slot);
}

void refill_slots(Writes& writes, int rank) {
    // Dropping the drive brings remaining to zero, so one error ends the loop and shows one box.
    for (int i = 0; i < kSlotsPerDrive && writes.remaining(rank) > 0; ++i) {
        const int slot = rank * kSlotsPerDrive + i;
        if (!cmd_slots[slot].done) continue;
        // This is the result of the slot's previous write. Before the first write it is the
        // success that init_by_writes put there.
        if (const Status status = cmd_slots[slot].status; status == kSuccess) {
            post_write(writes, rank, slot);
        } else {
            init_error_box(writes.run[rank].number, status, writes.first_block[slot], writes.remaining(rank));
            writes.run.drop(rank, failed);
        }
        // Needed after the error box too, where the user may have taken any amount of time.
        stamp_command();
    }
}

// True while there are blocks left to post.
bool cycle(Writes& writes) {
    InitRun& run = writes.run;
    for (int rank = 0; rank < run.count(); ++rank) refill_slots(writes, rank);
    for (int i = 0; i < kPollsPerCycle; ++i) poll_sts();
    bool blocks_left = false;
    for (int rank = 0; rank < run.count(); ++rank) {
        if (run[rank].selected) run.show(rank, percent_done(writes.remaining(rank), run[rank].blocks));
        blocks_left |= writes.remaining(rank) > 0;
    }
    return blocks_left;
}

bool user_quits() {
    // Any other key is consumed and ignored.
    if (!platform::key_waiting() || wait_key() != platform::kEsc) return false;
    const bool quits = ask_yes_no("Do you really want to quit initialization?",
                                  "Choose YES to quit initialization, NO or ESC to continue");
    stamp_command();  // the time that the user took is not the controller's
    return quits;
}

void wait_for_last_writes(InitRun& run) {
    stamp_command();
    while (!std::ranges::all_of(cmd_slots, &CMD_SLOT::done)) poll_sts();
    // The slot number gives back the rank: 13 / 5 is 2. Dropping a drive that has already been
    // dropped does no harm.
    for (int slot = 0; slot < run.count() * kSlotsPerDrive; ++slot)
        if (cmd_slots[slot].status != kSuccess) run.drop(slot / kSlotsPerDrive, failed);
}

}  // namespace

void init_by_writes(InitRun& run) {
    const platform::DosBuffer zeros{blocks_per_write() * options.block_size};
    if (!zeros) {
        // Takes back the marks that were set when the run was created, as nothing has been
        // written.
        for (int rank = 0; rank < run.count(); ++rank) run.drop(rank, failed);
        return;
    }
    for (CMD_SLOT& slot : cmd_slots) slot.status = kSuccess;  // whatever an earlier operation left there

    const Window help = show_help_line("Initialization in progress ... Press ESC to quit");
    Writes writes{run, platform::get_phy_addr(zeros.data())};
    while (cycle(writes) && !user_quits()) continue;
    // Finds drives only after the user has quit. One whose blocks were all posted by then is left
    // to finish normally.
    for (int rank = 0; rank < run.count(); ++rank)
        if (writes.remaining(rank) > 0) run.drop(rank, stopped);
    wait_for_last_writes(run);
}

}  // namespace config
