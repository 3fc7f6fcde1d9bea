/*
 * Starts a disk format through pass_thru and tells its progress from the request record of that
 * disk's position. The block length is settled first, then the format goes out with early status,
 * so the call returns while the disk works on. A format that could not be started is marked in the
 * same record, so format_poll needs no state of its own.
 */
#include "config/controller/format.h"

#include <tuple>

#include "config/access/dispatcher.h"
#include "config/access/table.h"
#include "config/controller/pass_thru.h"
#include "config/options/options.h"
#include "protocol/scsi.h"

namespace config {
namespace {

// The mode parameter header and one block descriptor.
struct ModeData {
    u8 length, medium_type, device_specific, descriptor_length;
    scsi::be32 density_and_blocks, block_length;
};

bool select_block_length(int position) {
    constexpr u8 kAllPages = 0x3F, kPageFormatAndSave = 0x11;
    constexpr std::array<u8, 6> kSense{scsi::kModeSense, 0, kAllPages, 0, sizeof(ModeData), 0};
    constexpr std::array<u8, 6> kSelect{scsi::kModeSelect, kPageFormatAndSave, 0, 0, sizeof(ModeData), 0};

    if (!pass_thru(position, kQueryIn, kSense, query_buffer())) return false;
    const auto found = query_reply<ModeData>();
    // A disk that already has the wanted length is spared the mode select.
    if (found.block_length == options.block_size) return true;
    const ModeData wanted{0, found.medium_type, 0, found.descriptor_length, 0, options.block_size};
    // The data goes out from the query buffer, because pass_thru needs it in conventional memory
    // and `wanted` is a local.
    std::ranges::copy(bytes_of(wanted), query_buffer().begin());
    return pass_thru(position, kQueryOut, kSelect, query_buffer());
}

}  // namespace

void format_device(int position) {
    constexpr u8 kFormatFlags = 0x80 | kEarlyStatus;
    constexpr std::array<u8, 6> kFormat{scsi::kFormatUnit};
    // Without this mark a refused format would leave kStillRunning in the record, and polling
    // would report it as running for ever.
    if (!select_block_length(position) || !pass_thru(position, kFormatFlags, kFormat))
        request_of(position).status = kScsiCheckCondition;
}

FormatState format_poll(int position) {
    // Over a serial line the controller can write the outcome into the record only while it is spoken to.
    if (current().bus == Bus::serial)
        std::ignore = qcmd(CMD_FORMATPOLL, {channel_at(position), target_at(position)});
    const PASS_THRU_REQ& request = request_of(position);
    if (request.status == kStillRunning) return FormatState::running;
    // Sense data counts as a failure even beside a good status.
    return request.status == kScsiGood && request.sense_length == 0 ? FormatState::finished
                                                                    : FormatState::failed;
}

}  // namespace config
