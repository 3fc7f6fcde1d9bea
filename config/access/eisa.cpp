/*
 * Finds boards by the signature in their slot's ports and drives them through a port mailbox. The
 * scan fills in slot and bus before it calls admit, since the calls that follow work out their
 * port addresses from the slot. Commands go to the current controller, the interrupt switches to a
 * given slot.
 */
#include "config/access/eisa.h"

#include "config/access/port_mailbox.h"
#include "config/access/slots.h"
#include "platform/ports.h"
#include "protocol/registers.h"

namespace config {
namespace {

using platform::in8;
using platform::out8;

constexpr int kSlotIndexes = 16;

// Index 0 is slot 1; the last one wraps round to slot 0, the system board.
u16 port(u8 slot, u16 offset) { return eisa::slot_base(slot + 1) + offset; }

PortMailbox ports() {
    const u8 slot = current().slot;
    return {port(slot, eisa::kMailbox), port(slot, eisa::kInbound), port(slot, eisa::kOutbound),
            port(slot, eisa::kStatusId)};
}

// The signature bytes lie at consecutive ports. After the loop id_port points just past them, at
// the byte that tells the model.
bool holds_our_board(u8 slot) {
    u16 id_port = port(slot, eisa::kBoardId);
    for (const u8 expected : eisa::kSignature)
        if (in8(id_port++) != expected) return false;
    return eisa::is_our_model(in8(id_port));
}

void switch_interrupt(u8 slot, bool on) {
    out8(port(slot, eisa::kInterruptEnable), on);
    out8(port(slot, eisa::kDoorbellEnable), on);
}

Status EISA_issue_cmd(const MBXCMD& command) { return ports().issue(command); }

// Run by admit while the interrupt is off. enquire_qel sets the model for PCI boards alone, so it
// is read here.
void read_model(CLTR& candidate) { candidate.model = in8(port(candidate.slot, eisa::kModel)); }

}  // namespace

int EISA_init_qel(int count, Admit admit) {
    for (u8 slot = 0; slot < kSlotIndexes && count < kMaxControllers; ++slot) {
        if (!holds_our_board(slot)) continue;
        cltr[count] = {.slot = slot, .bus = Bus::eisa};
        // Adds 1 or 0; a rejected candidate's index is used again.
        count += admit(count, read_model);
    }
    return count;
}

Status EISA_qcmd(const Request& request) { return EISA_issue_cmd(request.command()); }
void EISA_post_cmd(int slot) { ports().post(cmd_slots[slot].command); }
void EISA_read_sts() { ports().poll(); }
void EISA_qeli_dis(u8 slot) { switch_interrupt(slot, false); }
void EISA_qeli_en(u8 slot) { switch_interrupt(slot, true); }

}  // namespace config
