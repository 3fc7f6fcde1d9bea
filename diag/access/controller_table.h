// The controllers that discovery has accepted, and the one under test.
#pragma once

#include <vector>

#include "protocol/command.h"
#include "protocol/enquiry.h"

namespace diag {

enum class CtrlKind {
    eisa,
    pci_io_older,
    micro_channel,
    pci_io,
    pci_memory,  // the bridge too
};

struct CLTR;

// How one kind of board is driven.
struct CtrlMethods {
    void (*switch_interrupt)(const CLTR&, bool on);
    Status (*issue_cmd)(const CLTR&, const MBXCMD&);  // waits for the status
};

constexpr u32 pci_board_id(u8 model_code) { return 0x03020000 | model_code; }

struct CLTR {
    CtrlKind kind;
    const CtrlMethods* methods;
    u16 slot;      // from 0; on PCI, among the boards with the same ids
    u16 io_base;   // of its ports
    u32 mem_base;  // linear: its registers, or on Micro Channel its shared window
    u32 brd_hid;   // a board_identity

    u16 ver;
    u8 fw_major, fw_minor, firmware_type, turn_id;  // only with the hardware enquiry
    u8 channel, target;                             // how many

    bool newer_generation() const { return kind == CtrlKind::pci_io || kind == CtrlKind::pci_memory; }
    bool has_hardware_enquiry() const { return newer_generation() || ver >= firmware_version(2, 60); }
};

extern std::vector<CLTR> cltr;
extern std::size_t curr_qel;

inline const CLTR& current_controller() { return cltr[curr_qel]; }

}  // namespace diag
