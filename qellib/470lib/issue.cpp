#include "qellib/470lib/issue.h"

#include "platform/memory.h"
#include "platform/ports.h"
#include "platform/processor.h"
#include "protocol/registers.h"
#include "qellib/470lib/table.h"
#include "qellib/qelpg.h"
#include "qellib/wait.h"

namespace qellib {
namespace {

using namespace platform;
using qelpg::MoveMemory2HighMemArea;

// The mailboxes in memory get no thirteenth byte; none of our commands has a use for it.
constexpr u32 kShortCommandBytes = 12;

const QPC& pci_record() { return pci_records(current().device_id)[current().slot]; }
bool has_io_registers() { return current().device_id < pci::kMemoryBoard; }

void write_ports(u16 mailbox, const MBXCMD& command) {
    for (const u8 byte : bytes_of(command)) out8(mailbox++, byte);
}

bool wait_for_bit(u16 port, u8 bit) {
    return wait_until([=] { return in8(port) & bit; });
}

bool answer_doorbell(u16 outbound, u8 bit) {
    if (!wait_for_bit(outbound, bit)) return false;
    out8(outbound, bit);
    return true;
}

// EISA and PCI with I/O registers ------------------------------------------------------------------

struct PortLayout {
    u16 mailbox, inbound, outbound, status_id, status_low, status_high;
};

// The mailbox is known to be free: the command before this one was waited for.
Status exchange_through_ports(u16 base, const PortLayout& port, const MBXCMD& command) {
    write_ports(base + port.mailbox, command);
    out8(base + port.inbound, doorbell::kCommandPosted);
    if (!answer_doorbell(base + port.outbound, doorbell::kCommandAccepted)) return kNoAnswer;
    if (!answer_doorbell(base + port.outbound, doorbell::kStatusReady)) return kNoAnswer;
    in8(base + port.status_id);
    const u8 low = in8(base + port.status_low);
    const u8 high = in8(base + port.status_high);
    out8(base + port.inbound, doorbell::kStatusTaken);
    return make_word(high, low);
}

void EISA_qeli(bool on) {
    const u16 base = eisa::slot_base(current().slot);
    out8(base + eisa::kInterruptEnable, on);
    out8(base + eisa::kDoorbellEnable, on);
}

Status EISA_issue_cmd(const MBXCMD& command) {
    using namespace eisa;
    constexpr PortLayout kPorts{kMailbox, kInbound, kOutbound, kStatusId, kStatusLow, kStatusHigh};
    return exchange_through_ports(slot_base(current().slot), kPorts, command);
}

// PCI with memory registers ------------------------------------------------------------------------

Resident<MBXCMD> outgoing;
Resident<u32> scratch;

void write_mbxs(const MBXCMD& command) {
    *outgoing = command;
    MoveMemory2HighMemArea(outgoing.address(), pci_record().MemBase + pci_memory::kMailbox,
                           kShortCommandBytes);
}

void write_dbl(u32 dbl, u8 value) {
    *scratch = value;
    MoveMemory2HighMemArea(scratch.address(), pci_record().MemBase + dbl, 1);
}

u32 read_register(u32 offset, u32 width) {
    *scratch = 0;
    MoveMemory2HighMemArea(pci_record().MemBase + offset, scratch.address(), width);
    return *scratch;
}

u8 read_dbl(u32 dbl) { return low_byte(read_register(dbl, 1)); }
u32 read_sts() { return read_register(pci_memory::kStatusDword, 4); }

Status exchange_through_memory(const MBXCMD& command) {
    write_mbxs(command);
    write_dbl(pci_memory::kInbound, doorbell::kCommandPosted);
    if (!wait_until([] { return read_dbl(pci_memory::kOutbound) & doorbell::kStatusReady; }))
        return kNoAnswer;
    write_dbl(pci_memory::kOutbound, doorbell::kStatusReady);
    const auto status = static_cast<Status>(read_sts() >> 16);
    write_dbl(pci_memory::kInbound, doorbell::kStatusTaken);
    return status;
}

void PCI_qeli(bool on) {
    if (has_io_registers()) return out8(pci_record().io_base + pci_io::kInterruptEnable, on);
    write_dbl(pci_memory::kInterruptMask, on ? pci_memory::kInterruptOn : pci_memory::kInterruptOff);
}

Status PCI_issue_cmd(const MBXCMD& command) {
    using namespace pci_io;
    constexpr PortLayout kPorts{kMailbox, kInbound, kOutbound, kStatusId, kStatusLow, kStatusHigh};
    return has_io_registers() ? exchange_through_ports(pci_record().io_base, kPorts, command)
                              : exchange_through_memory(command);
}

// Micro Channel ------------------------------------------------------------------------------------

void MC_qeli(bool on) {
    const u16 control = qmc[current().slot].ioaddr + mca::kControl;
    const u8 others = in8(control) & ~mca::kInterruptEnable;
    out8(control, on ? others | mca::kInterruptEnable : others);
}

Status MC_issue_cmd(const MBXCMD& command) {
    const u16 io = qmc[current().slot].ioaddr;
    const u32 window = qmc[current().slot].baseaddr;
    for (u32 i = 0; i < kShortCommandBytes; ++i) poke8(window + mca::kMailbox + i, bytes_of(command)[i]);
    out8(io + mca::kAttention, mca::kCommandPosted);

    const u8 control = in8(io + mca::kControl);
    out8(io + mca::kControl, control & ~mca::kClearOnRead);
    if (!wait_for_bit(io + mca::kFlags, mca::kStatusReady)) return kNoAnswer;
    peek8(window + mca::kStatusId);
    const u8 low = peek8(window + mca::kStatusLow);
    const u8 high = peek8(window + mca::kStatusHigh);

    out8(io + mca::kControl, control | mca::kClearOnRead);
    in8(io + mca::kFlags);
    out8(io + mca::kControl, control);
    out8(io + mca::kAttention, mca::kStatusTaken);
    return make_word(high, low);
}

// The bridge ---------------------------------------------------------------------------------------

void QELPWZ_qeli(bool on) {
    out8(pci_record().io_base + bridge::kInterruptMask, on ? bridge::kInterruptOn : bridge::kInterruptOff);
}

Status QELPWZ_IssueCommand(const MBXCMD& command) {
    const u16 base = pci_record().io_base;
    if (!wait_for_bit(base + bridge::kInbound, bridge::kMailboxFree)) return kNoAnswer;
    write_ports(base + bridge::kMailbox, command);
    out8(base + bridge::kInbound, doorbell::kCommandPosted);
    if (!answer_doorbell(base + bridge::kOutbound, doorbell::kStatusReady)) return kNoAnswer;
    const Status status = in16(base + bridge::kStatusWord);
    out8(base + bridge::kInbound, doorbell::kStatusTaken);
    return status;
}

// Any of them --------------------------------------------------------------------------------------

void processor_interrupts(bool on) { on ? unmask_interrupts() : mask_interrupts(); }

struct Attachment {
    Status (*issue_cmd)(const MBXCMD&);
    void (*qeli)(bool on);
    void (*interrupts_around_command)(bool on);
};

Attachment attachment() {
    switch (current().type) {
        case BusType::eisa: return {EISA_issue_cmd, EISA_qeli, processor_interrupts};
        case BusType::pci: return {PCI_issue_cmd, PCI_qeli, PCI_qeli};
        case BusType::micro_channel: return {MC_issue_cmd, MC_qeli, MC_qeli};
        case BusType::bridge: break;
    }
    return {QELPWZ_IssueCommand, QELPWZ_qeli, QELPWZ_qeli};
}

}  // namespace

Status xqcmd(const MBXCMD& command) {
    const Attachment bus = attachment();
    bus.interrupts_around_command(false);
    const Status status = bus.issue_cmd(command);
    bus.interrupts_around_command(true);
    return status;
}

Status qcmd(CommandCode opcode, u8 id, void* data, u8 b2, u8 b3) {
    return xqcmd(MBXCMD{.Opcode = opcode, .CmdId = id, .b2 = b2, .b3 = b3, .SystemAddr = get_phy_addr(data)});
}

void qeli_dis() { attachment().qeli(false); }
void qeli_en() { attachment().qeli(true); }

}  // namespace qellib
