/*
 * Translates between the raw bytes of a controller's configuration and the structures SystemDrive
 * and DeviceEntry, in an older and a newer layout. A Form gives the offsets of each, so most
 * methods serve both and branch only where spans and arms are stored differently. Drive states are
 * derived from device states, so derive_drive_states() has to run after the devices and drives are
 * set; factory_configuration() follows that order.
 */
#include "sim/firmware/configuration.h"

#include <algorithm>
#include <map>

namespace sim {
namespace {

constexpr unsigned kChannels = 5, kMaxArms = 8, kMaxSpans = 4;
constexpr u8 kWriteBack = 0x80, kInitialized = 0x81, kDiskEntry = 0xF1;

struct Form {
    unsigned drives, drive_size, raid, arm_count, span_count, init_mark;  // the last four: offsets in a drive
    unsigned targets, entry_size, entry_state, entry_blocks;

    // The device table follows a header of four bytes and the drives: at 4 + 8 * 420 = 3364 in the
    // older form and 4 + 32 * 72 = 2308 in the newer. With the table, the whole takes 3784 and
    // 3108 bytes.
    constexpr std::size_t device_table() const { return 4 + drives * drive_size; }
    constexpr std::size_t size() const { return device_table() + kChannels * targets * entry_size; }
};
constexpr Form kOlder{8, 420, 1, 2, 4, 3, 7, 12, 3, 8};
constexpr Form kNewer{32, 72, 4, 5, 6, 7, 16, 10, 2, 6};

const Form& form(bool newer) { return newer ? kNewer : kOlder; }

// Offsets in a drive. The older form repeats a span's extent in every arm.
constexpr std::size_t older_arm(unsigned arm) { return 4 + 52 * arm; }
// Span 2 of arm 1 is at 4 + 52 + 4 + 24 = 84. Its channel and target come first, its extent four
// bytes later.
constexpr std::size_t older_span(unsigned arm, unsigned span) { return older_arm(arm) + 4 + 12 * span; }
constexpr std::size_t newer_span(unsigned span) { return 8 + 16 * span; }

}  // namespace

u64 SystemDrive::usable_blocks() const {
    u64 usable = 0;
    for (const Span& span : spans) {
        const u64 raw = u64{span.blocks} * span.disks.size();
        // With three disks of 1000 blocks, level 6 leaves 1500, and another redundant level gives
        // up one disk and leaves 2000. The test of raw keeps a span without disks from wrapping
        // below zero.
        usable += level == 1 || level == 6 ? raw / 2 : redundant() && raw ? raw - span.blocks : raw;
    }
    return usable;
}

Configuration::Configuration(Generation generation) : newer_{generation == Generation::newer} {
    bytes.resize(form(newer_).size());
}

unsigned Configuration::max_drives() const { return form(newer_).drives; }
// The limit keeps a count byte that is too large from leading past the drive records.
unsigned Configuration::drive_count() const { return std::min<unsigned>(bytes[0], max_drives()); }
std::size_t Configuration::drive_offset(unsigned number) const {
    return 4 + number * form(newer_).drive_size;
}

SystemDrive Configuration::drive(unsigned number) const {
    const Form& f = form(newer_);
    const auto record = std::span{bytes}.subspan(drive_offset(number), f.drive_size);
    // The top bit is the write-back flag and the rest the level: 0x85 is level 5 with write-back.
    SystemDrive drive{static_cast<u8>(record[f.raid] & ~kWriteBack), (record[f.raid] & kWriteBack) != 0,
                      record[f.init_mark] == kInitialized};
    // Limiting the counts to 4 spans and 8 arms keeps every offset within the record; the last
    // span of the last arm ends exactly at its end in the older form, as does the last span in the
    // newer.
    for (unsigned j = 0; j < std::min<unsigned>(record[f.span_count], kMaxSpans); ++j) {
        // In the older form the extent is taken from arm 0 alone, since set_drive() writes the
        // same one to every arm.
        const std::size_t extent = newer_ ? newer_span(j) : older_span(0, j) + 4;
        Span span{{}, get_le(record, extent, 4), get_le(record, extent + 4, 4)};
        for (unsigned k = 0; k < std::min<unsigned>(record[f.arm_count], kMaxArms); ++k) {
            if (newer_) {
                // Channel and target share a byte: 0x23 is channel 2, target 3.
                const u8 device = record[newer_span(j) + 8 + k];
                span.disks.push_back({static_cast<u8>(device >> 4), static_cast<u8>(device & 0x0F)});
            } else {
                span.disks.push_back({record[older_span(k, j)], record[older_span(k, j) + 1]});
            }
        }
        drive.spans.push_back(std::move(span));
    }
    return drive;
}

void Configuration::set_drive(unsigned number, const SystemDrive& drive) {
    const Form& f = form(newer_);
    const auto record = std::span{bytes}.subspan(drive_offset(number), f.drive_size);
    // This also clears the state in the record's first byte, which derive_drive_states() has to
    // fill in again.
    std::ranges::fill(record, 0);
    record[f.raid] = drive.level | (drive.write_back ? kWriteBack : 0);
    record[f.init_mark] = drive.initialized ? kInitialized : newer_ ? 0 : 0x80;
    // One arm count serves all spans, so each needs as many disks as the first, and there must be
    // at least one span.
    record[f.arm_count] = static_cast<u8>(drive.spans.front().disks.size());
    for (unsigned j = 0; j < drive.spans.size(); ++j) {
        const Span& span = drive.spans[j];
        for (unsigned k = 0; k < span.disks.size(); ++k) {
            const auto [channel, target] = span.disks[k];
            const std::size_t extent = newer_ ? newer_span(j) : older_span(k, j) + 4;
            put_le(record, extent, 4, span.first_block);
            put_le(record, extent + 4, 4, span.blocks);
            // Rewritten for each span, this ends up as their number; the older form keeps it in
            // every arm.
            record[newer_ ? f.span_count : older_arm(k)] = static_cast<u8>(j + 1);
            if (newer_) {
                record[newer_span(j) + 8 + k] = static_cast<u8>(channel << 4 | target);
            } else {
                put_le(record, older_span(k, j), 2, target << 8 | channel);
            }
        }
    }
    // Replacing an earlier drive leaves the count alone; only a number past the end raises it.
    bytes[0] = static_cast<u8>(std::max(drive_count(), number + 1));
}

DriveState Configuration::drive_state(unsigned number) const {
    const SystemDrive array = drive(number);
    DriveState state = DriveState::online;
    for (const Span& span : array.spans) {
        const auto lost =
            std::ranges::count_if(span.disks, [&](Address at) { return device(at).state != kOnline; });
        // A redundant span bears one lost disk, any other none. One span beyond that takes the
        // whole drive offline, even if those before it were only critical.
        if (lost > (array.redundant() ? 1 : 0)) return DriveState::offline;
        if (lost > 0) state = DriveState::critical;
    }
    return state;
}

void Configuration::derive_drive_states() {
    for (unsigned n = 0; n < drive_count(); ++n) bytes[drive_offset(n)] = static_cast<u8>(drive_state(n));
}

std::optional<std::size_t> Configuration::device_offset(Address at) const {
    const Form& f = form(newer_);
    if (at.channel >= kChannels || at.target >= f.targets) return std::nullopt;
    // In the newer form, channel 1 target 2 is at 2308 + (1 * 16 + 2) * 10 = 2488.
    return f.device_table() + (at.channel * f.targets + at.target) * f.entry_size;
}

Bytes Configuration::device_record(Address at) const {
    // An address outside the table gets a record of zeros.
    Bytes record(form(newer_).entry_size);
    if (const auto offset = device_offset(at)) std::copy_n(&bytes[*offset], record.size(), record.begin());
    return record;
}

DeviceEntry Configuration::device(Address at) const {
    const Form& f = form(newer_);
    const auto offset = device_offset(at);
    if (!offset) return {};
    return {bytes[*offset] != 0, bytes[*offset + f.entry_state], get_le(bytes, *offset + f.entry_blocks, 4)};
}

void Configuration::set_device(Address at, const DeviceEntry& entry) {
    const Form& f = form(newer_);
    const auto offset = device_offset(at);
    // An address outside the table is ignored without a report.
    if (!offset) return;
    bytes[*offset] = entry.present;
    bytes[*offset + 1] = kDiskEntry;
    bytes[*offset + f.entry_state] = entry.state;
    put_le(bytes, *offset + f.entry_blocks, 4, entry.blocks);
}

Configuration factory_configuration(const ControllerDescription& description) {
    // Whole megabytes of 512-byte blocks, short of the reserve at the end of the disk.
    const auto configured_blocks = [](const DeviceDescription& disk) {
        constexpr u32 kReserve = 128 + 1, kMegabyte = 2048;
        // 10,000 blocks less 129 are 9871, or four whole megabytes: 8192 blocks. A disk smaller
        // than the reserve yields 0 instead of wrapping.
        return (std::max(disk.blocks, kReserve) - kReserve) / kMegabyte * kMegabyte;
    };
    Configuration configuration{description.generation};
    std::map<Address, u32> used_blocks;
    // Entering every member disk at 0 also lets the next loop recognize the disks that belong to a
    // drive.
    for (const DriveDescription& drive : description.drives)
        for (const Address at : drive.disks) used_blocks[at] = 0;
    // The devices have to be set before the drives are laid out, which reads their block counts
    // back from the configuration.
    for (const DeviceDescription& disk : description.devices)
        if (disk.state || used_blocks.contains(disk.at))
            configuration.set_device(disk.at, {true, disk.state.value_or(kOnline), configured_blocks(disk)});

    for (const DriveDescription& drive : description.drives) {
        // A drive starts where all its disks are free and ends with the smallest. If one disk of
        // 8192 blocks is used up to 4096 and the other not at all, the drive gets blocks 4096 to
        // 8191 on both.
        u32 first = 0, end = 0xFFFFFFFF;
        for (const Address at : drive.disks) {
            first = std::max(first, used_blocks[at]);
            end = std::min(end, configuration.device(at).blocks);
        }
        // Where earlier drives have used more than the smallest disk holds, the maximum makes this
        // 0 instead of a wrapped number.
        const u32 blocks = drive.blocks_per_disk ? drive.blocks_per_disk : std::max(end, first) - first;
        for (const Address at : drive.disks) used_blocks[at] = first + blocks;
        // The count is the next free number, as set_drive() raises it each time.
        configuration.set_drive(configuration.drive_count(),
                                {drive.raid_level, false, drive.initialized, {{drive.disks, first, blocks}}});
    }
    configuration.derive_drive_states();
    return configuration;
}

}  // namespace sim
