// The controllers that discovery found, and where their registers are.
#pragma once

#include <array>

#include "platform/types.h"

namespace qellib {

inline constexpr int kMaxControllers = 32;

enum class BusType : u8 { eisa = 0, pci = 1, micro_channel = 2, bridge = 4 };

struct CLTR {
    u32 brd_hid;
    BusType type;
    u8 slot;             // on PCI, the index of its QPC record
    u8 channel, target;  // how many there are
    u8 csize;
    u16 ver;
    u8 turn_id, firmware_type;  // build number and letter
    u16 device_id;              // of the bridge its subsystem id; 0 outside PCI
    u32 flash_size;
};

struct QEL {
    bool present;
    u8 eid;  // the model byte
};

struct QPC {
    bool exist;
    u16 bus;  // with device and function, as the PCI BIOS has it
    u16 io_base;
    u8 irq_line;
    u32 MemBase;
};

struct QMC {
    bool pres;
    u16 ioaddr;
    u32 baseaddr;  // linear
    u8 model, mcid;
};

template <typename Record>
using Table = std::array<Record, kMaxControllers>;

extern Table<CLTR> cltr;
extern int curr_qel;  // where commands go; during discovery, the entry being filled

// Indexed by slot.
extern Table<QEL> qel;
extern Table<QMC> qmc;
Table<QPC>& pci_records(u16 device_id);

inline CLTR& current() { return cltr[curr_qel]; }

// Whether it takes the older enquiry and device-state opcodes.
bool is_older(const CLTR& controller);

// Whether it runs from its boot block alone, the rest of its flash being corrupt.
bool in_recovery(const CLTR& controller);

// Firmware 2.00 to 2.49 has neither build letter nor build number.
bool reports_build(const CLTR& controller);

const char* board_name(u32 brd_hid);

// Whether the controller keeps a flash descriptor table, and so is flashed by components.
bool TsopPresent(int Adp);

}  // namespace qellib
