/*
 * Questions a controller and stores its answers in its table entry. enquire_qel reads versions and
 * abilities, and size_qel then probes for channels and targets. Both make the controller the
 * current one first, because the commands go to whichever is current. Where an opcode is unknown
 * to a controller, an alternative is tried or the gap is accepted.
 */
#include "config/access/identify.h"

#include <optional>
#include <tuple>

#include "config/access/dispatcher.h"
#include "config/access/table.h"
#include "protocol/device.h"
#include "protocol/parameters.h"

namespace config {
namespace {

// The enquiries are given more room than their records need.
template <typename T, std::size_t kBytesAsked>
Status read_with_room(CommandCode opcode, T& reply) {
    // The reply may be longer than the record: the rest lands in room instead of overwriting what
    // lies behind. ENQUIRE, for one, is read into 218 bytes. On failure reply still receives what
    // the buffer holds.
    struct {
        T record;
        std::array<u8, kBytesAsked - sizeof(T)> room;
    } buffer{};
    const Status status = read_record(opcode, buffer);
    reply = buffer.record;
    return status;
}

std::optional<u16> read_firmware_version() {
    ENQUIRE older;
    const Status status = read_with_room<ENQUIRE, 218>(CMD_ENQUIRY, older);
    if (status == kSuccess) return older.fw_ver;
    ENQUIRE3 newer;
    // Tried just for an unknown opcode; any other error means that the controller gives no
    // version.
    if (status == kUnknownOpcode && read_enquiry3(newer) == kSuccess) return newer.fw_ver;
    return std::nullopt;
}

PciModel pci_model(const ENQUIRE2& hardware) {
    // Some board numbers are shared by two models, told apart by the 20 MHz bit: 0x02 is kModelPKW
    // with it and kModelPN without.
    const bool wide = hardware.scsi_capability & kCapable20MHz;
    switch (low_byte(hardware.brd_hid)) {
        case 0x00: return kModelP;
        case 0x01: return wide ? kModelPKW : kModelP;
        case 0x02: return wide ? kModelPKW : kModelPN;
        case 0x10: return kModelPB;
        case 0x11: return kModelPH;
        case 0x12: return kModelPC;
        case 0x13: return kModelPF;
        case 0x14: return kModelPFN0;
        case 0x15: return kModelPCN;
        case 0x16: return kModelPFN1;
        case 0x20: return kModel2238P;
        default: return kModelUnknown;
    }
}

bool position_exists(u8 channel, u8 target) {
    P_D_E reply{};  // has room for the newer reply as well
    Status status = read_record(CMD_DEVSTATE, reply, {channel, target});
    if (status == kUnknownOpcode) status = read_record(CMD_DEVSTATE2, reply, {channel, target});
    return status == kSuccess;
}

// Stops at the first index that does not answer: with answers at 0, 1 and 3 the count is 2. Index
// limit is asked as well, but the result is capped: for a limit of 3, four answers still give 3.
// The limit must be below 255, or count could wrap.
u8 count_answering(u8 limit, auto answers) {
    u8 count = 0;
    while (count <= limit && answers(count)) ++count;
    return std::min(count, limit);
}

}  // namespace

Status read_enquiry3(ENQUIRE3& reply) { return read_with_room<ENQUIRE3, 314>(CMD_ENQUIRY3, reply); }

bool enquire_qel(int controller) {
    const TalkTo talking{controller};
    const auto firmware = read_firmware_version();
    ENQUIRE2 hardware{};
    const Status hardware_status = read_record(CMD_ENQUIRY2, hardware);
    CTRL_PARAMS params{};
    std::ignore = read_record(CMD_READPARAMS, params);  // the load deals with a block that cannot be read
    // A controller that does not know CMD_ENQUIRY2 is accepted with the zeros set above, which
    // give a PCI board kModelP and no fast rates. Nothing is stored before this test.
    if (!firmware || (hardware_status != kSuccess && hardware_status != kUnknownOpcode)) return false;

    CLTR& entry = current();
    if (entry.bus == Bus::pci) entry.model = pci_model(hardware);
    entry.firmware = *firmware;
    entry.memory_size = hardware.mem_size;
    entry.ec_value = params.ec_value;
    entry.fast_rate = hardware.scsi_capability & (kCapable20MHz | kCapable40MHz);
    entry.rate_40mhz = hardware.scsi_capability & kCapable40MHz;
    entry.firmware_letter = hardware.eid.letter;
    entry.firmware_build = hardware.eid.build;
    return true;
}

bool size_qel(int controller) {
    const TalkTo talking{controller};
    // Channels are counted by their target 0, and targets on channel 0 alone.
    current().channels =
        count_answering(kMaxChannels, [](u8 channel) { return position_exists(channel, 0); });
    current().targets = count_answering(kMaxTargets, [](u8 target) { return position_exists(0, target); });
    return position_count() > 0;
}

}  // namespace config
