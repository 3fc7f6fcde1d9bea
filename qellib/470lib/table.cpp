#include "qellib/470lib/table.h"

#include <algorithm>

#include "protocol/enquiry.h"
#include "protocol/registers.h"

namespace qellib {
namespace {

Table<QPC> qpc, qpc2, qpc3, QELPWZ_CtlrInfo;

struct Board {
    u32 Id;
    const char* Name;
    bool TsopPresent;
};

constexpr u32 kQel470pb = 0x03020010;  // built with either kind of flash

constexpr Board BoardIdName[] = {
    {0x03020002, "QEL470PN. ", false}, {0x03020001, "QEL470P. ", false}, {kQel470pb, "QEL470PB. ", false},
    {0x03020011, "QEL470PH. ", true},  {0x03020012, "QEL470PC. ", true}, {0x03020013, "QEL470PF. ", true},
    {0x03020014, "QEL470PFN0.", true}, {0x03020015, "QEL470PCN.", true}, {0x03020016, "QEL470PFN1.", true},
    {0x03020020, "QEL2238P. ", true},
};
constexpr Board kUnknownBoard{0, "Unknown Type", false};

const Board& board_of(u32 brd_hid) {
    const auto row = std::ranges::find(BoardIdName, board_identity(brd_hid), &Board::Id);
    return row == std::end(BoardIdName) ? kUnknownBoard : *row;
}

}  // namespace

Table<CLTR> cltr;
int curr_qel = 0;
Table<QEL> qel;
Table<QMC> qmc;

Table<QPC>& pci_records(u16 device_id) {
    switch (device_id) {
        case pci::kIoBoardOlder: return qpc;
        case pci::kIoBoard: return qpc2;
        case pci::kMemoryBoard:
        case pci::kMemoryBoardInRecovery: return qpc3;
        default: return QELPWZ_CtlrInfo;
    }
}

bool is_older(const CLTR& controller) {
    return controller.device_id == pci::kIoBoardOlder || controller.type == BusType::eisa ||
           controller.type == BusType::micro_channel;
}

bool in_recovery(const CLTR& controller) {
    return controller.device_id == pci::kMemoryBoardInRecovery ||
           controller.device_id == pci::kBridgeBoardInRecovery;
}

bool reports_build(const CLTR& controller) {
    return controller.ver < firmware_version(2, 0) || controller.ver >= firmware_version(2, 50);
}

const char* board_name(u32 brd_hid) { return board_of(brd_hid).Name; }

bool TsopPresent(int Adp) {
    constexpr u32 kLargestEeprom = 0x40000;
    const CLTR& controller = cltr[Adp];
    if (in_recovery(controller)) return true;
    const Board& board = board_of(controller.brd_hid);
    return board.Id == kQel470pb ? controller.flash_size > kLargestEeprom : board.TsopPresent;
}

}  // namespace qellib
