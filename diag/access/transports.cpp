/*
 * Carries commands to the controllers and brings back their status, one pair of functions for each
 * way a board is reached. Each issue function fills the mailbox, rings a doorbell, polls until a
 * status is ready, reads it and reports it taken, all without interrupts. The pairs are gathered
 * in the CtrlMethods tables at the end, through which the rest of the program calls them. The
 * memory-mapped functions share one staging buffer, so the order in which they use it matters.
 */
#include "diag/access/transports.h"

#include <algorithm>

#include "diag/access/watchdog.h"
#include "platform/memory.h"
#include "platform/ports.h"
#include "protocol/registers.h"
#include "qellib/qelpg.h"

namespace diag {
namespace {

using namespace platform;
using qelpg::MoveMemory2HighMemArea;

// EISA and PCI with I/O ports ----------------------------------------------------------------------

// The identifier and the two bytes of the status are in consecutive ports.
struct PortLayout {
    // Offsets from the board's port base, so that EISA and PCI can share the function below.
    u16 mailbox, inbound, outbound, status_id;
};

Status issue_through_ports(u16 base, const PortLayout& ports, const MBXCMD& command) {
    // The mailbox may be written only once the controller has emptied it of the previous command.
    wait_until([&] { return !(in8(base + ports.inbound) & doorbell::kMailboxBusy); });
    for (u16 port = base + ports.mailbox; const u8 byte : bytes_of(command)) out8(port++, byte);
    out8(base + ports.inbound, doorbell::kCommandPosted);

    wait_until([&] { return in8(base + ports.outbound) & doorbell::kStatusReady; });
    out8(base + ports.outbound, doorbell::kStatusReady);
    std::array<u8, 3> block;
    // Read before kStatusTaken is sent, which lets the controller reuse these ports. Byte 0 is the
    // identifier, then the low and the high byte: 0x02 and 0x01 make the status 0x0102.
    for (u16 port = base + ports.status_id; u8 & byte : block) byte = in8(port++);
    out8(base + ports.inbound, doorbell::kStatusTaken);
    return make_word(block[2], block[1]);
}

void EISA_switch_interrupt(const CLTR& c, bool on) {
    out8(c.io_base + eisa::kInterruptEnable, on);
    out8(c.io_base + eisa::kDoorbellEnable, on);
}

Status EISA_issue_cmd(const CLTR& c, const MBXCMD& command) {
    using namespace eisa;
    return issue_through_ports(c.io_base, {kMailbox, kInbound, kOutbound, kStatusId}, command);
}

void PCI_switch_interrupt_io(const CLTR& c, bool on) { out8(c.io_base + pci_io::kInterruptEnable, on); }

Status PCI_issue_cmd_io(const CLTR& c, const MBXCMD& command) {
    using namespace pci_io;
    // A status still standing here would end the wait for the new command at once and be taken for
    // its result.
    if (in8(c.io_base + kOutbound) & doorbell::kStatusReady) {  // left from before
        out8(c.io_base + kOutbound, doorbell::kStatusReady);
        out8(c.io_base + kInbound, doorbell::kStatusTaken);
    }
    return issue_through_ports(c.io_base, {kMailbox, kInbound, kOutbound, kStatusId}, command);
}

// Micro Channel ------------------------------------------------------------------------------------

void MC_switch_interrupt(const CLTR& c, bool on) {
    // The register also holds other control bits, so it is read and only the interrupt bit is
    // changed.
    const u8 control = in8(c.io_base + mca::kControl);
    out8(c.io_base + mca::kControl, on ? control | mca::kInterruptEnable : control & ~mca::kInterruptEnable);
}

Status MC_issue_cmd(const CLTR& c, const MBXCMD& command) {
    using namespace mca;
    // Only the bytes before b12 go into the shared window.
    for (u32 address = c.mem_base + kMailbox; const u8 byte : bytes_of(command).first(offsetof(MBXCMD, b12)))
        poke8(address++, byte);
    out8(c.io_base + kAttention, kCommandPosted);

    const u8 control = in8(c.io_base + kControl);
    // While polling, reading the flags must not clear them, or the ready bit could be lost.
    out8(c.io_base + kControl, control & ~kClearOnRead);
    wait_until([&] { return in8(c.io_base + kFlags) & kStatusReady; });
    const u8 low = peek8(c.mem_base + kStatusLow), high = peek8(c.mem_base + kStatusHigh);

    // Now a single read is meant to clear the flags: the mode is switched on, the value read is
    // dropped, and the control register gets back what it held at the start.
    out8(c.io_base + kControl, control | kClearOnRead);
    in8(c.io_base + kFlags);
    out8(c.io_base + kControl, control);
    out8(c.io_base + kAttention, kStatusTaken);
    return make_word(high, low);
}

// PCI with registers in memory ---------------------------------------------------------------------

struct MemoryLayout {
    // Offsets from mem_base. The layouts are template arguments, so both boards share the code
    // below and each gets functions that fit the plain pointers in CtrlMethods.
    u32 mailbox, inbound, outbound, status, mask;
    u8 interrupt_on, interrupt_off;
    u8 mailbox_free;  // what the inbound doorbell's busy bit reads then
};

constexpr MemoryLayout kMemoryBoard{
    pci_memory::kMailbox,       pci_memory::kInbound,     pci_memory::kOutbound,     pci_memory::kStatusDword,
    pci_memory::kInterruptMask, pci_memory::kInterruptOn, pci_memory::kInterruptOff, 0};
constexpr MemoryLayout kBridge{bridge::kMailbox,      bridge::kInbound,       bridge::kOutbound,
                               bridge::kStatusDword,  bridge::kInterruptMask, bridge::kInterruptOn,
                               bridge::kInterruptOff, bridge::kMailboxFree};

// Whatever goes to or comes from a register passes through here. Under a memory manager whole words
// are moved, so it is longer than the command.
Resident<std::array<u8, 16>> staging;

u8 read_register(u32 address) {
    // Each register access overwrites the staging buffer, so nothing may be kept in it across a
    // call.
    MoveMemory2HighMemArea(address, staging.address(), 1);
    return staging->front();
}

void write_register(u32 address, u8 value) {
    staging->front() = value;
    MoveMemory2HighMemArea(staging.address(), address, 1);
}

template <const MemoryLayout& layout>
void PCI_switch_interrupt_mem(const CLTR& c, bool on) {
    write_register(c.mem_base + layout.mask, on ? layout.interrupt_on : layout.interrupt_off);
}

template <const MemoryLayout& layout>
Status PCI_issue_cmd_mem(const CLTR& c, const MBXCMD& command) {
    const u32 inbound = c.mem_base + layout.inbound, outbound = c.mem_base + layout.outbound;
    const auto status_ready = [&] { return read_register(outbound) & doorbell::kStatusReady; };

    // Acknowledges a leftover status and looks again, until the ready bit stays off.
    wait_until([&] {  // no status is left from before
        if (!status_ready()) return true;
        write_register(outbound, doorbell::kStatusReady);
        write_register(inbound, doorbell::kStatusTaken);
        return false;
    });
    // The two boards signal a free mailbox differently, so the masked bit is compared with the
    // layout's value instead of being tested for zero.
    wait_until([&] { return (read_register(inbound) & doorbell::kMailboxBusy) == layout.mailbox_free; });
    // Only now, after the last poll, can the command go into the staging buffer; a register read
    // in between would overwrite its first byte.
    std::ranges::copy(bytes_of(command), staging->begin());
    MoveMemory2HighMemArea(staging.address(), c.mem_base + layout.mailbox, sizeof command);
    write_register(inbound, doorbell::kCommandPosted);

    wait_until(status_ready);
    write_register(outbound, doorbell::kStatusReady);
    MoveMemory2HighMemArea(c.mem_base + layout.status, staging.address(), sizeof(u32));
    // The status is the upper half of the dword: 0x01020000 arrives as the bytes 00 00 02 01 and
    // gives 0x0102. It is taken out before the next register write uses the buffer again.
    const Status status = make_word((*staging)[3], (*staging)[2]);
    write_register(inbound, doorbell::kStatusTaken);
    return status;
}

}  // namespace

// Controllers keep pointers to these tables, and reset_qel tells the kind of board by the address,
// so a copy of a table would not be recognised.
const CtrlMethods kEisaMethods{EISA_switch_interrupt, EISA_issue_cmd};
const CtrlMethods kMicroChannelMethods{MC_switch_interrupt, MC_issue_cmd};
const CtrlMethods kPciIoMethods{PCI_switch_interrupt_io, PCI_issue_cmd_io};
const CtrlMethods kPciMemoryMethods{PCI_switch_interrupt_mem<kMemoryBoard>, PCI_issue_cmd_mem<kMemoryBoard>};
const CtrlMethods kBridgeMethods{PCI_switch_interrupt_mem<kBridge>, PCI_issue_cmd_mem<kBridge>};

void reset_qel(const CLTR& c) {
    constexpr u32 kResetLimitS = 60, kFirmwareStartMs = 60'000;
    // Both kinds of PCI board with I/O ports share this table and are reset; for all others the
    // call does nothing.
    if (c.methods != &kPciIoMethods) return;
    out8(c.io_base + pci_io::kInbound, pci_io::kReset);
    wait_until([&] { return !(in8(c.io_base + pci_io::kInbound) & pci_io::kReset); }, kResetLimitS);
    // A fixed minute for the firmware to start, on top of the wait of up to 60 seconds for the
    // reset bit, so a call can take about two minutes.
    delay_ms(kFirmwareStartMs);
    // Comes last, so that the interrupt is off whatever state the restart has left it in.
    PCI_switch_interrupt_io(c, false);
}

}  // namespace diag
