/*
 * Carries out the disk test as small steps that each send one command or judge the one before.
 * Blocks are saved if there is a save buffer, then the range is written, read back and, if saved,
 * restored. A chunk that fails is repeated block by block, and only blocks that fail alone are
 * logged. Between calls the progress lives in the slot's `state`, `current` and `counter`.
 */
#include "diag/device_tests/disk_steps.h"

#include "diag/device_tests/pattern.h"
#include "diag/shell/test_run.h"

namespace diag {
namespace {

using enum TestState;
using scsi::kRead10;
using scsi::kWrite10;

// Blocks from `current` on, and their place in a buffer that starts there.
struct Extent {
    u32 offset, blocks;
};

std::span<u8> part_of(const DeviceTestSlot& slot, const platform::DosBuffer& buffer, Extent extent) {
    return buffer.bytes().subspan(extent.offset * slot.block_size, extent.blocks * slot.block_size);
}

void transfer(DeviceTestSlot& slot, scsi::Operation operation, const platform::DosBuffer& buffer,
              Extent extent) {
    constexpr u8 kBlockFlags = 0xA0;
    slot.send({scsi::block_cdb(operation, slot.current + extent.offset, static_cast<u16>(extent.blocks)),
               low_byte(kBlockFlags | (operation == kRead10 ? kDataIn : kDataOut)),
               part_of(slot, buffer, extent)});
    slot.advance();
}

void write_pattern(DeviceTestSlot& slot, Extent extent) {
    // The pattern depends on the block number, so a retry refills the buffer for its own block.
    fill_pattern(part_of(slot, slot.memory.work_buffer, extent), slot.current + extent.offset);
    transfer(slot, kWrite10, slot.memory.work_buffer, extent);
}

// The walk -----------------------------------------------------------------------------------------

// The last one is as short as it takes to stay inside the range.
Extent chunk(const DeviceTestSlot& slot) {
    const auto room = static_cast<u32>(slot.memory.work_buffer.size() / slot.block_size);
    // With a buffer of 64 blocks and 100 left, this gives 64 and then 36. Until `current` moves,
    // it gives the same answer each time, which the retries rely on.
    return {0, std::min(room, slot.end - slot.current)};
}

Extent block_to_retry(const DeviceTestSlot& slot) { return {slot.counter, 1}; }

void begin_pass(DeviceTestSlot& slot, TestState state) {
    slot.current = slot.start;
    slot.counter = 0;
    slot.state = state;
}

struct Pass {
    TestState by_chunk, by_block, afterwards;
};

constexpr Pass kWritePass{disk_write, disk_write1, disk_read};
// Unlike the write pass, this depends on the slot: without a save buffer there is nothing to
// restore and the test ends.
Pass read_pass(const DeviceTestSlot& slot) {
    return {disk_read, disk_read1, slot.memory.save_buffer ? disk_restore : idle};
}

void next_chunk(DeviceTestSlot& slot, Pass pass) {
    // The chunk is measured from the old `current`, before the addition.
    slot.current += chunk(slot).blocks;
    slot.counter = 0;
    slot.state = pass.by_chunk;
    if (slot.current == slot.end) begin_pass(slot, pass.afterwards);
}

void chunk_done(DeviceTestSlot& slot, Pass pass) {
    if (succeeded(slot.request())) return next_chunk(slot, pass);
    // `current` and `counter` stay as they are, so the retry starts at the first block of the
    // failed chunk.
    slot.state = pass.by_block;
}

void block_done(DeviceTestSlot& slot, Pass pass) {
    if (!succeeded(slot.request())) slot.bad_blocks.log_bad_block(slot.current + slot.counter);
    slot.state = pass.by_block;
    // For a chunk of 64 the counter runs from 0 to 63, and on reaching 64 next_chunk replaces the
    // state set above.
    if (++slot.counter == chunk(slot).blocks) next_chunk(slot, pass);
}

// Saving and restoring -----------------------------------------------------------------------------

// All at once while the counter is 0, then one by one.
Extent saved_blocks(const DeviceTestSlot& slot) {
    // A counter of 1 means block 0, hence the minus one.
    return slot.counter == 0 ? Extent{0, kQuickTestBlocks} : Extent{slot.counter - 1, 1};
}

bool moved_all_at_once(const DeviceTestSlot& slot) { return slot.counter == 0 && succeeded(slot.request()); }

void next_saved_block(DeviceTestSlot& slot, TestState state) {
    // At counter 0 the whole transfer failed, which names no block. The counter then goes to 1 and
    // the single tries begin, ending after block kQuickTestBlocks - 1.
    if (slot.counter > 0 && !succeeded(slot.request()))
        slot.bad_blocks.log_bad_block(slot.current + saved_blocks(slot).offset);
    slot.state = ++slot.counter > kQuickTestBlocks ? idle : state;
}

}  // namespace

void disk_save_A0(DeviceTestSlot& slot) {
    transfer(slot, kRead10, slot.memory.save_buffer, saved_blocks(slot));
}

// After a failed save nothing is written, so the test has failed even if no single block does.
void disk_save_done_A1(DeviceTestSlot& slot) {
    if (moved_all_at_once(slot)) return begin_pass(slot, disk_write);
    error_seen = true;
    next_saved_block(slot, disk_save);
}

void disk_write_A2(DeviceTestSlot& slot) { write_pattern(slot, chunk(slot)); }
void disk_write_done_A3(DeviceTestSlot& slot) { chunk_done(slot, kWritePass); }
void disk_write1_A4(DeviceTestSlot& slot) { write_pattern(slot, block_to_retry(slot)); }
void disk_write1_done_A5(DeviceTestSlot& slot) { block_done(slot, kWritePass); }

void disk_read_A7(DeviceTestSlot& slot) { transfer(slot, kRead10, slot.memory.work_buffer, chunk(slot)); }
void disk_read_done_A8(DeviceTestSlot& slot) { chunk_done(slot, read_pass(slot)); }
void disk_read1_A9(DeviceTestSlot& slot) {
    transfer(slot, kRead10, slot.memory.work_buffer, block_to_retry(slot));
}
void disk_read1_done_AA(DeviceTestSlot& slot) { block_done(slot, read_pass(slot)); }

void disk_restore_AB(DeviceTestSlot& slot) {
    // begin_pass has set `current` back to the start, so the blocks return to where they were
    // read.
    transfer(slot, kWrite10, slot.memory.save_buffer, saved_blocks(slot));
}

void disk_restore_done_AC(DeviceTestSlot& slot) {
    if (!moved_all_at_once(slot)) return next_saved_block(slot, disk_restore);
    slot.state = idle;
}

// Relies on the order of the TestState values. Up to disk_save_done nothing has been written, so
// the test can simply end. From then until disk_restore the saved blocks must go back first, and a
// restore already under way is left to finish.
void cut_short(DeviceTestSlot& slot) {
    if (!slot.memory.save_buffer || slot.state <= disk_save_done) {
        slot.state = idle;
    } else if (slot.state < disk_restore) {
        begin_pass(slot, disk_restore);
    }
}

}  // namespace diag
