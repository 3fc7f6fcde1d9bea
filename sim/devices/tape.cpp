/*
 * Keeps the tape as a list of records and its position in two forms: the index of the next record,
 * and the number of blocks before it, against which bad blocks and capacity are checked.
 * pass_record() advances both together and a rewind clears both; they must not drift apart.
 * Writing or erasing drops all records from the position onwards.
 */
#include "sim/devices/tape.h"

#include <algorithm>

namespace sim {
namespace {

enum Operation : u8 {
    kRewind = 0x01,
    kReadBlockLimits = 0x05,
    kRead = 0x08,
    kWrite = 0x0A,
    kWriteFilemarks = 0x10,
    kErase = 0x19,
};

constexpr Sense kBlankCheck{0x08, 0x00, 0x05};
constexpr Sense kEndOfMedium{0x40 | 0x0D, 0x00, 0x02};
constexpr Sense kIncorrectLength{0x20, 0x00, 0x00};

// With records of any length, the medium and its bad blocks are measured in these.
constexpr u32 kNominalBlockSize = 512;
constexpr u32 kLongestRecord = 0x10000;

}  // namespace

ScsiResult Tape::perform(Cdb cdb, DataPhase& data) {
    const u32 block_size = description.block_size;
    // This is answered before the check for readiness, so the limits can be read without a tape in
    // the drive.
    if (cdb[0] == kReadBlockLimits) {
        const auto reply = data.send(6);
        put_be(reply, 0, 4, block_size ? block_size : kLongestRecord);
        put_be(reply, 4, 2, block_size ? block_size : kNominalBlockSize);
        return {};
    }
    if (const auto sense = why_not_ready()) return *sense;

    switch (cdb[0]) {
        case kRewind: next_record_ = next_block_ = 0; return {};
        // No mark is stored: the records and the position stay as they are.
        case kWriteFilemarks: return description.write_protected ? kWriteProtected : ScsiResult{};
        case kErase: return erase(cdb[1] & 1);
        case kRead:
        case kWrite: {
            const bool fixed = cdb[1] & 1;
            // The fixed bit of the command has to match the drive: set with a block size, clear
            // with records of any length.
            if (fixed != (block_size != 0)) return kInvalidField;
            const u32 amount = get_be(cdb, 2, 3);
            // The same three bytes hold a number of blocks in fixed mode, and otherwise the length
            // in bytes of a single record.
            const u32 count = fixed ? amount : 1, length = fixed ? block_size : amount;
            return cdb[0] == kRead ? read(count, length, data) : write(count, length, data);
        }
        default: return Device::perform(cdb, data);
    }
}

u32 Tape::blocks_in(std::size_t record_length) const {
    // A record of 1000 bytes takes (1000 + 511) / 512 = 2 nominal blocks.
    return description.block_size ? 1 : (record_length + kNominalBlockSize - 1) / kNominalBlockSize;
}

// Moves over the next record; false if it lies on a bad block.
bool Tape::pass_record() {
    // The search has to start from the old position. A record of two blocks at 10 moves it to 12,
    // so a bad block 11 counts and a bad block 12 belongs to the next record.
    const auto bad = description.bad_blocks.lower_bound(next_block_);
    next_block_ += blocks_in(records[next_record_++].size());
    return bad == description.bad_blocks.end() || *bad >= next_block_;
}

ScsiResult Tape::read(u32 count, u32 length, DataPhase& data) {
    ScsiResult result;
    for (std::size_t i = 0; i < count; ++i) {
        if (next_record_ == records.size()) return kBlankCheck;
        const Bytes& record = records[next_record_];
        // A bad block does not end the loop: the data is still sent and later records are read,
        // with the error returned at the end.
        if (!pass_record()) result = kReadError;
        // The position is already past the record here, so the next read goes on behind it.
        if (record.size() != length) return kIncorrectLength;
        // Each send() claims from the start of the buffer, so the claim grows with every record
        // and only its last part is filled.
        std::ranges::copy(record, data.send((i + 1) * length).last(length).begin());
    }
    return result;
}

ScsiResult Tape::write(u32 count, u32 length, DataPhase& data) {
    if (description.write_protected) return kWriteProtected;
    // Checked before any record is dropped, so a write that does not fit leaves the tape as it
    // was.
    if (next_block_ + u64{count} * blocks_in(length) > description.blocks) return kEndOfMedium;
    const auto bytes = data.receive(std::size_t{count} * length);
    // The records behind the position go first; thus each one appended below sits at next_record_,
    // where pass_record() looks for it.
    records.resize(next_record_);
    ScsiResult result;
    for (std::size_t i = 0; i < count; ++i) {
        const auto record = bytes.subspan(i * length, length);
        records.emplace_back(record.begin(), record.end());
        if (!pass_record()) result = kWriteError;
    }
    return result;
}

ScsiResult Tape::erase(bool long_erase) {
    if (description.write_protected) return kWriteProtected;
    if (!long_erase && !description.short_erase) return kInvalidField;
    records.resize(next_record_);
    return {};
}

}  // namespace sim
