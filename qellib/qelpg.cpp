#include "qellib/qelpg.h"

#include <array>

#include "platform/bios.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "platform/ports.h"
#include "platform/process.h"
#include "platform/processor.h"

namespace qelpg {
namespace {

using namespace platform;

enum class Revision { earlier, later };

using Descriptor = std::array<u8, 8>;

constexpr Descriptor make_descriptor(u32 base, u32 limit, u8 access, u8 flags) {
    const auto byte = [](u32 value, int n) { return static_cast<u8>(value >> 8 * n); };
    return {byte(limit, 0),
            byte(limit, 1),
            byte(base, 0),
            byte(base, 1),
            byte(base, 2),
            access,
            static_cast<u8>(flags << 4 | byte(limit, 2)),
            byte(base, 3)};
}

// Read/write data from address 0, 0xFFFFF pages of 4 KB long.
constexpr Descriptor kFlatData = make_descriptor(0, 0xFFFFF, 0x92, 0xC);
constexpr u16 kFlatSelector = 0x10;

struct BlockMove {
    std::array<Descriptor, 6> table;
    std::array<u8, 4> bounce;
};

struct WorkArea {
    std::array<Descriptor, 3> flat_table;
    BlockMove move;
};
Resident<WorkArea> work;

// Real mode ----------------------------------------------------------------------------------------

// A segment register keeps the limit that it was given in protected mode, so after this FS reaches 4 GB.
void enter_flat_real_mode(u32 cr0) {
    work->flat_table = {Descriptor{}, Descriptor{}, kFlatData};
    const DescriptorTableRegister callers = store_gdt();
    load_gdt({sizeof work->flat_table - 1, get_phy_addr(&work->flat_table)});
    write_cr0(cr0 | kCr0ProtectionEnable);
    load_fs(kFlatSelector);
    write_cr0(cr0);
    load_fs(0);
    load_gdt(callers);
}

// While it lives, FS accesses go to the bus and not to the cache.
class Uncached {
public:
    Uncached(Revision revision, u32 cr0) : cr0_{cr0} {
        constexpr unsigned kSettleCalls = 512;
        serialize();
        load_fs(0);
        write_cr0(cr0 | kCr0CacheDisable);
        if (revision == Revision::earlier) {
            write_back_caches();  // interrupts are masked already, for the whole copy
        } else {
            spin(kSettleCalls);
        }
    }
    ~Uncached() {
        serialize();
        write_cr0(cr0_);
    }

private:
    u32 cr0_;
};

constexpr u16 kKeyboardData = 0x60;
constexpr u16 kKeyboardCommand = 0x64;

void wait_for_keyboard_controller() {
    constexpr u8 kInputFull = 0x02;
    constexpr u32 kMaxReads = 65536;
    for (u32 reads = 0; reads < kMaxReads; ++reads)
        if (!(in8(kKeyboardCommand) & kInputFull)) return;
}

void tell_keyboard_controller(u16 port, u8 value) {
    out8(port, value);
    wait_for_keyboard_controller();
}

void switch_a20(bool on) {
    constexpr u8 kWriteOutputPort = 0xD1, kA20On = 0xDF, kA20Off = 0xDD, kPulseNothing = 0xFF;
    wait_for_keyboard_controller();
    tell_keyboard_controller(kKeyboardCommand, kWriteOutputPort);
    tell_keyboard_controller(kKeyboardData, on ? kA20On : kA20Off);
    tell_keyboard_controller(kKeyboardCommand, kPulseNothing);  // once this is taken, the gate has switched
}

// With A20 off, 1 MB is address 0 again. Equal words may be chance, so one of them is changed to see.
bool a20_is_on(u32 cr0) {
    constexpr u32 kOneMegabyte = 0x100000;
    const Uncached uncached{Revision::later, cr0};
    write_back_caches();
    const u32 vector = read_fs(0, 2);
    if (vector != read_fs(kOneMegabyte, 2)) return true;
    const u32 inverted = vector ^ 0xFFFF;
    write_fs(0, 2, inverted);
    const bool on = read_fs(kOneMegabyte, 2) != inverted;
    write_fs(0, 2, vector);
    return on;
}

// Virtual-8086 mode --------------------------------------------------------------------------------

void bios_move(u32 source, u32 destination, unsigned bytes) {
    constexpr u8 kAccessedData = 0x93;
    work->move.table = {};
    work->move.table[2] = make_descriptor(source, bytes, kAccessedData, 0);
    work->move.table[3] = make_descriptor(destination, bytes, kAccessedData, 0);
    if (block_move(get_phy_addr(&work->move.table), bytes / 2)) return;
    print("\r\n\aQEL470: system BIOS Fatal Error - INT 15H function 87H (Copy extended memory) failed.");
    // Without a key to go on with, every further access would fail and wait in the same way.
    if (!read_unechoed_key()) halt(Outcome::failed);
}

// The BIOS moves whole words, so a byte travels in the word around it. A written byte's neighbour
// becomes 0, which no doorbell or mask register minds; writing back what it reads would ring bells.
struct WordAccess {
    u32 address;
    unsigned bytes, lane;
};

WordAccess widen(u32 address, unsigned width) {
    return width == 1 ? WordAccess{address & ~1u, 2, address & 1} : WordAccess{address, width, 0};
}

u32 read_through_bios(u32 address, unsigned width) {
    const WordAccess access = widen(address, width);
    work->move.bounce = {};
    bios_move(access.address, get_phy_addr(&work->move.bounce), access.bytes);
    u32 value = 0;
    for (unsigned i = 0; i < width; ++i) value |= u32{work->move.bounce[access.lane + i]} << 8 * i;
    return value;
}

void write_through_bios(u32 address, unsigned width, u32 value) {
    const WordAccess access = widen(address, width);
    work->move.bounce = {};
    for (unsigned i = 0; i < width; ++i) work->move.bounce[access.lane + i] = static_cast<u8>(value >> 8 * i);
    bios_move(get_phy_addr(&work->move.bounce), access.address, access.bytes);
}

// The copy -----------------------------------------------------------------------------------------

void copy(u32 source, u32 destination, u32 count, auto read, auto write) {
    while (count > 0) {
        const unsigned width = count >= 4 ? 4 : count >= 2 ? 2 : 1;
        write(destination, width, read(source, width));
        source += width;
        destination += width;
        count -= width;
    }
}

void copy_in_real_mode(Revision revision, u32 cr0, u32 source, u32 destination, u32 count) {
    enter_flat_real_mode(cr0);
    const bool known_on = revision == Revision::later && a20_is_on(cr0);
    if (!known_on) switch_a20(true);

    const auto read = [&](u32 address, unsigned width) {
        const Uncached uncached{revision, cr0};
        return read_fs(address, width);
    };
    const auto write = [&](u32 address, unsigned width, u32 value) {
        const Uncached uncached{revision, cr0};
        write_fs(address, width, value);
    };
    copy(source, destination, count, read, write);

    if (revision == Revision::later && !known_on) switch_a20(false);
}

// No interrupt handler may run while FS, A20, the cache or the first interrupt vector is not its own.
void move_memory(Revision revision, u32 source, u32 destination, u32 count) {
    mask_interrupts();
    const u32 cr0 = read_cr0();
    if (cr0 & kCr0ProtectionEnable) {
        copy(source, destination, count, read_through_bios, write_through_bios);
    } else {
        copy_in_real_mode(revision, cr0, source, destination, count);
    }
    unmask_interrupts();
}

}  // namespace

void MoveMemory2HighMemArea(u32 source, u32 destination, u32 count) {
    move_memory(Revision::later, source, destination, count);
}

void earlier::MoveMemory2HighMemArea(u32 source, u32 destination, u32 count) {
    move_memory(Revision::earlier, source, destination, count);
}

}  // namespace qelpg
