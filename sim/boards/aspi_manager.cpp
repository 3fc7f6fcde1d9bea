/*
 * Carries out ASPI requests on simulated SCSI targets. A call turns the block's pointer into an
 * address in conventional memory and gives it to take(), which answers inquiries at once and
 * passes I/O to the target's function. The outcome comes back through a clock delay to
 * finish_io(). All paths end in finish(), which sets the final status and calls the host's post
 * routine if one was asked for. The platform functions reach the manager through `resident`, so it
 * must be constructed before they are used.
 */
#include "sim/boards/aspi_manager.h"

#include <algorithm>
#include <string_view>

#include "sim/stop.h"

namespace sim {
namespace {

enum Function : u8 { kHostInquiry = 0, kGetDeviceType = 1, kExecuteIo = 2 };
enum RequestStatus : u8 { kPending = 0, kDone = 1, kDoneWithError = 4, kNoSuchDevice = 0x82 };
enum AdapterStatus : u8 { kSelectionTimeout = 0x11, kLengthDiffered = 0x12 };

// Offsets in a request block.
constexpr std::size_t kFunction = 0, kStatus = 1, kAdapter = 2, kFlags = 3, kHeaderSize = 8;
constexpr std::size_t kAdapterCount = 8, kOwnId = 9, kHostInquirySize = 58;
constexpr std::size_t kTarget = 8, kLun = 9, kDeviceType = 10, kDeviceTypeSize = 11;
constexpr std::size_t kDataLength = 10, kSenseLength = 14, kData = 15, kCdbLength = 23, kAdapterStatus = 24,
                      kTargetStatus = 25, kPostRoutine = 26, kCdb = 64;

constexpr u8 kPostFlag = 0x01;
constexpr u8 kAdapterId = 7;
constexpr u64 kBusTimeNs = 50 * kMicrosecond;

constexpr u16 kHandle = 5;
constexpr platform::FarPointer kEntry = 0x0C800100, kFirstRoutine = 0x0F000000;

AspiManager* resident = nullptr;

std::span<u8> io_block(Pc& pc, u32 address) {
    // The fixed part is looked at first because it holds the two lengths that give the full size.
    // A command of 10 bytes with 14 for sense makes 64 + 10 + 14 = 88.
    const auto fixed = pc.conventional.at(address, kCdb);
    return pc.conventional.at(address, kCdb + fixed[kCdbLength] + fixed[kSenseLength]);
}

std::span<u8> data_buffer(Pc& pc, std::span<const u8> block) {
    const u32 length = get_le(block, kDataLength, 4);
    if (length == 0) return {};
    // The buffer pointer has its offset in the low word and its segment in the high one: 2000:0010
    // is address 0x20010.
    return pc.conventional.at(get_le(block, kData + 2, 2) * 16 + get_le(block, kData, 2), length);
}

std::optional<DataPhase::Direction> direction_in(std::span<const u8> block) {
    using enum DataPhase::Direction;
    // Indexed by bits 3 and 4 of the flags: 0x08 gives in, 0x10 out, 0x18 none. With neither bit
    // set the direction is left open.
    constexpr std::optional<DataPhase::Direction> kByFlags[] = {std::nullopt, in, out, none};
    return kByFlags[block[kFlags] >> 3 & 3];
}

}  // namespace

AspiManager::AspiManager(Pc& pc) : pc_{pc} { resident = this; }

void AspiManager::take(u32 address) {
    const auto header = pc_.conventional.at(address, kHeaderSize);
    // An address stays in the set from here until finish(), so a block cannot be submitted twice
    // at once.
    if (!pending_.insert(address).second) stop("ASPI request block used again while it is pending");
    if (header[kAdapter] != 0) stop("ASPI request for a host adapter that is not there");
    header[kStatus] = kPending;
    // This has to come before the target is looked at: in an inquiry, byte 8 receives the adapter
    // count, while in the other requests it holds the target.
    if (header[kFunction] == kHostInquiry) {
        const auto block = pc_.conventional.at(address, kHostInquirySize);
        block[kAdapterCount] = 1;
        block[kOwnId] = kAdapterId;
        return finish(address, block.size(), kDone);
    }

    const auto block = pc_.conventional.at(address, kDeviceTypeSize);
    if (block[kTarget] == kAdapterId) stop("ASPI request addressed to the host adapter itself");
    if (header[kFunction] == kExecuteIo) return execute_io(address);
    if (header[kFunction] != kGetDeviceType) stop("unknown ASPI function");
    const bool there = targets.contains(block[kTarget]);
    if (there) block[kDeviceType] = static_cast<u8>(DeviceType::disk);
    finish(address, block.size(), there ? kDone : kNoSuchDevice);
}

void AspiManager::execute_io(u32 address) {
    const auto block = io_block(pc_, address);
    const auto target = targets.find(block[kTarget]);
    // Nobody answers at this id, so the request ends at once, without the bus delay.
    if (target == targets.end()) {
        block[kAdapterStatus] = kSelectionTimeout;
        block[kTargetStatus] = 0;
        return finish(address, block.size(), kDoneWithError);
    }
    const auto cdb = block.subspan(kCdb, block[kCdbLength]), data = data_buffer(pc_, block);
    target->second({block[kLun], {cdb.begin(), cdb.end()}, direction_in(block), {data.begin(), data.end()}},
                   [this, address](const ScsiOutcome& outcome) {
                       // The outcome is captured by value because the target's reference need not
                       // outlive this call. Only the address is kept of the block; finish_io()
                       // looks up the spans again.
                       pc_.clock.after(kBusTimeNs, [this, address, outcome] { finish_io(address, outcome); });
                   });
}

// A short transfer is reported only where the request named the direction.
void AspiManager::finish_io(u32 address, const ScsiOutcome& outcome) {
    const auto block = io_block(pc_, address), buffer = data_buffer(pc_, block);
    if (outcome.data.size() > buffer.size()) stop("a SCSI target sent more than the request has room for");
    std::ranges::copy(outcome.data, buffer.begin());
    // If 36 bytes were asked for with direction in and 20 came, the request ends with an error
    // even though the target's own status is 0.
    const bool too_short =
        direction_in(block) == DataPhase::Direction::in && outcome.data.size() < buffer.size();
    block[kAdapterStatus] = too_short ? kLengthDiffered : 0;
    block[kTargetStatus] = outcome.result.status;
    if (outcome.result.sense) {
        Bytes sense = outcome.result.sense->fixed_format();
        // Sense data is cut or filled up to the length the request reserved, so it ends exactly
        // where the block does. It follows the command: after 10 command bytes it starts at offset
        // 74.
        sense.resize(block[kSenseLength]);
        std::ranges::copy(sense, block.subspan(kCdb + block[kCdbLength]).begin());
    }
    finish(address, block.size(), too_short || outcome.result.status != 0 ? kDoneWithError : kDone);
}

void AspiManager::finish(u32 address, std::size_t bytes, u8 status) {
    const auto block = pc_.conventional.at(address, bytes);
    // The address is released and the status set before any callback runs, so a post routine sees
    // a finished request and can submit the same block again. `on_finish` comes before the
    // routine, which therefore sees its changes.
    pending_.erase(address);
    block[kStatus] = status;
    if (on_finish) on_finish(block);
    if (block[kFunction] != kExecuteIo || !(block[kFlags] & kPostFlag)) return;
    // The subtraction is unsigned: a pointer below the first routine wraps to a huge index, and
    // the single comparison catches it too.
    const u32 routine = get_le(block, kPostRoutine, 4) - kFirstRoutine;
    if (routine >= post_routines.size()) stop("ASPI request to be posted has no post routine");
    post_routines[routine](block.data());
}

}  // namespace sim

namespace platform {

using sim::resident;

std::optional<u16> open_device(const char* name) {
    if (std::string_view{name} != "SCSIMGR$" || resident->targets.empty()) return std::nullopt;
    return sim::kHandle;
}

bool read_device_control(u16 handle, std::span<u8> into) {
    if (handle != sim::kHandle || into.size() != sizeof sim::kEntry) return false;
    sim::put_le(into, 0, sizeof sim::kEntry, sim::kEntry);
    return true;
}

bool close_device(u16 handle) { return handle == sim::kHandle; }

void call_aspi(FarPointer entry, void* block) {
    if (entry != sim::kEntry) sim::stop("far call to where no ASPI manager is");
    resident->take(sim::pc().conventional.address_of(block));
}

FarPointer far_routine(PostRoutine routine) {
    auto& known = resident->post_routines;
    // A routine is registered once and keeps its pointer from then on. The third one known is
    // 0x0F000002, which finish() turns back into index 2.
    if (std::ranges::count(known, routine) == 0) known.push_back(routine);
    return sim::kFirstRoutine + (std::ranges::find(known, routine) - known.begin());
}

}  // namespace platform
