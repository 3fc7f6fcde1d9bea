/*
 * Finds the controllers on three kinds of bus and puts those that answer into cltr. Each bus
 * search recognises a board by its identification, builds a candidate with the matching transport,
 * and passes it to accept_if_it_answers. That step asks for version and identity, counts channels
 * and targets, and only then adds the entry. So a board that is present but silent never reaches
 * the table.
 */
#include "diag/access/discovery.h"

#include <algorithm>
#include <optional>

#include "diag/access/commands.h"
#include "diag/access/transports.h"
#include "platform/memory.h"
#include "platform/pci_bios.h"
#include "platform/ports.h"
#include "protocol/device.h"
#include "protocol/registers.h"

namespace diag {
namespace {

using namespace platform;

constexpr std::size_t kMaxControllers = 8;

// The EISA search does not ask this: it runs first, on an empty table, and looks at no more than
// eight slots.
bool table_full() { return cltr.size() == kMaxControllers; }

// Acceptance ---------------------------------------------------------------------------------------

template <typename Reply>
std::optional<Reply> enquire(const CLTR& c, CommandCode opcode, Parameters parameters = {}) {
    // One buffer for each reply type, reused by every call. The caller gets a copy, so a later
    // enquiry cannot change an earlier result.
    static Resident<Reply> reply;
    return qcmd(c, opcode, reply.get(), parameters) == kSuccess ? std::optional{*reply} : std::nullopt;
}

template <typename Reply>
bool read_version(CLTR& c, CommandCode opcode) {
    const auto reply = enquire<Reply>(c, opcode);
    if (reply) c.ver = reply->fw_ver;
    return reply.has_value();
}

bool read_identity(CLTR& c) {
    const auto reply = enquire<ENQUIRE2>(c, CMD_ENQUIRY2);
    if (!reply) return false;
    // Replaces the provisional identity that a PCI candidate gets from its table row.
    c.brd_hid = board_identity(reply->brd_hid);
    c.fw_major = reply->eid.major;
    c.fw_minor = reply->eid.minor;
    c.firmware_type = reply->eid.letter;
    c.turn_id = reply->eid.build;
    return true;
}

bool enquire_qel(CLTR& c) {
    // Newer boards must answer both enquiries. For them, the version is not needed to know that
    // the hardware enquiry exists.
    if (c.newer_generation()) return read_identity(c) && read_version<ENQUIRE3>(c, CMD_ENQUIRY3);
    if (!read_version<ENQUIRE>(c, CMD_ENQUIRY)) return false;
    // Depends on the version just read: below 2.60 the board is accepted without an identity,
    // while from 2.60 on it must give one and then answer the plain enquiry once more.
    return !c.has_hardware_enquiry() || (read_identity(c) && enquire<ENQUIRE>(c, CMD_ENQUIRY));
}

// Early firmware cannot tell its size, but it gives the state of every position that exists.
void size_qel(CLTR& c) {
    if (const auto reply = enquire<ENQUIRE2>(c, CMD_ENQUIRY2)) {
        // The limits hold even if the controller reports more than the program can handle.
        c.channel = std::min<u8>(reply->act_chns, kMaxChannels);
        c.target = std::min<u8>(reply->max_tgts, kMaxTargets);
        return;
    }
    while (c.channel < kMaxChannels && enquire<P_D_E>(c, CMD_DEVSTATE, {c.channel, 0})) ++c.channel;
    while (c.target < kOlderTargets && enquire<P_D_E>(c, CMD_DEVSTATE, {0, c.target})) ++c.target;
}

// Leaves the candidate's interrupt off.
void accept_if_it_answers(CLTR candidate) {
    // `candidate` is a copy, so what the enquiries fill in reaches the table but not the caller's
    // object.
    qeli_dis(candidate);
    if (!enquire_qel(candidate)) return;
    size_qel(candidate);
    cltr.push_back(candidate);
}

// EISA ---------------------------------------------------------------------------------------------

bool is_our_eisa_board(u16 base) {
    // The signature lies in consecutive ports, and the first byte that differs ends the test.
    for (u16 port = base + eisa::kBoardId; const u8 byte : eisa::kSignature)
        if (in8(port++) != byte) return false;
    return eisa::is_our_model(in8(base + eisa::kModel));
}

void EISA_init_qel() {
    constexpr u16 kSlots = 8;
    for (u16 slot = 0; slot < kSlots; ++slot) {
        const u16 base = eisa::slot_base(slot + 1);  // slot 0 is the system board
        if (!is_our_eisa_board(base)) continue;
        const CLTR candidate{.kind = CtrlKind::eisa, .methods = &kEisaMethods, .slot = slot, .io_base = base};
        accept_if_it_answers(candidate);
        // The enquiries left the interrupt off. The caller's object is enough to turn it on again,
        // as that takes only the methods and the port base.
        qeli_en(candidate);
    }
}

// PCI ----------------------------------------------------------------------------------------------

struct PciBoard {
    u16 vendor, device;
    CtrlKind kind;
    u8 model_code;  // until the board tells its own
    const CtrlMethods* methods;

