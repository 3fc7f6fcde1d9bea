/*
 * Runs the commands of a disk once why_not_ready() has nothing to report, and moves data between
 * the DataPhase and the block store in contents. A change of block size takes two commands:
 * select_mode() only notes the new size, and format() applies it through reformat(). Formatting
 * also empties the contents and forgets the bad blocks, even when the size stays the same.
 */
#include "sim/devices/disk.h"

#include <algorithm>
#include <bit>

namespace sim {
namespace {

enum Operation : u8 {
    kFormatUnit = 0x04,
    kModeSelect = 0x15,
    kModeSense = 0x1A,
    kReadCapacity = 0x25,
    kRead = 0x28,
    kWrite = 0x2A,
};

constexpr Sense kBlockOutOfRange{0x05, 0x21, 0x00};
constexpr Sense kInvalidParameter{0x05, 0x26, 0x00};

// A mode parameter header and one block descriptor.
constexpr std::size_t kModeDataSize = 12;

}  // namespace

ScsiResult Disk::perform(Cdb cdb, DataPhase& data) {
    if (const auto sense = why_not_ready()) return *sense;
    switch (cdb[0]) {
        case kRead:
        case kWrite: return transfer(cdb, data);
        case kFormatUnit: return format();
        case kModeSelect: return select_mode(data.receive(cdb[4]));
        case kModeSense: {
            std::array<u8, kModeDataSize> reply{kModeDataSize - 1, 0, 0, 8};
            // The field has three bytes, so a larger block count is reported as 0xFFFFFF.
            put_be(reply, 5, 3, std::min(description.blocks, 0xFFFFFFu));
            put_be(reply, 9, 3, description.block_size);
            data.send(reply, cdb[4]);
            return {};
        }
        case kReadCapacity: {
            const auto reply = data.send(8);
            // This is the address of the last block, not the count: 999 for a disk of 1000 blocks.
            put_be(reply, 0, 4, description.blocks - 1);
            put_be(reply, 4, 4, description.block_size);
            return {};
        }
        default: return Device::perform(cdb, data);
    }
}

// The blocks before a bad one are moved; there the command ends.
ScsiResult Disk::transfer(Cdb cdb, DataPhase& data) {
    const bool writing = cdb[0] == kWrite;
    const u32 first = get_be(cdb, 2, 4), blocks = get_be(cdb, 7, 2);
    // The sum is taken in 64 bits, as a 32-bit one could wrap and let a transfer near the top of
    // the range through.
    if (u64{first} + blocks > description.blocks) return kBlockOutOfRange;
    if (description.block_size == 0) return kInvalidField;
    if (writing && read_only()) return kWriteProtected;

    // A read of 8 blocks from 100 with a bad block at 103 gives good = 3: blocks 100 to 102 are
    // moved, then the error is returned. The first bad block found is never below first, so the
    // subtraction cannot wrap.
    const auto bad = description.bad_blocks.lower_bound(first);
    const u32 good = bad == description.bad_blocks.end() ? blocks : std::min(blocks, *bad - first);
    const std::size_t bytes = std::size_t{good} * description.block_size;
    if (writing) {
        contents.write(first, data.receive(bytes));
    } else if (bytes > 0) {
        contents.read(first, data.send(bytes));
    }
    if (good < blocks) return writing ? kWriteError : kReadError;
    return {};
}

ScsiResult Disk::select_mode(std::span<const u8> parameters) {
    if (parameters.size() != kModeDataSize || parameters[0] != 0 || parameters[3] != 8)
        return kInvalidParameter;
    const u32 block_size = get_be(parameters, 9, 3);
    if (!std::has_single_bit(block_size) || block_size < 256 || block_size > 4096) return kInvalidParameter;
    selected_block_size_ = block_size;
    return {};
}

ScsiResult Disk::format() {
    if (read_only()) return kWriteProtected;
    // The callback runs before reformat(), while the description still holds the old block size
    // and count.
    if (selected_block_size_ != description.block_size && on_new_block_size)
        on_new_block_size(selected_block_size_);
    reformat(selected_block_size_);
    description.bad_blocks.clear();  // mapped out
    return {};
}

void Disk::reformat(u32 block_size) {
    // With an unchanged size the count stays exact, and a disk described with a block size of 0
    // never reaches the division.
    if (block_size != description.block_size) {
        // 1,000,000 blocks of 512 bytes become 250,000 of 2048. A remainder too small for a block
        // is lost, but at least one block is left.
        const u64 bytes = u64{description.blocks} * description.block_size;
        description.blocks = static_cast<u32>(std::clamp<u64>(bytes / block_size, 1, 0xFFFFFFFF));
    }
    description.block_size = selected_block_size_ = block_size;
    contents = SparseBlocks{block_size};
}

}  // namespace sim
