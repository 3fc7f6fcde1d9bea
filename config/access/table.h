// The controllers that were found, and the one that commands go to.
#pragma once

#include <array>
#include <utility>

#include "platform/types.h"
#include "protocol/enquiry.h"

namespace config {

enum class Bus : u8 { eisa, pci, micro_channel, serial, scsi };

// The model code of a PCI controller; the order is that of their names.
enum PciModel : u8 {
    kModelP,
    kModelPN,
    kModelPK,
    kModelPKW,
    kModelPB,
    kModelPH,
    kModelPFN0,
    kModelPC,
    kModelPCN,
    kModelPF,
    kModel2238P,
    kModelPFN1,
    kModelUnknown,
};

struct CLTR {
    bool present;
    u8 channels, targets;
    u8 model;  // a PciModel; elsewhere what the bus tells of the board
    u16 firmware;
    u8 slot;  // EISA slot less one, index of the PCI record, Micro Channel slot or SCSI target id
    Bus bus;
    u32 memory_size;
    u8 ec_value;
    bool fast_rate, rate_40mhz;
    u8 firmware_letter, firmware_build;

    int major() const { return high_byte(firmware); }
    int minor() const { return low_byte(firmware); }

    // In a box of its own, at the end of a SCSI or serial cable.
    bool external() const { return bus == Bus::serial || bus == Bus::scsi; }
};

inline constexpr int kMaxControllers = 8;
inline constexpr int kNoController = 255;

extern std::array<CLTR, kMaxControllers> cltr;
extern int curr_qel;

inline CLTR& current() { return cltr[curr_qel]; }

// Sends commands to another controller until the end of its scope.
class [[nodiscard]] TalkTo {
public:
    explicit TalkTo(int controller) : previous_{std::exchange(curr_qel, controller)} {}
    TalkTo(const TalkTo&) = delete;
    ~TalkTo() { curr_qel = previous_; }

private:
    int previous_;
};

// A bus search fills in bus, slot and model of the next free entry and hands its index to this, which
// tells whether a controller answers there. A search that reads the board only once its interrupt is
// off hands that reading over too.
using Admit = bool (*)(int index, void (*read_quiet)(CLTR& candidate));

const char* pci_model_name(const CLTR& controller);

// Of the current controller.
bool fw_at_least(u8 major, u8 minor);
bool is_pci_model(PciModel model);
bool is_newer_pci_model();
bool supports_raid3();
bool initializes_in_background();  // a new redundant drive can be used at once

// A device position counts through the targets of each channel in turn.
inline int position_count() { return current().channels * current().targets; }
inline int position_of(int channel, int target) { return channel * current().targets + target; }
inline u8 channel_at(int position) { return static_cast<u8>(position / current().targets); }
inline u8 target_at(int position) { return static_cast<u8>(position % current().targets); }

}  // namespace config
