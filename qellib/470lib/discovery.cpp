#include "qellib/470lib/discovery.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/memory.h"
#include "platform/pci_bios.h"
#include "platform/ports.h"
#include "protocol/registers.h"
#include "qellib/470lib/enquiry.h"
#include "qellib/470lib/issue.h"
#include "qellib/470lib/pci_info.h"
#include "qellib/470lib/table.h"

namespace qellib {
namespace {

using namespace platform;

bool table_full() { return curr_qel == kMaxControllers; }

// Puts a candidate into the next entry and talks to it. It stays there if `accept` has listed it.
bool examine(const CLTR& candidate, auto accept) {
    current() = candidate;
    qeli_dis();
    enquire_qel();
    const bool accepted = accept(current());
    qeli_en();
    if (accepted) ++curr_qel;
    return accepted;
}

bool identify(CLTR& entry) {
    if (!size_qel()) return false;
    entry.brd_hid = get_brd_hid();
    return true;
}

bool examine_slot(BusType type, u8 slot, const char* bus_name) {
    return examine({.type = type, .slot = slot}, [&](CLTR& entry) {
        if (!identify(entry)) return false;
        print("\nController #%d : %s slot %d - %d channel QEL470. Firmware version V%d.%02d", curr_qel,
              bus_name, slot, entry.channel, high_byte(entry.ver), low_byte(entry.ver));
        return true;
    });
}

// EISA ---------------------------------------------------------------------------------------------

void EISA_init_qel() {
    constexpr u8 kSlots = 16;
    for (u8 slot = 0; slot < kSlots && !table_full(); ++slot) {
        u16 port = eisa::slot_base(slot) + eisa::kBoardId;
        std::array<u8, eisa::kSignature.size()> signature;
        for (u8& byte : signature) byte = in8(port++);
        const u8 model = in8(port);
        if (signature == eisa::kSignature && eisa::is_our_model(model))
            qel[slot] = {.present = examine_slot(BusType::eisa, slot, "EISA"), .eid = model};
    }
}

// PCI ----------------------------------------------------------------------------------------------

bool PCI_verify_pci_bios() { return pci_bios_present() == pci::kBiosSignature; }

// Boards in recovery share a table with working ones, so the BIOS's index would not do for a slot.
void examine_pci_board(BusType type, u16 device_id, const QPC& addresses, bool (*accept)(CLTR&)) {
    Table<QPC>& records = pci_records(device_id);
    const auto slot = static_cast<u8>(std::ranges::count(records, true, &QPC::exist));
    records[slot] = addresses;
    records[slot].exist = examine({.type = type, .slot = slot, .device_id = device_id}, accept);
}

void print_version_and_build(const CLTR& entry) {
    print("Firmware version V%d.%02d-%c-%d", high_byte(entry.ver), low_byte(entry.ver), entry.firmware_type,
          entry.turn_id);
}

std::optional<QPC> PCI_find_qel(u16 index, u16 dev_id) {
    const auto bus = pci_find_device(pci::kTarlo, dev_id, index);
    if (!bus) return std::nullopt;
    const auto mem_base01 = pci_read16(*bus, pci::kBase0);
    const auto mem_base2 = pci_read8(*bus, pci::kBase0 + 2);
    const auto mem_base3 = pci_read8(*bus, pci::kBase0 + 3);
    const auto irq_line = pci_read8(*bus, pci::kInterruptLine);
    if (!mem_base01 || !mem_base2 || !mem_base3 || !irq_line) return std::nullopt;
    return QPC{
        .bus = *bus,
        .io_base = static_cast<u16>(*mem_base01 & pci::kIoBaseMask),
        .irq_line = *irq_line,
        .MemBase = u32{make_word(*mem_base3, *mem_base2)} << 16 | (*mem_base01 & pci::kMemoryBaseMask)};
}

bool PCI_process_qel(CLTR& entry) {
    if (in_recovery(entry)) {
        print("\nController #%d : PCI (Flash Memory Corrupted)", curr_qel);
        return true;
    }
    if (!identify(entry)) return false;
    print("\nController #%d : PCI - %d channel %s", curr_qel, entry.channel, board_name(entry.brd_hid));
    if (reports_build(entry)) {
        print_version_and_build(entry);
    } else {
        print("Firmware Version: %d.%02d\n", high_byte(entry.ver), low_byte(entry.ver));
    }
    return true;
}

void ScanForQel(u16 DeviceId) {
    for (u16 index = 0; index < kMaxControllers && !table_full(); ++index) {
        const auto addresses = PCI_find_qel(index, DeviceId);
        if (!addresses) return;
        examine_pci_board(BusType::pci, DeviceId, *addresses, PCI_process_qel);
    }
}

void PCI_init_qel() {
    using namespace pci;
    for (const u16 id : {kMemoryBoardInRecovery, kMemoryBoard, kIoBoard, kIoBoardOlder}) ScanForQel(id);
}

// The subsystem ids have told us what it is, so it is listed whatever it answers.
bool QELPWZ_IntializeCtlrFwInfo(CLTR& entry) {
    print("\nController #%d : PCI - %d Channel QEL2238P. ", curr_qel, entry.channel);
    print_version_and_build(entry);
    return true;
}

void QELPWZ_InitializeControllerInfo() {
    u16 bridges = 0;
    for (int attempt = 0; attempt < kMaxControllers && !table_full(); ++attempt) {
        const auto found = FindPciDevice(pci::kBridgeVendor, pci::kBridgeDevice, bridges);
        if (!found) continue;
        ++bridges;
        const QPC addresses{.bus = found->position(),
                            .io_base = static_cast<u16>(found->IoBaseAddr),
                            .MemBase = found->MemoryBaseAddr0};
        if (const auto id = controller_behind(*found))
            examine_pci_board(BusType::bridge, *id, addresses, QELPWZ_IntializeCtlrFwInfo);
    }
}

// Micro Channel ------------------------------------------------------------------------------------

// While it lives, the POS registers are those of one slot.
class SlotSetup {
public:
    explicit SlotSetup(u8 slot) { out8(mca::kSetupPort, mca::kSetupEnable + slot); }
    ~SlotSetup() { out8(mca::kSetupPort, 0); }
};

QMC read_adapter_id(u8 slot) {
    const SlotSetup setup{slot};
    const u8 low = in8(mca::kPosIdLow);
    switch (make_word(in8(mca::kPosIdHigh), low)) {
        case mca::kAdapterVariant1: return {.pres = true, .mcid = 1};
        case mca::kAdapterVariant0: return {.pres = true, .mcid = 0};
        case mca::kAdapterEitherVariant:
            return {.pres = true, .model = 1, .mcid = (in8(mca::kPosVariant) & mca::kVariantBit) != 0};
        default: return {};
    }
}

// False if the adapter's ROM does not show in its window.
bool locate_adapter(u8 slot, QMC& adapter) {
    const SlotSetup setup{slot};
    adapter.baseaddr = mca::memmap(in8(mca::kPosWindow));
    adapter.ioaddr = mca::iomap(in8(mca::kPosIoBase));
    return peek8(adapter.baseaddr) == mca::kRomSignature[0] ||
           peek8(adapter.baseaddr + 1) == mca::kRomSignature[1];
}

void MC_init_qel() {
    for (u8 slot = 0; slot < mca::kSlots && !table_full(); ++slot) {
        qmc[slot] = read_adapter_id(slot);
        if (qmc[slot].pres && locate_adapter(slot, qmc[slot]))
            examine_slot(BusType::micro_channel, slot, "MC");
    }
}

}  // namespace

int init_all_qel() {
    curr_qel = 0;
    EISA_init_qel();
    if (PCI_verify_pci_bios()) {
        PCI_init_qel();
        QELPWZ_InitializeControllerInfo();
    }
    MC_init_qel();
    return curr_qel;
}

}  // namespace qellib
