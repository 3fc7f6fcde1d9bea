/*
 * Serves transfers to system drives and reports on their state and bad blocks. transfer_blocks()
 * brings both command forms into one Transfer, checks it, and then only keeps books: a write marks
 * its range in the Array, a read returns zeros. list_inconsistent_ranges() turns ranges from an
 * Array into entries of controller.bad_blocks, which bad_block_table() encodes for the host; the
 * bad data table comes straight from each array's flaws.
 */
#include "sim/firmware/arrays.h"

#include <algorithm>

#include "sim/stop.h"

namespace sim {
namespace {

constexpr u16 kMediumError = 0x0001;
constexpr std::size_t kTableEntries = 100;

bool has_32_bit_blocks(const Controller& controller) {
    const FirmwareVersion& firmware = controller.description.firmware;
    // Pairs compare by major version first, so 3.0 passes and 2.89 does not; letter and build play
    // no part.
    return std::pair<int, int>{firmware.major, firmware.minor} >= std::pair{2, 90};
}

struct Transfer {
    bool writing, wide;
    unsigned drive;
    u32 first, blocks;
};

Transfer decode_transfer(const Command& command) {
    enum Opcode : u8 { kRead = 0x02, kWrite = 0x03, kWideWrite = 0x34 };
    const auto& bytes = command.bytes;
    const u8 opcode = command.opcode();
    // The short form has 26 bits for the block: 24 in bytes 4 to 6, and the top two in the high
    // bits of byte 3, where 0x40 adds 0x1000000. The other six bits of byte 3 belong to the 14-bit
    // count.
    if (opcode == kRead || opcode == kWrite)
        return {opcode == kWrite, false, bytes[7], get_le(bytes, 4, 3) | (bytes[3] & 0xC0u) << 18,
                get_le(bytes, 2, 2) & 0x3FFF};
    // Every other opcode is taken for the wide form, and all but 0x34 as a read, so callers must
    // pass only transfer commands.
    return {opcode == kWideWrite, true, bytes[12], get_le(bytes, 4, 4), get_le(bytes, 2, 2)};
}

bool any_within(const std::set<u32>& blocks, Range range) {
    // Only the first listed block at or after the start needs a look: if that one lies beyond the
    // range, so do the rest.
    const auto next = blocks.lower_bound(static_cast<u32>(range.first));
    return next != blocks.end() && *next < range.end;
}

void encode_entry(std::span<u8> record, const BadBlockEntry& entry, bool wide) {
    // The drive number sits in bits 26 to 28. In the wide form, block 0x12345678 of drive 2 gives
    // 0x08345678 here, and its top byte 0x12 goes to byte 7.
    put_le(record, 0, 4, (entry.block & (wide ? 0x00FFFFFF : 0x03FFFFFF)) | (entry.drive & 7) << 26);
    put_le(record, 4, 2, entry.blocks);
    if (!wide) return;
    record[6] = static_cast<u8>((entry.at.channel & 7) << 4 | (entry.at.target & 7));
    record[7] = static_cast<u8>(entry.block >> 24);
}

}  // namespace

Reply transfer_blocks(Controller& controller, const Command& command) {
    const Transfer transfer = decode_transfer(command);
    if (transfer.wide && !has_32_bit_blocks(controller)) return kUnknownOpcode;
    if (transfer.drive >= controller.arrays.size()) return kNoSuchDrive;
    Array& array = controller.arrays[transfer.drive];
    const Range range{transfer.first, u64{transfer.first} + transfer.blocks};
    if (transfer.blocks == 0) stop("transfer of no blocks");
    if (range.end > array.blocks) stop("transfer beyond the end of a system drive");

    const auto buffer = command.host->memory(command.address(), transfer.blocks * array.block_size);
    if (array.state == DriveState::offline) return kDiskIsDead;
    // A single flawed block fails the whole command, and none of the range is then marked as
    // written.
    if (any_within(transfer.writing ? array.flaws.unwritable : array.flaws.unreadable, range))
        return kMediumError;
    if (transfer.writing) {
        array.write(range);
    } else {
        std::ranges::fill(buffer, 0);
    }
    return kOk;
}

Reply drive_information(Controller& controller, const Command& command) {
    // There is room for 32 drives of eight bytes; the places of absent ones stay zero.
    Bytes reply(32 * 8);
    for (std::size_t n = 0; n < controller.arrays.size(); ++n) {
        const Array& array = controller.arrays[n];
        put_le(reply, 8 * n, 4, static_cast<u32>(array.blocks));
        reply[8 * n + 4] = static_cast<u8>(array.state);
        reply[8 * n + 5] = array.layout.level;
    }
    command.deliver(reply);
    return kOk;
}

// The count goes on where the table is full.
Bytes bad_block_table(const Controller& controller, BadBlockTable which) {
    Bytes table(8 + 8 * kTableEntries);
    u32 count = 0;
    for (const BadBlockEntry& entry : controller.bad_blocks) {
        // The count rises only for entries of the wanted table. With 130 of them, 100 are encoded
        // and the header says 130.
        if (entry.table != which || ++count > kTableEntries) continue;
        // The count has already been raised, so the first entry lands at offset 8, behind the
        // header.
        encode_entry(std::span{table}.subspan(8 * count, 8), entry, has_32_bit_blocks(controller));
    }
    put_le(table, 0, 4, count);
    return table;
}

Reply read_bad_block_table(Controller& controller, const Command& command) {
    if (command.bytes[2] > 1) stop("bad block table asked for that no controller keeps");
    command.deliver(bad_block_table(controller, BadBlockTable{command.bytes[2]}));
    return kOk;
}

void list_inconsistent_ranges(Controller& controller, unsigned drive) {
    constexpr u64 kLongestEntry = 0xFFFF;
    auto& entries = controller.bad_blocks;
    std::erase_if(entries, [](const BadBlockEntry& entry) { return entry.table == BadBlockTable::rebuild; });
    // The limit is set on top of the entries that remain, so the rebuild table gets up to 100 of
    // its own however long the other table is.
    const std::size_t full = entries.size() + kTableEntries;
    const Array& array = controller.arrays[drive];
    // An entry's length has 16 bits, so a range of 100,000 blocks becomes entries of 65,535 and
    // 34,465. The address given is the first disk of the first span, which therefore has to exist.
    for (const Range range : array.inconsistent.list())
        for (u64 block = range.first; block < range.end && entries.size() < full; block += kLongestEntry)
            entries.push_back({BadBlockTable::rebuild, static_cast<u8>(drive), static_cast<u32>(block),
                               static_cast<u16>(std::min(range.end - block, kLongestEntry)),
                               array.layout.spans[0].disks[0]});
}

Reply read_bad_data_table(Controller& controller, const Command& command) {
    Bytes table(13320);
    for (std::size_t n = 0; n < controller.arrays.size(); ++n) {
        const std::set<u32>& blocks = controller.arrays[n].flaws.bad_data;
        // The count stops at 255 and the list at 100: a drive with 300 bad blocks reports 255 and
        // gives the lowest 100. Drive n's list starts at 36 + 400 * n.
        table[4 + n] = static_cast<u8>(std::min<std::size_t>(blocks.size(), 0xFF));
        auto block = blocks.begin();
        for (std::size_t j = 0; j < std::min(blocks.size(), kTableEntries); ++j)
            put_le(table, 36 + 4 * (kTableEntries * n + j), 4, *block++);
    }
    command.deliver(table);
    return kOk;
}

}  // namespace sim
