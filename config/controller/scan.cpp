/*
 * Starts a device and finds out what it is, leaving its type, names and capacity in dev_info and
 * its state in scan_state. The start command is followed by an inquiry and, for a disk, by a
 * capacity read, both of which use the shared query buffer. The two public start functions differ
 * only in how often a disk that is not ready is started again.
 */
#include "config/controller/scan.h"

#include "config/access/dispatcher.h"
#include "config/access/table.h"
#include "config/controller/pass_thru.h"
#include "config/model/devices.h"
#include "config/model/image.h"
#include "config/options/options.h"
#include "config/shell/boxes.h"
#include "platform/clock.h"

namespace config {
namespace {

bool scsi_inquiry(int position) {
    constexpr std::array<u8, 6> kCdb{scsi::kInquiry, 0, 0, 0, 64, 0};
    // Cleared so that a short reply is not filled up with the last device's text.
    std::ranges::fill(query_buffer(), 0);
    if (!pass_thru(position, kQueryIn, kCdb, query_buffer())) return false;
    const auto reply = query_reply<scsi::InquiryData>();
    DEV_INFO& device = dev_info[position];
    device.type = reply.type & scsi::kDeviceTypeMask;
    device.vendor = scsi::text_of(reply.vendor);
    device.product = scsi::text_of(reply.product);
    device.revision = scsi::text_of(reply.revision);
    return true;
}

// For a device that has answered the inquiry.
void classify(int position) {
    DeviceState& state = scan_state[position];
    switch (dev_info[position].type) {
        case scsi::kDisk:
            // `state` refers to scan_state, so this sees the UNF that scsi_read_capacity sets for
            // a wrong block length. UNF is kept, while a ready disk whose capacity cannot be read
            // counts as absent.
            if (!scsi_read_capacity(position) && state != UNF) state = kNoDevice;
            break;
        case scsi::kTape: state = TAP; break;
        case scsi::kCdrom: state = CDR; break;
        case scsi::kProcessor: state = kNoDevice; break;
        default: message_box("FATAL ERROR. Unknown device type in Inquiry."); state = kNoDevice;
    }
}

StartResult start(int position, u8 state, int retries) {
    constexpr u32 kSpinUpMs = 1000;
    const auto send_start = [&] {
        return qcmd(CMD_STARTDEV, {channel_at(position), target_at(position), state});
    };

    DEV_INFO& device = dev_info[position];
    device.type = scsi::kDisk;
    Status status = send_start();
    if (status == kNoSuchDevice || !scsi_inquiry(position)) {
        scan_state[position] = kNoDevice;
    } else {
        // With two retries, a disk that stays unready gets three starts in all and two waits of
        // one second. Other device types are not started again.
        for (; retries > 0 && status == kDeviceNotReady && device.type == scsi::kDisk; --retries) {
            status = send_start();
            if (status == kDeviceNotReady) platform::delay_ms(kSpinUpMs);
        }
        scan_state[position] = status == kDeviceNotReady ? UNF : RDY;
        classify(position);
    }
    // An unready or wrongly formatted disk still counts as present.
    device.present = scan_state[position] != kNoDevice;
    return {status == kSuccess, device.present};
}

}  // namespace

StartResult start_device(int position, u8 state) { return start(position, state, 2); }
StartResult start_device_once(int position, u8 state) { return start(position, state, 0); }

// Depends on format32, so the configuration must have been read before.
u8 start_state(DeviceState state) { return format32 ? state | kStartNewerForm : state; }

bool scsi_read_capacity(int position) {
    constexpr std::array<u8, 10> kCdb{scsi::kReadCapacity};
    if (!pass_thru(position, kQueryIn, kCdb, query_buffer())) return false;
    const auto reply = query_reply<scsi::CapacityData>();
    if (reply.block_length != options.block_size) {
        scan_state[position] = UNF;
        return false;
    }
    // The reply gives the address of the last block, so a disk of 1000 blocks is recorded as 999.
    dev_info[position].capacity = reply.last_block;
    return true;
}

}  // namespace config
