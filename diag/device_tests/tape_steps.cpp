/*
 * Takes a tape through a write, a read, an erase and a check that it is blank, with a rewind
 * before each and one at the end. Sending steps post one command and advance, and judging steps
 * choose the next state from the sense data. Positions are counts of blocks from the start of the
 * tape, and `current` goes back to 0 when a write or read pass ends. Reaching the end of the
 * medium shortens the range and is not an error.
 */
#include "diag/device_tests/tape_steps.h"

#include "diag/access/watchdog.h"
#include "diag/device_tests/pattern.h"
#include "diag/devices/scan.h"
#include "diag/shell/boxes.h"
#include "diag/shell/test_run.h"

namespace diag {
namespace {

using TestState::idle;

constexpr u8 kTapeFlags = 0x80;
constexpr std::array<u8, 6> kShortErase{scsi::kErase}, kLongErase{scsi::kErase, 1};
constexpr std::string_view kCannotErase =
    " Unable to erase the tape, Please remove the tape write protection and insert properly";

// Ends the test of this tape alone, and the other slots carry on once the message is closed.
void give_up(DeviceTestSlot& slot, std::string_view reason) {
    error_seen = true;
    message_box(reason);
    slot.state = idle;
}

bool has_fixed_blocks(const DeviceTestSlot& slot) { return slot.block_size != kVariableLength; }

// As many whole blocks as the buffer holds, or one record that fills it.
u32 amount(const DeviceTestSlot& slot) {
    // A buffer of 8192 bytes holds 16 blocks of 512, or 8 of 1000 with 192 bytes left over.
    return static_cast<u32>(slot.memory.work_buffer.size() / slot.block_size);
}

u32 blocks_moved(const DeviceTestSlot& slot) {
    constexpr u16 kNominalBlockSize = 512;
    // For variable-length records progress is counted in units of 512 bytes, so a record of 8192
    // counts as 16 blocks.
    return slot.request().transfer_length / (has_fixed_blocks(slot) ? slot.block_size : kNominalBlockSize);
}

// A command that fails is recorded once, under the count of its first block.
void count_transfer(DeviceTestSlot& slot) {
    if (!succeeded(slot.request())) slot.bad_blocks.log_bad_block(slot.current);
    slot.current += blocks_moved(slot);
}

// On to the rewind that ends the pass, or else back for more.
void repeat_until_end(DeviceTestSlot& slot, TestState again) {
    if (slot.current < slot.end) {
        // From tape_write_done, going back means tape_write, and advancing means
        // tape_rewind_to_read.
        slot.state = again;
    } else {
        slot.current = 0;
        slot.advance();
    }
}

// With a count of none, it has the drive put on the tape whatever it still buffers.
void tape_write_filemarks(DeviceTestSlot& slot) {
    constexpr std::array<u8, 6> kCdb{scsi::kWriteFilemarks};
    // Reuses the slot's only request, so the outcome of the write must have been read before this.
    slot.send({kCdb, kTapeFlags});
    // Waits on the spot, because no state stands for this command. The other devices are not
    // stepped meanwhile.
    wait_until([&] {
        if (slot.memory.in_use()) platform::idle();
        return !slot.memory.in_use();
    });
}

void offer_long_erase(DeviceTestSlot& slot) {
    message_box(" The current tape drive doesn't support SCSI ERASE SHORT command");
    if (ask_yes_no("Proceed with SCSI LONG ERASE?", "Press 'Y' to erase the tape, 'N' to skip",
                   {.start_on_yes = true})) {
        // The state stays at tape_erase_done, so the same step judges the long erase when it ends.
        slot.send({kLongErase, kTapeFlags});
    } else {
        slot.state = idle;
    }
}

}  // namespace

void tape_rewind(DeviceTestSlot& slot) {
    constexpr std::array<u8, 6> kCdb{scsi::kRewind};
    slot.send({kCdb, kTapeFlags});
    slot.advance();
}

void tape_rewind_done(DeviceTestSlot& slot) {
    if (!succeeded(slot.request())) {
        give_up(slot, " Unable to rewind the Tape, Please verify whether the tape is present.");
    } else if (slot.state == TestState::tape_rewound_at_last) {
        slot.state = idle;
    } else {
        // Several rewinds share this step, and the state after each one is the start of the pass
        // it prepares.
        slot.advance();
    }
}

void tape_write_82(DeviceTestSlot& slot) {
    const auto data = slot.memory.work_buffer.bytes().first(amount(slot) * slot.block_size);
    // The whole chunk carries the count of its first block, not a separate number for each block.
    fill_pattern(data, slot.current);
    slot.send(
        {scsi::tape_cdb(scsi::kWrite6, has_fixed_blocks(slot), amount(slot)), kTapeFlags | kDataOut, data});
    slot.advance();
}

void tape_write_done_83(DeviceTestSlot& slot) {
    const scsi::Sense sense = sense_of(slot.request());
    if (sense.end_of_medium()) {
        // The later read pass then stops here too. The chunk that met the end is neither counted
        // nor recorded as bad.
        slot.end = slot.current;
    } else if (sense.write_protected()) {
        message_box(
            " Unable to write to the Tape, Please disable the tape write protection and insert properly");
        // Makes the run ask whether to stop. If it goes on, the same chunk is written again, since
        // `current` has not moved.
        slot.needs_user = true;
        slot.state = TestState::tape_write;
        return;
    } else {
        // Must come before the filemarks command, which replaces the request that is judged here.
        count_transfer(slot);
        tape_write_filemarks(slot);
    }
    repeat_until_end(slot, TestState::tape_write);
}

void tape_read_86(DeviceTestSlot& slot) {
    slot.send({scsi::tape_cdb(scsi::kRead6, has_fixed_blocks(slot), amount(slot)), kTapeFlags | kDataIn,
               slot.memory.work_buffer.bytes()});
    slot.advance();
}

void tape_read_done_87(DeviceTestSlot& slot) {
    if (sense_of(slot.request()).end_of_medium()) {
        slot.end = slot.current;
    } else {
        count_transfer(slot);
    }
    repeat_until_end(slot, TestState::tape_read);
}

void tape_erase_8A(DeviceTestSlot& slot) {
    slot.send({kShortErase, kTapeFlags});
    slot.advance();
}

void tape_erase_done_8B(DeviceTestSlot& slot) {
    const scsi::Sense sense = sense_of(slot.request());
    // Tells the two erases apart by the command still in the request, so the long one is not
    // offered a second time after it is refused.
    const bool was_short = slot.request().cdb[1] == kShortErase[1];
    if (sense.write_protected()) return give_up(slot, kCannotErase);
    if (sense.key() == scsi::kIllegalRequest && was_short) return offer_long_erase(slot);
    // Other failures are noted, but the test goes on to the read that shows whether the tape is
    // blank.
    if (!succeeded(slot.request())) error_seen = true;
    slot.advance();
}

void tape_verify_done_8F(DeviceTestSlot& slot) {
    // Here the read is meant to fail: an erased tape answers with a blank check, and a read that
    // succeeds means that data is still there.
    if (sense_of(slot.request()).key() != scsi::kBlankCheck) return give_up(slot, kCannotErase);
    slot.advance();
}

}  // namespace diag
