/*
 * Searches the PCI bus for known boards and keeps a record of each candidate's addresses. The
 * table entry's slot is the index of that record, and later calls use it to find the board again.
 * The record's device id then decides whether a call goes through the memory mailbox or the I/O
 * ports.
 */
#include "config/access/pci.h"

#include <optional>

#include "config/access/memory_mailbox.h"
#include "config/access/port_mailbox.h"
#include "platform/console.h"
#include "platform/pci_bios.h"
#include "platform/ports.h"
#include "protocol/registers.h"

namespace config {
namespace {

using platform::pci_read16;
using platform::pci_read8;

// Both addresses are filled in for every board, though just one of them is used, as memory_mapped
// tells.
struct QPC {
    u16 function;  // bus, device and function number
    u16 io_base;
    u8 irq_line;
    u32 memory_base;
    u16 device_id;

    bool memory_mapped() const { return device_id == pci::kMemoryBoard || device_id == pci::kBridgeDevice; }
    MemoryMailbox memory() const { return {memory_base, device_id == pci::kBridgeDevice}; }

    PortMailbox ports() const {
        const auto port = [&](u16 offset) { return static_cast<u16>(io_base + offset); };
        return {port(pci_io::kMailbox), port(pci_io::kInbound), port(pci_io::kOutbound),
                port(pci_io::kStatusId)};
    }
};

// A candidate keeps its record even if it is rejected.
std::array<QPC, kMaxControllers> qpc;

const QPC& board() { return qpc[current().slot]; }

struct PciId {
    u16 vendor, device;
};
// Controllers are numbered in this order within the bus, so moving a line renumbers them.
constexpr PciId kSearchOrder[] = {{pci::kTarlo, pci::kIoBoardOlder},
                                  {pci::kTarlo, pci::kIoBoard},
                                  {pci::kTarlo, pci::kMemoryBoard},
                                  {pci::kBridgeVendor, pci::kBridgeDevice}};
constexpr u16 kBoardsPerId = 8;

bool PCI_verify_pci_bios() { return platform::pci_bios_present() == pci::kBiosSignature; }

// No value for another maker's bridge, or for a function that cannot be read.
std::optional<QPC> PCI_find_qel(u16 function, u16 device_id) {
    // The bridge chip carries its own maker's id, so the board is recognised by the subsystem ids.
    const bool on_bridge = device_id == pci::kBridgeDevice;
    if (on_bridge) {
        const auto vendor = pci_read16(function, pci::kSubsystemVendor),
                   board = pci_read16(function, pci::kSubsystemId);
        // An empty optional differs from any number, so a failed read is rejected here as well.
        if (vendor != pci::kTarlo || board != pci::kBridgeBoard) return std::nullopt;
    }

    // Each field of the record is read for itself: the ports and the memory window from the same base
    // register, its upper word a byte at a time.
    const auto io_base = pci_read16(function, pci::kBase0);
    const auto irq_line = pci_read8(function, pci::kInterruptLine);
    const auto memory_low = pci_read16(function, pci::kBase0);
    const auto memory_bits_16 = pci_read8(function, pci::kBase0 + 2),
               memory_bits_24 = pci_read8(function, pci::kBase0 + 3);
    if (!io_base || !irq_line || !memory_low || !memory_bits_16 || !memory_bits_24) return std::nullopt;
    // The widening comes before the shifts, as a byte would otherwise be shifted as a signed int.
    // Upper bytes 0xFE and 0x10 with a masked low word of 0xA000 give 0xFE10A000.
    const u32 memory_base = u32{*memory_bits_24} << 24 | u32{*memory_bits_16} << 16 |
                            (*memory_low & (on_bridge ? pci::kIoBaseMask : pci::kMemoryBaseMask));
    return QPC{function, static_cast<u16>(*io_base & pci::kIoBaseMask), *irq_line, memory_base, device_id};
}

void switch_interrupt(const QPC& record, bool on) {
    if (record.memory_mapped()) return record.memory().switch_interrupt(on);
    platform::out8(record.io_base + pci_io::kInterruptEnable, on);
}

Status PCI_issue_cmd_io(const MBXCMD& command) {
    // A status left over from before would otherwise be taken for the answer to this command.
    board().ports().drop_stale_status();
    return board().ports().issue(command);
}

}  // namespace

int PCI_init_qel(int count, Admit admit) {
    if (!PCI_verify_pci_bios()) return count;
    u8 records = 0;
    for (const auto [vendor, device] : kSearchOrder) {
        // Records and controllers are limited separately, because a rejected board uses up a
        // record but no table entry. If the first board is rejected, the second gets record 1 and
        // still the first free entry.
        for (u16 index = 0; index < kBoardsPerId && count < kMaxControllers && records < qpc.size();
             ++index) {
            const auto function = platform::pci_find_device(vendor, device, index);
            // No further board with this id, so the search goes on with the next id.
            if (!function) break;
            const auto record = PCI_find_qel(*function, device);
            // A foreign bridge does not end the search: one of ours may follow under the same id.
            if (!record) continue;
            qpc[records] = *record;
            // The increment comes after the value is taken, so slot names the record just written.
            // It must be set before admit, whose first step already looks the board up by it.
            cltr[count] = {.slot = records++, .bus = Bus::pci};
            count += admit(count, nullptr);
        }
    }
    platform::print("PCI controller scan done, quiting...");
    return count;
}

Status PCI_qcmd(const Request& request) {
    MBXCMD command = request.command();
    if (request.opcode == CMD_BADDATA)  // takes its last parameter in the top byte of the address
        command.SystemAddr = (command.SystemAddr & 0x00FFFFFF) | u32{std::exchange(command.b7, 0)} << 24;
    // With address 0x00012345 and b7 of 2, the board gets address 0x02012345 and a b7 of 0.
    return board().memory_mapped() ? board().memory().issue(command) : PCI_issue_cmd_io(command);
}

void PCI_post_cmd(int slot) {
    // The memory mailbox takes the whole slot, since on one layout the id and status fields are
    // written along with the command.
    board().memory_mapped() ? board().memory().post(cmd_slots[slot])
                            : board().ports().post(cmd_slots[slot].command);
}

void PCI_read_sts() { board().memory_mapped() ? board().memory().poll() : board().ports().poll(); }
// Works on the record directly, so the controller need not be the current one.
void PCI_qeli_dis(u8 slot) { switch_interrupt(qpc[slot], false); }
void PCI_qeli_en(u8 slot) { switch_interrupt(qpc[slot], true); }

}  // namespace config
