/*
 * Finds the entry point of the ASPI manager through its device driver, then builds request blocks
 * and passes them to that entry. SCSI_open_aspi has to succeed first, because it sets the address
 * that aspi_call uses. The two enquiries wait for their answer, while callers of aspi_call choose
 * whether to wait.
 */
#include "config/access/aspi.h"

#include <algorithm>

#include "config/access/watchdog.h"
#include "platform/aspi.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "protocol/scsi.h"

namespace config {
namespace {

platform::FarPointer aspi_entry;

// No value unless the request ends without an error.
template <typename Block>
std::optional<Block> ask_manager(const Block& request) {
    // One block per request type, overwritten by the next request of that type; callers get a
    // copy.
    static platform::Resident<Block> block;
    *block = request;
    aspi_call(block->header, Wait::yes);
    return block->header.status == aspi::kDone ? std::optional{*block} : std::nullopt;
}

}  // namespace

bool SCSI_open_aspi() {
    const auto handle = platform::open_device("SCSIMGR$");
    if (!handle) return false;
    le32 entry = 0;
    // The result is kept rather than returned at once, so that the handle is closed after a failed
    // read too.
    const bool read = platform::read_device_control(*handle, bytes_of(entry));
    aspi_entry = entry;
    return platform::close_device(*handle) && read && aspi_entry != 0;
}

std::optional<u8> aspi_host_inquiry() {
    const auto reply = ask_manager(aspi::HostInquiry{{aspi::kHostInquiry}});
    // A manager that answers but reports no adapter counts as no answer.
    if (!reply || reply->adapter_count == 0) return std::nullopt;
    return reply->own_id;
}

std::optional<u8> aspi_device_type(u8 target) {
    const auto reply = ask_manager(aspi::GetDeviceType{{aspi::kGetDeviceType}, target, 0, aspi::kUnset});
    if (!reply) return std::nullopt;
    return reply->device_type & scsi::kDeviceTypeMask;
}

// The command bytes go to the front of cdb_and_sense and must leave room for kSenseLength bytes
// behind them.
aspi::ExecuteIo io_request(u8 target, std::span<const u8> cdb, aspi::Direction direction, u32 data,
                           u32 data_length) {
    aspi::ExecuteIo request{.header = {.function = aspi::kExecuteIo, .flags = direction},
                            .target = target,
                            .data_length = data_length,
                            .sense_length = aspi::kSenseLength,
                            .data = platform::far_pointer(data),
                            .cdb_length = static_cast<u8>(cdb.size()),
                            .target_status = aspi::kUnset};
    std::ranges::copy(cdb, request.cdb_and_sense.begin());
    return request;
}

// Sense data starts right behind the command, not at a fixed place: at byte 6 after a 6-byte
// command, at byte 10 after a 10-byte one.
std::span<const u8> sense_of(const aspi::ExecuteIo& request) {
    return std::span{request.cdb_and_sense}.subspan(request.cdb_length, aspi::kSenseLength);
}

// With Wait::no the block may still be pending on return, so it has to stay in place until its
// status changes.
void aspi_call(aspi::Header& block, Wait wait) {
    stamp_command();
    platform::call_aspi(aspi_entry, &block);
    while (wait == Wait::yes && block.status == aspi::kPending) {
        cmd_watchdog();
        platform::idle();
    }
}

}  // namespace config