    // Here the vendor is that of the bridge chip, so it does not yet prove whose board it is;
    // is_our_bridge looks at the subsystem ids for that.
    bool on_bridge() const { return vendor == pci::kBridgeVendor; }
};

constexpr PciBoard kPciBoards[] = {
    {pci::kTarlo, pci::kIoBoardOlder, CtrlKind::pci_io_older, 0x01, &kPciIoMethods},
    {pci::kTarlo, pci::kIoBoard, CtrlKind::pci_io, 0x02, &kPciIoMethods},
    {pci::kTarlo, pci::kMemoryBoard, CtrlKind::pci_memory, 0x10, &kPciMemoryMethods},
    {pci::kBridgeVendor, pci::kBridgeDevice, CtrlKind::pci_memory, 0x20, &kBridgeMethods},
};

bool is_our_bridge(u16 function) {
    // A read that fails gives an empty optional, which equals no value, so the bridge then counts
    // as foreign.
    return pci_read16(function, pci::kSubsystemVendor) == pci::kTarlo &&
           pci_read16(function, pci::kSubsystemId) == pci::kBridgeBoard;
}

std::optional<u32> read_base(u16 function, u8 offset) {
    // The register is read as two 16-bit halves: 0xFEDC above 0x1000 gives 0xFEDC1000. If either
    // half fails there is no result.
    const auto low = pci_read16(function, offset), high = pci_read16(function, offset + 2);
    return low && high ? std::optional{u32{*high} << 16 | *low} : std::nullopt;
}

// A board with ports in its first base register has its memory in the second.
std::optional<CLTR> PCI_find_qel(const PciBoard& board, u16 function, u16 index) {
    // Only the low half is masked. With a mask of 0xFFF0, for example, 0x0000E401 would become
    // 0x0000E400, and the high half always stays.
    const auto masked = [](u32 base, u16 mask) { return base & (0xFFFF0000 | mask); };
    const auto base0 = read_base(function, pci::kBase0), base1 = read_base(function, pci::kBase1);
    if (!base0 || !base1) return std::nullopt;
    const u32 first = masked(*base0, pci::kIoBaseMask);
    const u32 second = masked(*base1, board.on_bridge() ? pci::kMemoryBaseMask : pci::kIoBaseMask);
    // The test for ports uses the unmasked register, since the mask may remove the very bit it
    // looks at. The memory transports never use io_base, so its cut to 16 bits does not matter to
    // them.
    return CLTR{.kind = board.kind,
                .methods = board.methods,
                .slot = index,
                .io_base = static_cast<u16>(first),
                .mem_base = *base0 & pci::kBaseIsIo ? second : first,
                .brd_hid = pci_board_id(board.model_code)};
}

void PCI_init_qel() {
    if (pci_bios_present() != pci::kBiosSignature) return;
    for (const PciBoard& board : kPciBoards) {
        // The index counts boards with the same ids and starts again for each table row. The first
        // index without a board ends the row.
        for (u16 index = 0; index < kMaxControllers && !table_full(); ++index) {
            const auto function = pci_find_device(board.vendor, board.device, index);
            if (!function) break;
            // A foreign bridge uses up an index, but one of ours may follow it, so the search goes
            // on.
            if (board.on_bridge() && !is_our_bridge(*function)) continue;
            const auto candidate = PCI_find_qel(board, *function, index);
            if (!candidate) break;
            accept_if_it_answers(*candidate);
        }
    }
}

// Micro Channel ------------------------------------------------------------------------------------

// Reads the POS registers of the slot that is in setup.
std::optional<CLTR> MC_find_qel(u16 slot) {
    using namespace mca;
    // Read into a variable of its own because the order in which function arguments are evaluated
    // is not fixed; this way the low byte is always read first.
    const u8 id_low = in8(kPosIdLow);
    const u16 id = make_word(in8(kPosIdHigh), id_low);
    if (id != kAdapterVariant0 && id != kAdapterVariant1 && id != kAdapterEitherVariant) return std::nullopt;

    const u32 window = memmap(in8(kPosWindow));
    if (peek8(window) != kRomSignature[0] && peek8(window + 1) != kRomSignature[1]) return std::nullopt;
    return CLTR{.kind = CtrlKind::micro_channel,
                .methods = &kMicroChannelMethods,
                .slot = slot,
                .io_base = iomap(in8(kPosIoBase)),
                .mem_base = window};
}

void MC_init_qel() {
    for (u16 slot = 0; slot < mca::kSlots && !table_full(); ++slot) {
        // Puts one slot in setup, so that its POS registers are the ones read.
        out8(mca::kSetupPort, low_byte(mca::kSetupEnable + slot));
        const auto candidate = MC_find_qel(slot);
        // Ends setup whether or not a board was found, and before any command is sent to it.
        out8(mca::kSetupPort, 0);
        if (!candidate) continue;
        accept_if_it_answers(*candidate);
        qeli_en(*candidate);
    }
}

}  // namespace

std::size_t init_all_qel() {
    // The order of the searches fixes the indexes in cltr, so controller 0 is an EISA board if one
    // has answered. The table must be empty at the start, since the searches only append.
    EISA_init_qel();
    PCI_init_qel();
    MC_init_qel();
    return cltr.size();
}

}  // namespace diag
