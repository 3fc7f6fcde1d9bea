/*
 * Sends commands to controllers that sit as targets on a SCSI bus, each wrapped in a ten-byte
 * vendor command and passed to the host adapter through ASPI. Controller commands are looked up in
 * kCarriages for their direction and parameters and run one at a time in shared_block, with a
 * refusal read from the sense data. Pass-throughs go to a block per device, so that one with early
 * status can finish later in the post routine. The bus search tries the targets in turn, clears
 * the unit attentions of a likely one and offers it to admit.
 */
#include "config/access/scsi_attached.h"

#include <algorithm>

#include "config/access/aspi.h"
#include "config/options/options.h"
#include "config/shell/boxes.h"
#include "platform/aspi.h"
#include "protocol/device.h"
#include "protocol/pass_thru.h"
#include "protocol/scsi.h"

namespace config {
namespace {

using aspi::kNoData;
using aspi::kToHost;
using aspi::kToTarget;
using VendorCdb = std::array<u8, 10>;

// Which parameters of a command travel: none, p1, p1 to p3, or p4 as the logical unit.
enum class Carries { nothing, first, first_three, sys_drive };

struct Carriage {
    CommandCode opcode;
    aspi::Direction direction;
    Carries carries;
};

// These controllers know the older generation's commands only.
// clang-format off
constexpr Carriage kCarriages[] = {
    {CMD_ENQUIRY,      kToHost,   Carries::first},
    {CMD_WRITECONFIG,  kToTarget, Carries::first},
    {CMD_READCONFIG,   kToHost,   Carries::first},
    {CMD_FLUSH,        kNoData,   Carries::nothing},
    {CMD_READBBT,      kToHost,   Carries::first},
    {CMD_PROGRESS,     kToHost,   Carries::first},
    {CMD_STARTDEV,     kNoData,   Carries::first_three},
    {CMD_DEVSTATE,     kToHost,   Carries::first_three},
    {CMD_REBUILD,      kNoData,   Carries::first_three},
    {CMD_ERRTABLE,     kToHost,   Carries::first},
    {CMD_SYSDRVINFO,   kToHost,   Carries::first},
    {CMD_CHECKRESTORE, kNoData,   Carries::sys_drive},
    {CMD_ENQUIRY2,     kToHost,   Carries::first},
    {CMD_STARTCHECK,   kNoData,   Carries::sys_drive},
    {CMD_BADDATA,      kToHost,   Carries::first_three},
    {CMD_INITSYSDRV,   kNoData,   Carries::sys_drive},
    {CMD_INITSTATUS,   kToHost,   Carries::sys_drive},
    {CMD_READNVCONFIG, kToHost,   Carries::first},
    {CMD_WRITEPARAMS,  kToTarget, Carries::first},
    {CMD_READPARAMS,   kToHost,   Carries::first},
    {CMD_WRITELABEL,   kToTarget, Carries::first_three},
};
// clang-format on

struct PassThruBlock {
    // Must stay the first member: the post routine gets the address of the request and takes it
    // for that of the whole block.
    aspi::ExecuteIo io;
    PASS_THRU_REQ* served;
};

platform::Resident<aspi::ExecuteIo> shared_block;
platform::Resident<std::array<PassThruBlock, kMaxDevices>> pass_thru_blocks;  // by device position

// The result is a reference into shared_block and holds until the next call, so copy what must
// outlast it.
const aspi::ExecuteIo& execute(const aspi::ExecuteIo& request) {
    *shared_block = request;
    aspi_call(shared_block->header, Wait::yes);
    return *shared_block;
}

// Unless the command got to the target and back, its target status means nothing.
void require_delivery(const aspi::ExecuteIo& io) {
    const bool ended = io.header.status == aspi::kDone || io.header.status == aspi::kDoneWithError;
    if (!ended || (io.adapter_status != 0 && io.adapter_status != aspi::kLengthDiffered))
        fatal_box(kNotResponding);
}

Status status_in_sense(const aspi::ExecuteIo& io) {
    const auto sense = record_from<scsi::Sense>(sense_of(io));
    if (sense.key() != aspi::kControllerSenseKey) fatal_box(kNotResponding);
    // Code 0x81 with qualifier 0x05 gives the status 0x0105; the top bit of the code is dropped.
    const Status status = make_word(sense.code & 0x7F, sense.qualifier);
    return status == kSuccess ? kNoStatus : status;  // a refusal, even if it gives no reason
}

// The buffer's length goes in high byte first: 0x1234 bytes put 0x12 in byte 7 and 0x34 in byte 8.
VendorCdb controller_cdb(const Request& request, Carries carries) {
    const auto length = static_cast<u16>(request.buffer.size());
    const auto [p1, p2, p3, p4] = request.parameters;
    VendorCdb cdb{aspi::kControllerCommand, 0, request.opcode, 0, 0, 0, 0, high_byte(length),
                  low_byte(length)};
    switch (carries) {
        case Carries::nothing: break;
        case Carries::first: cdb[3] = p1; break;
        case Carries::first_three: cdb[3] = p1, cdb[4] = p2, cdb[5] = p3; break;
        // The drive takes the top three bits: 3 gives 0x60. A 9 would give 0x120, cut to 0x20,
        // which is drive 1, so the caller turns away 8 and above.
        case Carries::sys_drive: cdb[1] = low_byte(p4 << 5); break;
    }
    return cdb;
}

Status controller_command(const Request& request) {
    constexpr u8 kLunsInCdb = 8;
    const auto carriage = std::ranges::find(kCarriages, request.opcode, &Carriage::opcode);
    if (carriage == std::end(kCarriages)) fatal_box("Invalid OPCODE !! in QCMD routine.");
    const u8 lun = carriage->carries == Carries::sys_drive ? request.parameters.p4 : 0;
    if (lun >= kLunsInCdb) return kNoStatus;  // cut to three bits, it would name another drive

    auto io = io_request(current().slot, controller_cdb(request, carriage->carries), carriage->direction,
                         platform::get_phy_addr(request.buffer.data()), request.buffer.size());
    io.lun = lun;
    io = execute(io);
    require_delivery(io);
    // The label follows a new configuration, and so may run into its unit attention.
    return io.target_status == kScsiGood || request.opcode == CMD_WRITELABEL ? kSuccess : status_in_sense(io);
}

// Bytes 4 to 6 of a ten-byte command have no room in it.
std::optional<VendorCdb> device_cdb(const PASS_THRU_REQ& request) {
    const auto& own = request.cdb;
    VendorCdb cdb{aspi::kDeviceCommand, own[1], own[0], request.device, own[2], own[3], 0, 0, own[4], own[5]};
    // Opcodes below 0x20 have six bytes, all placed by now, with bytes 4 and 5 at the end. For the
    // rest, bytes 7 to 9 take the end instead.
    if (own[0] >> 5 == 0) return cdb;
    if (own[4] != 0 || own[5] != 0 || own[6] != 0) return std::nullopt;
    std::copy_n(&own[7], 3, &cdb[7]);
    return cdb;
}

// A failure shows in the sense length, not in the record's status byte.
Status SCSI_dcdb_done(const PassThruBlock& block) {
    require_delivery(block.io);
    block.served->sense_length = block.io.target_status == kScsiGood ? 0 : aspi::kSenseLength;
    std::ranges::copy(sense_of(block.io), block.served->sense.begin());
    // Written after the sense and its length, so that whoever watches the status for the end finds
    // them filled in.
    block.served->status = kScsiGood;
    return block.io.target_status;
}

// Ends a pass-through with early status. The result is dropped, because device_command reports
// kSuccess whatever happens here; the outcome is in the record alone.
void SCSI_dcdb_post(void* posted) {
    const auto& block = *static_cast<PassThruBlock*>(posted);
    if (!(block.io.header.flags & aspi::kPost)) fatal_box(kNotResponding);
    SCSI_dcdb_done(block);
}

Status device_command(PASS_THRU_REQ& request) {
    const auto cdb = device_cdb(request);
    if (!cdb) return kNoStatus;
    const u8 wanted = request.flags & kDirectionMask;
    const auto direction = wanted == kDataIn ? kToHost : wanted == kDataOut ? kToTarget : kNoData;

    // A running early-status command needs its device's block and the caller's record until it is
    // posted; another to the same device would overwrite the block.
    auto& block = (*pass_thru_blocks)[position_of(channel_of(request.device), target_of(request.device))];
    block = {io_request(current().slot, *cdb, direction, request.data_address, request.transfer_length),
             &request};
    if (!(request.flags & kEarlyStatus)) {
        aspi_call(block.io.header, Wait::yes);
        return SCSI_dcdb_done(block);
    }
    block.io.header.flags |= aspi::kPost;
    block.io.post_routine = platform::far_routine(SCSI_dcdb_post);
    aspi_call(block.io.header, Wait::no);
    // Tells that the command was handed over, not how it ended.
    return kSuccess;
}

bool SCSI_probe_target(u8 target) {
    constexpr u8 kInquiryBytes = 255;
    constexpr std::array<u8, 6> kCdb{scsi::kInquiry, 0, 0, 0, kInquiryBytes, 0};
    static platform::Resident<std::array<u8, kInquiryBytes>> scratch;

    if (aspi_device_type(target) != scsi::kDisk) return false;
    *scratch = {};
    const auto& io =
        execute(io_request(target, kCdb, aspi::kAsCommandSays, scratch.address(), kInquiryBytes));
    // Here an error means that the target is no controller of ours, so it is passed over without
    // the fatal box.
    if (io.header.status != aspi::kDone || io.target_status != kScsiGood) return false;
    // Exactly eight characters are compared, so an inquiry_string matches only with its padding to
    // that length.
    const std::string product{record_from<scsi::InquiryData>(*scratch).product.data(), 8};
    return product == "TORNELL " || product == "QEL470S " || product == options.inquiry_string;
}

}  // namespace

int SCSI_init_qel(int count, Admit admit) {
    constexpr u8 kScsiIds = 8;
    const auto own_id = aspi_host_inquiry();
    for (u8 target = 0; own_id && target < kScsiIds && count < kMaxControllers; ++target) {
        if (target == own_id || !SCSI_probe_target(target)) continue;
        // The unit attentions go first, or they would fail the commands by which admit tests the
        // controller.
        SCSI_clear_target(target);
        cltr[count] = {.slot = target, .bus = Bus::scsi};
        // A refused target leaves count as it was, and the next one overwrites its entry.
        count += admit(count, nullptr);
    }
    return count;
}

Status SCSI_qcmd(const Request& request) {
    PASS_THRU_REQ* const pass_thru = request.pass_thru();
    return pass_thru ? device_command(*pass_thru) : controller_command(request);
}

void SCSI_clear_target(u8 target) {
    constexpr u8 kLuns = 32;
    constexpr std::array<u8, 6> kCdb{scsi::kTestUnitReady};
    // The results are ignored, since an error from a held unit attention or an absent unit is
    // expected.
    for (auto io = io_request(target, kCdb, aspi::kAsCommandSays); io.lun < kLuns; ++io.lun) execute(io);
}

}  // namespace config
