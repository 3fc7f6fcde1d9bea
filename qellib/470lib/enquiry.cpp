#include "qellib/470lib/enquiry.h"

#include "platform/console.h"
#include "platform/memory.h"
#include "protocol/device.h"
#include "protocol/enquiry.h"
#include "protocol/registers.h"
#include "qellib/470lib/issue.h"
#include "qellib/470lib/table.h"

namespace qellib {
namespace {

using platform::Resident;

Resident<ENQUIRE> enq_info;
Resident<ENQUIRE3> enq_info2;
Resident<ENQUIRE2> enq2;
Resident<P_D_E> p_d_e1;
Resident<PHYS_DRV> p_d_e2;

u8 channels_to_probe = 0;

// The buffer is cleared first, or a board that refuses would pass for the one before it.
template <typename Reply>
Status ask(CommandCode opcode, Resident<Reply>& reply) {
    *reply = {};
    return qcmd(opcode, kWaitedCmdId, reply.get());
}

template <typename Reply>
u16 ask_version(CommandCode opcode, Resident<Reply>& reply) {
    ask(opcode, reply);
    return reply->fw_ver;
}

// A boot block cannot describe its board.
void assume_recovery_values(CLTR& entry) {
    constexpr u32 kPciBoard = 0x03020000;  // its model code is its device id
    entry.channel = 3;
    entry.target = kMaxTargets;
    entry.brd_hid = kPciBoard | entry.device_id;
    entry.ver = firmware_version(4, 4);
    entry.firmware_type = '0';
    entry.flash_size = entry.device_id == pci::kMemoryBoardInRecovery ? 0x80000 : 0x100000;
}

bool position_exists(u8 channel, u8 target) {
    const Status status = is_older(current())
                              ? qcmd(CMD_DEVSTATE, kWaitedCmdId, p_d_e1.get(), channel, target)
                              : qcmd(CMD_DEVSTATE2, kWaitedCmdId, p_d_e2.get(), channel, target);
    return status == kSuccess;
}

// Numbers count from 0, so the first that does not exist is how many do. 0 if that is beyond the limit.
u8 first_missing(int limit, auto exists) {
    for (int number = 1; number <= limit; ++number)
        if (!exists(low_byte(number))) return low_byte(number);
    return 0;
}

}  // namespace

void enquire_qel() {
    CLTR& entry = current();
    entry.ver = is_older(entry) ? ask_version(CMD_ENQUIRY, enq_info) : ask_version(CMD_ENQUIRY3, enq_info2);

    const bool early_firmware = ask(CMD_ENQUIRY2, enq2) == kUnknownOpcode;
    channels_to_probe = early_firmware ? kMaxChannels : enq2->act_chns;
    entry.csize = low_byte(enq2->mem_size);
    entry.turn_id = enq2->eid.build;
    entry.firmware_type = enq2->eid.letter;
    entry.flash_size = enq2->flash_size;

    if (in_recovery(entry)) {
        assume_recovery_values(entry);
    } else if (entry.type == BusType::bridge) {
        entry.channel = enq2->act_chns;
        entry.target = enq2->max_tgts;
        entry.brd_hid = enq2->brd_hid;
    }
}

bool size_qel() {
    CLTR& entry = current();
    entry.channel = first_missing(channels_to_probe, [](u8 channel) { return position_exists(channel, 0); });
    entry.target = first_missing(is_older(entry) ? kOlderTargets : kMaxTargets,
                                 [](u8 target) { return position_exists(0, target); });
    return entry.channel >= 1 && entry.channel <= kMaxChannels;
}

u32 get_brd_hid() {
    const Status status = ask(CMD_ENQUIRY2, enq2);
    if (status == kSuccess) return enq2->brd_hid;
    platform::print("\nError status from QEL = %xH !!", status);
    platform::print("\n\nPress any key to proceed ...");
    platform::read_echoed_key();
    return 0xFFFFFFFF;
}

}  // namespace qellib
