/*
 * Settles what does not depend on the kind of device: execute() tries the faults set in the
 * description first, then answers INQUIRY and SEND DIAGNOSTIC, and leaves the rest to the virtual
 * perform(). Data moves through DataPhase, where claim() checks direction and size before it hands
 * out part of the caller's buffer. start() and why_not_ready() share the counter not_ready_starts.
 */
#include "sim/devices/device.h"

#include <algorithm>

#include "platform/format.h"
#include "sim/pc/clock.h"
#include "sim/stop.h"

namespace sim {
namespace {

enum Operation : u8 {
    kRewind = 0x01,
    kFormatUnit = 0x04,
    kInquiry = 0x12,
    kErase = 0x19,
    kSendDiagnostic = 0x1D,
    kWrite = 0x2A,
};

constexpr Sense kHardwareError{0x04, 0x40, 0x80};
constexpr Sense kInvalidOperation{0x05, 0x20, 0x00};
constexpr u8 kBusy = 0x08;

}  // namespace

Bytes Sense::fixed_format() const {
    Bytes data(18);
    data[0] = 0x70;  // current error
    data[2] = key;
    // The additional length counts the bytes after this one: 18 - 8 = 10.
    data[7] = static_cast<u8>(data.size() - 8);
    data[12] = code;
    data[13] = qualifier;
    return data;
}

std::span<u8> DataPhase::claim(Direction direction, std::size_t bytes) {
    // Zero bytes pass whatever the direction, so a command that moves nothing also works with
    // Direction::none.
    if (bytes > 0 && direction != direction_) stop("pass-through with the wrong data direction");
    if (bytes > buffer_.size())
        stop(platform::format("pass-through of %zu bytes with a transfer length of %zu", bytes,
                              buffer_.size()));
    return buffer_.first(bytes);
}

void DataPhase::send(std::span<const u8> reply, std::size_t allocation_length) {
    const auto room = send(std::min(reply.size(), allocation_length));
    std::copy_n(reply.begin(), room.size(), room.begin());
}

bool Device::start() {
    if (description.not_ready_starts == 0) return true;
    // With a count of 2, two calls return false and the third true, but why_not_ready() stops
    // reporting kNotReady after the second.
    --description.not_ready_starts;
    return false;
}

std::optional<Sense> Device::why_not_ready() const {
    if (description.not_ready_starts > 0) return kNotReady;
    if (!description.medium) return kNoMedium;
    return std::nullopt;
}

// Far quicker than any real device, so that a whole disk is tested in seconds.
u64 Device::duration_ns(Cdb cdb, std::size_t bytes) const {
    switch (cdb[0]) {
        case kFormatUnit: return 7 * kSecond;
        case kSendDiagnostic: return 1500 * kMillisecond;
        case kRewind:
        case kErase: return 400 * kMillisecond;
        case kWrite: return 2 * kMicrosecond + bytes;  // into the disk's cache
        default: return 20 * kMicrosecond + 3 * bytes;
    }
}

Bytes Device::inquiry_data() const {
    Bytes data(36, ' ');
    // The first eight bytes are binary; the text fields behind them keep the blanks, which pad
    // short names.
    std::fill_n(data.begin(), 8, 0);
    data[0] = static_cast<u8>(description.type);
    data[2] = data[3] = 2;  // SCSI-2
    data[4] = static_cast<u8>(data.size() - 5);
    // Cutting each string to its field keeps a long vendor name out of the product field.
    std::ranges::copy(description.vendor.substr(0, 8), &data[8]);
    std::ranges::copy(description.product.substr(0, 16), &data[16]);
    std::ranges::copy(description.revision.substr(0, 4), &data[32]);
    return data;
}

ScsiResult Device::execute(Cdb cdb, DataPhase& data) {
    ScsiResult result;
    // The fault sets come before INQUIRY, so a device can be made to fail even at identifying
    // itself.
    if (description.failing_operations.contains(cdb[0])) {
        result = kHardwareError;
    } else if (description.busy_operations.contains(cdb[0])) {
        result.status = kBusy;
    } else if (cdb[0] == kInquiry) {
        data.send(inquiry_data(), cdb[4]);
    } else if (cdb[0] != kSendDiagnostic) {
        result = perform(cdb, data);
    }
    return result;
}

ScsiResult Device::perform(Cdb, DataPhase&) { return kInvalidOperation; }

}  // namespace sim
