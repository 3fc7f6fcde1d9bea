/*
 * Finds boards through the POS ports, which show one slot at a time, and notes each one's I/O
 * ports and memory window. Commands are then written into the window and announced at the
 * attention port. Reading the flags can clear them, so both ways of fetching a status first switch
 * that off, look, and finally put the control register back. locate_board has to fill a slot's
 * record before any other access to that slot.
 */
#include "config/access/micro_channel.h"

#include <optional>

#include "config/access/slots.h"
#include "config/access/watchdog.h"
#include "platform/ports.h"
#include "protocol/registers.h"

namespace config {
namespace {

using platform::in8;
using platform::out8;
using platform::peek8;

struct QMC {
    u16 io;
    u32 window;  // linear
};
// Indexed by slot, not by table index.
std::array<QMC, mca::kSlots> qmc;

const QMC& board() { return qmc[current().slot]; }

// While it lives, the POS ports show one slot.
struct [[nodiscard]] Setup {
    // The destructor ends the setup mode on every way out, including the early returns. Two of
    // these must not overlap, since the first to end would switch it off for both.
    explicit Setup(u8 slot) { out8(mca::kSetupPort, mca::kSetupEnable + slot); }
    ~Setup() { out8(mca::kSetupPort, 0); }
};

std::optional<u8> adapter_variant(u8 slot) {
    const Setup setup{slot};
    const u8 low = in8(mca::kPosIdLow);
    switch (make_word(in8(mca::kPosIdHigh), low)) {
        case mca::kAdapterVariant1: return 1;
        case mca::kAdapterVariant0: return 0;
        // This id is shared by both variants, so a bit in another POS register decides.
        case mca::kAdapterEitherVariant: return in8(mca::kPosVariant) & mca::kVariantBit ? 1 : 0;
        default: return std::nullopt;
    }
}

bool locate_board(u8 slot) {
    const Setup setup{slot};
    const u32 window = mca::memmap(in8(mca::kPosWindow));
    // Stored before the signature is looked at, so a rejected slot has a record too.
    qmc[slot] = {mca::iomap(in8(mca::kPosIoBase)), window};
    return peek8(window) == mca::kRomSignature[0] || peek8(window + 1) == mca::kRomSignature[1];
}

void post(std::span<const u8> command) {
    u32 address = board().window + mca::kMailbox;
    // A zero in the first mailbox byte means that the mailbox is free.
    wait_under_watchdog([&] { return peek8(address) == 0; });
    for (const u8 byte : command) platform::poke8(address++, byte);
    // Comes after the last byte, or the board could pick up half a command.
    out8(board().io + mca::kAttention, mca::kCommandPosted);
}

// So that looking at the flags does not clear them. Returns the control register as it was.
u8 hold_flags() {
    const u8 control = in8(board().io + mca::kControl);
    out8(board().io + mca::kControl, control & ~mca::kClearOnRead);
    return control;
}

bool status_ready() { return in8(board().io + mca::kFlags) & mca::kStatusReady; }

std::pair<u8, Status> read_status() {
    const u32 window = board().window;
    const u8 id = peek8(window + mca::kStatusId), low = peek8(window + mca::kStatusLow),
             high = peek8(window + mca::kStatusHigh);
    return {id, make_word(high, low)};
}

// Expects the value hold_flags returned. Clearing on read is switched on for a single read of the
// flags, done for that effect alone, and then the register gets its earlier value. The status must
// have been read before, as the last write gives it up.
void release_status(u8 control) {
    const u16 io = board().io;
    out8(io + mca::kControl, control | mca::kClearOnRead);
    in8(io + mca::kFlags);
    out8(io + mca::kControl, control);
    out8(io + mca::kAttention, mca::kStatusTaken);
}

// No command that is waited for uses the last byte.
Status MC_issue_cmd(const MBXCMD& command) {
    // Sends 12 of the 13 bytes; the last mailbox byte keeps its old value.
    post(bytes_of(command).first<sizeof command - 1>());
    // Has to come before the first look at the flags, which could otherwise clear the ready bit.
    const u8 control = hold_flags();
    wait_under_watchdog(status_ready);
    const Status status = read_status().second;
    release_status(control);
    return status;
}

}  // namespace

int MC_init_qel(int count, Admit admit) {
    for (u8 slot = 0; slot < mca::kSlots && count < kMaxControllers; ++slot) {
        const auto variant = adapter_variant(slot);
        if (!variant || !locate_board(slot)) continue;
        cltr[count] = {.model = *variant, .slot = slot, .bus = Bus::micro_channel};
        // No quiet read is needed, because the model is already known from the variant.
        count += admit(count, nullptr);
    }
    return count;
}

Status MC_qcmd(const Request& request) { return MC_issue_cmd(request.command()); }

// All thirteen bytes: in a 32-bit read or write the last one names the system drive.
void MC_post_cmd(int slot) { post(bytes_of(cmd_slots[slot].command)); }

void MC_read_sts() {
    const u8 control = hold_flags();
    if (!status_ready()) {
        // Without this, clearing on read would stay off after a poll that found nothing.
        out8(board().io + mca::kControl, control);
        return cmd_watchdog();
    }
    const auto [id, status] = read_status();
    file_status(id, status);
    release_status(control);
}

// Changes one bit and keeps the rest. It uses the slot given, as the controller need not be the
// current one.
void MC_qeli_dis(u8 slot) {
    const u16 control = qmc[slot].io + mca::kControl;
    out8(control, in8(control) & ~mca::kInterruptEnable);
}

void MC_qeli_en(u8 slot) {
    const u16 control = qmc[slot].io + mca::kControl;
    out8(control, in8(control) | mca::kInterruptEnable);
}

}  // namespace config
