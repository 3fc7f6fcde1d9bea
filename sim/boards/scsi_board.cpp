/*
 * Answers SCSI commands sent to a controller that is itself a target on the bus. The manager calls
 * start, which replies at once to a unit test or an inquiry and turns the two vendor operations
 * into firmware commands. Those work on a Staging that holds the command's data at made-up
 * addresses, and their completion is translated back into a SCSI result and data. Several commands
 * can be under way, each with a Staging of its own.
 */
#include "sim/boards/scsi_board.h"

#include <algorithm>
#include <list>

#include "sim/boards/staging.h"
#include "sim/firmware/dispatch.h"
#include "sim/firmware/pass_through.h"
#include "sim/stop.h"

namespace sim {
namespace {

using Direction = DataPhase::Direction;

enum Operation : u8 {
    kTestUnitReady = 0x00,
    kInquiry = 0x12,
    kControllerCommand = 0x20,
    kDeviceCommand = 0x21
};

// Where the firmware finds the command's data, and the record of a pass-through.
constexpr u32 kDataAddress = 0x1000, kRecordAddress = 0x100;

// The opcode is the firmware's, taken from byte 2 of the CDB. An opcode that is not listed counts
// as reading, so a new one that writes or moves no data needs a case here.
Direction direction_of(u8 opcode) {
    switch (opcode) {
        case 0x06:
        case 0x3C:
        case 0x49: return Direction::out;
        case 0x0A:
        case 0x10:
        case 0x16:
        case 0x1B:
        case 0x1E:
        case 0x28: return Direction::none;
        default: return Direction::in;
    }
}

// The logical unit is the system drive.
Command controller_command(const ScsiCommand& scsi) {
    const Bytes& cdb = scsi.cdb;
    if (scsi.direction != direction_of(cdb[2])) stop("controller command with the wrong data direction");
    // The length is big-endian, unlike the firmware's fields: bytes 2 and 0 mean 512.
    if (get_be(cdb, 7, 2) != scsi.data.size())
        stop("controller command whose CDB has another length than its data");
    if (cdb[1] >> 5 != scsi.lun) stop("controller command whose CDB names another logical unit");
    Command command{{cdb[2], 1, cdb[3], cdb[4], cdb[5], 0, 0, scsi.lun}};
    put_le(command.bytes, 8, 4, scsi.data.empty() ? 0 : kDataAddress);
    return command;
}

// Always a waited one: on a SCSI bus a long command simply stays outstanding.
Command device_command(const ScsiCommand& scsi, Staging& staging) {
    const Bytes& cdb = scsi.cdb;
    // The device's opcode sits in byte 2 of the wrapping CDB and its other bytes are packed around
    // it. Below 0x20 it becomes a six-byte CDB, otherwise a ten-byte one whose bytes 4 to 6 are
    // zero.
    const Bytes own = cdb[2] < 0x20 ? Bytes{cdb[2], cdb[1], cdb[4], cdb[5], cdb[8], cdb[9]}
                                    : Bytes{cdb[2], cdb[1], cdb[4], cdb[5], 0, 0, 0, cdb[7], cdb[8], cdb[9]};
    // This creates the record, zero-filled, inside the staging, where the firmware will find it by
    // the address put into the command below.
    const auto record = staging.memory(kRecordAddress, PassThroughRequest::kSize);
    record[0] = cdb[3];
    record[1] = scsi.direction == Direction::in ? 1 : scsi.direction == Direction::out ? 2 : 0;
    put_le(record, 2, 2, scsi.data.size());
    put_le(record, 4, 4, kDataAddress);
    record[8] = static_cast<u8>(own.size());
    std::ranges::copy(own, &record[10]);

    Command command{{kPassThroughOpcode, 1}};
    put_le(command.bytes, 8, 4, kRecordAddress);
    return command;
}

// A device's sense data is handed on; any other status is told as sense data of the controller's own.
ScsiResult result_of(u16 status, Staging& staging) {
    constexpr u8 kVendorKey = 0x09, kVendorCode = 0x80;
    constexpr std::size_t kSenseLength = 9, kSense = 22;
    if (status == kOk) return {};
    // A controller command has no record, and the lookup then yields an empty buffer; that must be
    // tested before the sense length is read.
    if (const Bytes& record = staging.buffers[kRecordAddress]; !record.empty() && record[kSenseLength] > 0)
        return Sense{record[kSense + 2], record[kSense + 12], record[kSense + 13]};
    // Both halves of the status survive: 0x0105 becomes code 0x81 with qualifier 0x05.
    return Sense{kVendorKey, static_cast<u8>(kVendorCode | status >> 8), static_cast<u8>(status)};
}

class ScsiBoard final : public Board {
public:
    ScsiBoard(AspiManager& manager, Controller& controller) : controller_{controller} {
        manager.targets[controller.description.slot] = std::bind_front(&ScsiBoard::start, this);
    }

private:
    void start(const ScsiCommand& scsi, const ScsiDone& done) {
        const u8 operation = scsi.cdb.at(0);
        if (scsi.cdb.size() != (operation < 0x20 ? 6 : 10)) stop("SCSI command with the wrong CDB length");
        switch (operation) {
            case kTestUnitReady: return done({});
            case kInquiry: return done({{}, inquiry_data(scsi.cdb[4])});
            case kControllerCommand:
            case kDeviceCommand: return hand_to_firmware(scsi, done);
            default: stop("SCSI command that the controller does not know");
        }
    }

    Bytes inquiry_data(std::size_t allocation_length) const {
        DeviceDescription self = typical_device(DeviceType::disk);
        self.vendor = "TARLO";
        self.product = controller_.description.product;
        Bytes data = Device{self}.inquiry_data();
        // The minimum keeps resize from padding the data when the host allows for more than there
        // is.
        data.resize(std::min(data.size(), allocation_length));
        return data;
    }

    void hand_to_firmware(const ScsiCommand& scsi, const ScsiDone& done) {
        const auto staging = under_way_.emplace(under_way_.end());
        if (scsi.direction == Direction::out) staging->buffers[kDataAddress] = scsi.data;
        // The command and the callback are captured by value, because completion may come after
        // start has returned. The list keeps the iterator valid while other commands come and go.
        staging->on_complete = [this, staging, scsi, done](u16 status) {
            // The firmware asked for more than the host supplied. A buffer that it did not touch
            // counts as 0 and passes.
            if (staging->used[kDataAddress] > scsi.data.size()) stop("SCSI command with too little data");
            const bool sends = scsi.direction == Direction::in;
            done({result_of(status, *staging), sends ? staging->buffers[kDataAddress] : Bytes{}});
            // The staging owns the very function that is running here, so erasing it at once would
            // destroy the captures in use. The clock does it after this call has returned.
            controller_.clock.after(0, [this, staging] { under_way_.erase(staging); });
        };
        Command command =
            scsi.cdb[0] == kDeviceCommand ? device_command(scsi, *staging) : controller_command(scsi);
        command.host = &*staging;
        submit(controller_, command);
    }

    Controller& controller_;
    std::list<Staging> under_way_;
};

}  // namespace

std::unique_ptr<Board> plug_scsi_board(AspiManager& manager, Controller& controller) {
    return std::make_unique<ScsiBoard>(manager, controller);
}

}  // namespace sim
