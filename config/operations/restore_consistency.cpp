/*
 * Rewrites the stripes around each block that a consistency check has reported. After the warning
 * and the question, one 16K buffer in DOS memory serves all the reads and writes. Each finding is
 * widened to whole restore units and cut into pieces that fit the buffer, and each piece is read
 * and written back through command slot 0. A failed piece makes the result false but does not stop
 * the pieces after it.
 */
#include "config/operations/restore_consistency.h"

#include "config/access/dispatcher.h"
#include "config/access/slots.h"
#include "config/access/table.h"
#include "config/access/watchdog.h"
#include "config/model/copies.h"
#include "config/model/sizes.h"
#include "config/options/options.h"
#include "config/shell/boxes.h"

namespace config {
namespace {

// The data blocks that share their redundancy.
u32 restore_unit(const SYS_DRIVE& drive) {
    const u8 level = raid_level(drive.raid);
    // With stripes of 128 blocks, four drives at level 5 give 3 * 128 = 384 blocks; at level 1 the
    // unit is a single chunk of 128.
    const u32 chunks = level == 1 ? 1 : level == 6 ? drive.vdrives : drive.vdrives - 1;
    return chunks * chunk_blocks(Chunk::stripe);
}

// Returns only when slot 0 is done, so the read has filled the buffer before the write is posted
// from it.
Status wait_slot0() {
    post_qcmd(0);
    stamp_command();
    while (!cmd_slots[0].done) poll_sts();
    return cmd_slots[0].status;
}

// After a failed read the buffer holds another piece's data, so nothing is written.
bool rewrite_piece(u8 sys_drive, u32 first_block, u8 blocks, u32 buffer) {
    for (const BlockAccess access : {BlockAccess::read, BlockAccess::write}) {
        fill_slot(0, access, sys_drive, first_block, blocks, buffer);
        if (wait_slot0() != kSuccess) return false;
    }
    return true;
}

// As much as can be done is done, even when the result is false.
bool rewrite_units(int sys_drive, const BBT_ENTRY& entry, u32 buffer) {
    const SYS_DRIVE& drive = working.image.drives[sys_drive];
    const u64 drive_end = sizes_of(drive).usable, unit = restore_unit(drive);
    // An entry with a count of 0 is taken as one block; otherwise last would fall before first.
    const u64 first = entry.block(current().firmware), last = first + std::max<u16>(entry.blocks, 1) - 1;
    if (first >= drive_end) return false;

    // A finding at block 1000 with a unit of 384 runs from 768 up to 1152, in 12 pieces of 32
    // blocks when a block is 512 bytes. The drive's end cuts the last unit short.
    const u64 end = std::min((last / unit + 1) * unit, drive_end);
    bool restored = last < drive_end;
    for (u64 block = first / unit * unit; block < end; block += blocks_per_16k()) {
        const auto blocks = static_cast<u8>(std::min<u64>(end - block, blocks_per_16k()));
        restored &= rewrite_piece(static_cast<u8>(sys_drive), static_cast<u32>(block), blocks, buffer);
    }
    return restored;
}

// The entries' own field for the system drive is too narrow to go by.
bool rewrite_findings(int sys_drive, const BadBlockTable& findings, u32 buffer) {
    const Window busy = show_help_line("Restoring consistency, please wait ...");
    // With nothing listed there is nothing to rewrite, and the result is false rather than a
    // success.
    bool restored = !findings.listed().empty();
    for (const BBT_ENTRY& entry : findings.listed()) restored &= rewrite_units(sys_drive, entry, buffer);
    return restored;
}

}  // namespace

void warn_of_restore(const BadBlockTable& findings) {
    message_box(
        "Check failed. The next screen will allow you to restore consistency. Note that the restored inconsistent blocks may show data loss or corruption.");
    if (findings.count >= BadBlockTable::kCapacity)
        message_box(
            "Number of inconsistent blocks is more than 100. Restoring consistency doesn't assure consistency of the System drive.");
}

void restore_consistency(int sys_drive, const BadBlockTable& findings) {
    warn_of_restore(findings);
    if (!ask_yes_no("Do you want to Restore Consistency ?",
                    "Choose YES to Restore consistency, NO or <ESC> to Previous Menu."))
        return;

    const platform::DosBuffer piece{blocks_per_16k() * options.block_size};
    if (!piece)
        return message_box(
            "Cannot restore consistency as memory allocation for read / write of data failed.");
    if (!rewrite_findings(sys_drive, findings, platform::get_phy_addr(piece.data())))
        return message_box(
            "Restore consistency aborted as irrecoverable errors occured while restoring consistency.");
    wait_with_help_line(kConsistencyRestored);
}

}  // namespace config
