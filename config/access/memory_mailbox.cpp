/*
 * Runs the mailbox handshake with boards whose registers are reached by copying blocks of high
 * memory. A command is copied into the mailbox once it is free, and a doorbell announces it;
 * another doorbell tells when a status is ready, and the host clears that, reads the status and
 * releases it. Two layouts hold what differs between the boards. All accesses share two static
 * buffers, so one must finish before the next begins.
 */
#include "config/access/memory_mailbox.h"

#include "config/access/watchdog.h"
#include "platform/memory.h"
#include "protocol/registers.h"
#include "qellib/qelpg.h"

namespace config {
namespace {

// The register fields are offsets from the board's base address.
struct Layout {
    u32 register_width, mailbox_length;  // bytes
    u32 mailbox, inbound, outbound, status, interrupt_mask;
    u8 free;     // what the busy bit of the inbound doorbell reads when the mailbox is free
    u8 id_byte;  // of the status dword
    u8 interrupt_off, interrupt_on;
    // A poll may find other commands outstanding, whose statuses queue behind this one: on the bridge
    // it reads the status before it clears the ready bit.
    bool poll_reads_before_clearing;
};

// The mailbox takes 16 bytes here: the 13 of the command, then the returned id and the 2 of the
// status. The bridge board's copy ends after the command.
constexpr Layout kMemoryBoard{4,
                              16,
                              pci_memory::kMailbox,
                              pci_memory::kInbound,
                              pci_memory::kOutbound,
                              pci_memory::kStatusDword,
                              pci_memory::kInterruptMask,
                              0,
                              0,
                              pci_memory::kInterruptOff,
                              pci_memory::kInterruptOn,
                              false};
constexpr Layout kBridgeBoard{1,
                              sizeof(MBXCMD),
                              bridge::kMailbox,
                              bridge::kInbound,
                              bridge::kOutbound,
                              bridge::kStatusDword,
                              bridge::kInterruptMask,
                              bridge::kMailboxFree,
                              1,
                              bridge::kInterruptOff,
                              bridge::kInterruptOn,
                              true};

const Layout& layout(const MemoryMailbox& board) { return board.on_bridge ? kBridgeBoard : kMemoryBoard; }

// Every access is a copy between a register and one of these.
struct Frame {
    MBXCMD command;
    u8 returned_id;
    le16 status;
};
platform::Resident<Frame> frame;
platform::Resident<std::array<u8, 4>> dword;

// The library takes the source first, the functions here the destination.
void PCI_move_mem(u32 destination, u32 source, u32 count) {
    qelpg::earlier::MoveMemory2HighMemArea(source, destination, count);
}

// Copies the register at its full width but returns just the lowest byte, where the bits tested
// here lie.
u8 PCI_read_reg(const MemoryMailbox& board, u32 offset) {
    PCI_move_mem(dword.address(), board.base + offset, layout(board).register_width);
    return dword->front();
}

// The other three bytes become zero, so a 4-byte register is written whole: value 1 goes out as 01
// 00 00 00.
void PCI_write_reg(const MemoryMailbox& board, u32 offset, u8 value) {
    *dword = {value};
    PCI_move_mem(board.base + offset, dword.address(), layout(board).register_width);
}

void PCI_write_mbxs(const MemoryMailbox& board, const CMD_SLOT& slot) {
    *frame = {slot.command, slot.returned_id, slot.status};
    PCI_move_mem(board.base + layout(board).mailbox, frame.address(), layout(board).mailbox_length);
}

// The status is in the upper half, low byte first. Bytes 05 00 02 01 give status 0x0102, with id 5
// on a memory board, which has it in byte 0; the bridge has it in byte 1.
std::pair<u8, Status> PCI_read_sts_dword(const MemoryMailbox& board) {
    PCI_move_mem(dword.address(), board.base + layout(board).status, sizeof *dword);
    const auto& bytes = *dword;
    return {bytes[layout(board).id_byte], make_word(bytes[3], bytes[2])};
}

bool status_ready(const MemoryMailbox& board) {
    return PCI_read_reg(board, layout(board).outbound) & doorbell::kStatusReady;
}

// The ready bit is cleared by writing it, not by writing zero.
void clear_status_ready(const MemoryMailbox& board) {
    PCI_write_reg(board, layout(board).outbound, doorbell::kStatusReady);
}

void release_status(const MemoryMailbox& board) {
    PCI_write_reg(board, layout(board).inbound, doorbell::kStatusTaken);
}

}  // namespace

void MemoryMailbox::post(const CMD_SLOT& slot) const {
    const Layout& registers = layout(*this);
    // The boards differ in how the busy bit reads when the mailbox is free, hence the comparison
    // with registers.free.
    wait_under_watchdog(
        [&] { return (PCI_read_reg(*this, registers.inbound) & doorbell::kMailboxBusy) == registers.free; });
    PCI_write_mbxs(*this, slot);
    // Rung last, since the board may fetch the command as soon as the doorbell is written.
    PCI_write_reg(*this, registers.inbound, doorbell::kCommandPosted);
}

// Takes the next status to arrive as its own and ignores the id, so no queued command may be
// outstanding.
Status MemoryMailbox::issue(const MBXCMD& command) const {
    post({command});
    wait_under_watchdog([&] { return status_ready(*this); });
    clear_status_ready(*this);
    const Status status = PCI_read_sts_dword(*this).second;
    release_status(*this);
    return status;
}

void MemoryMailbox::poll() const {
    // Without a status it returns at once after the watchdog check; callers repeat the poll.
    if (!status_ready(*this)) return cmd_watchdog();
    const bool read_first = layout(*this).poll_reads_before_clearing;
    if (!read_first) clear_status_ready(*this);
    const auto [id, status] = PCI_read_sts_dword(*this);
    if (read_first) clear_status_ready(*this);
    file_status(id, status);
    // Comes after the status has been read, because it tells the board that the host is done with
    // it.
    release_status(*this);
}

void MemoryMailbox::switch_interrupt(bool on) const {
    const Layout& registers = layout(*this);
    PCI_write_reg(*this, registers.interrupt_mask, on ? registers.interrupt_on : registers.interrupt_off);
}

}  // namespace config
