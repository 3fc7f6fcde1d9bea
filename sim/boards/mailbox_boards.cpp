/*
 * Lets programs in the simulated PC reach a controller's mailbox through five different sets of
 * registers. Each board's constructor claims ranges of ports or memory and registers a handler for
 * them; an access then arrives at read8 or write8 with its offset in the range and becomes a call
 * on the board's one Mailbox. The boards also derive interrupt_enabled from what the host writes
 * to their control registers. An offset that a layout does not know ends in no_register, which the
 * code relies on not to return.
 */
#include "sim/boards/mailbox_boards.h"

#include "sim/boards/mailbox.h"
#include "sim/stop.h"

namespace sim {
namespace {

constexpr u16 kTarlo = 0x7E53;
constexpr u32 kCommandBytes = 13;
constexpr std::size_t kBase0 = 0x10, kBase1 = 0x14, kBase2 = 0x18, kSubsystem = 0x2C;
constexpr u32 kIoSpace = 1;  // in a base register

class MailboxBoard : public Board, public ByteRegisters {
protected:
    MailboxBoard(Pc& pc, Controller& controller) : mailbox_{pc, controller} {}

    Mailbox mailbox_;
};

class EisaBoard final : public MailboxBoard {
public:
    EisaBoard(Pc& pc, Controller& controller)
        : MailboxBoard{pc, controller},
          id_{0x52, 0x5A, 0x00, static_cast<u8>(controller.description.device_id)} {
        // Slot 1 gives the ports 0x1C80 to 0x1C9F, with the four identification bytes at the start
        // of the range.
        pc.ports.attach(controller.description.slot * 0x1000 + 0xC80, 0x20, *this);
    }

private:
    u8 read8(u32 offset) override {
        if (offset < id_.size()) return id_[offset];
        switch (offset) {
            case 0x0D: return mailbox_.poll_busy();
            case 0x0F: return mailbox_.read_outbound();
            case 0x1D: return mailbox_.status_id();
            case 0x1E: return mailbox_.status_low();
            case 0x1F: return mailbox_.status_high();
            default: no_register("the EISA board", "read", offset);
        }
    }

    void write8(u32 offset, u8 value) override {
        // Offsets are unsigned, so one comparison checks both ends: 0x10 to 0x1C give 0 to 12,
        // while 0x0D wraps round to a huge number and goes on to the switch.
        if (offset - 0x10 < kCommandBytes) return mailbox_.write(offset - 0x10, value);
        switch (offset) {
            case 0x09: system_interrupt_ = value; break;
            case 0x0E: doorbell_interrupt_ = value; break;
            case 0x0D: return mailbox_.write_inbound(value);
            case 0x0F: return mailbox_.write_outbound(value);
            default: no_register("the EISA board", "write", offset);
        }
        // Only the two enable registers get this far, as the mailbox cases return. Both values are
        // kept, so that a write to one is combined with the last state of the other; any nonzero
        // value counts as on.
        interrupt_enabled = system_interrupt_ && doorbell_interrupt_;
    }

    std::array<u8, 4> id_;
    bool system_interrupt_ = true, doorbell_interrupt_ = true;
};

// The board's ROM and mailbox, in the adapter area below 1 MB.
class MicroChannelWindow final : public ByteRegisters {
public:
    static constexpr u32 kSize = 0x2000;
    explicit MicroChannelWindow(Mailbox& mailbox) : mailbox_{mailbox} {}

private:
    static constexpr u32 kMailbox = 0x1890;

    u8 read8(u32 offset) override {
        switch (offset) {
            case 0: return 0x55;
            case 1: return 0xAA;
            // The poll's own result is dropped and the host gets byte 0 of the mailbox instead.
            // The poll has to come first, or the byte would show the state from before it.
            case kMailbox: mailbox_.poll_busy(); return mailbox_.read(0);
            case kMailbox + 13: return mailbox_.status_id();
            case kMailbox + 14: return mailbox_.status_low();
            case kMailbox + 15: return mailbox_.status_high();
            default: no_register("the Micro Channel window", "read", offset);
        }
    }

    void write8(u32 offset, u8 value) override {
        if (offset - kMailbox >= kCommandBytes) no_register("the Micro Channel window", "write", offset);
        mailbox_.write(offset - kMailbox, value);
    }

    Mailbox& mailbox_;
};

class MicroChannelBoard final : public MailboxBoard {
public:
    // The mailbox belongs to the base class, so it exists before the window takes a reference to
    // it and outlives the window.
    MicroChannelBoard(Pc& pc, Controller& controller) : MailboxBoard{pc, controller}, window_{mailbox_} {
        const unsigned slot = controller.description.slot;
        // The slot alone decides both addresses. Slot 0 gives window 15 at 0xDE000 and I/O index 3
        // at port 0x7C00. Slots 0 to 7 get distinct port ranges; from slot 8 on the I/O index
        // repeats.
        const unsigned window_index = 15 - slot, io_index = (slot + 3) % 8;
        MicroChannelSetup::PosRegisters pos{};
        put_le(pos, 0, 2, controller.description.device_id);
        // The POS bytes must tell the host the same places that are attached below. For slot 0
        // this byte is 0xC1 | 15 << 2 = 0xFD, and byte 5 is 0xC0 | 3 << 3 = 0xD8. A change to one
        // side needs the same change to the other.
        pos[2] = static_cast<u8>(0xC1 | window_index << 2);
        pos[4] = 0x40;
        pos[5] = static_cast<u8>(0xC0 | io_index << 3);
        pc.micro_channel.insert(slot, pos);
        pc.memory.attach(0xC0000 + window_index * MicroChannelWindow::kSize, MicroChannelWindow::kSize,
                         window_);
        pc.ports.attach(0x1C00 + 0x2000 * io_index, 8, *this);
    }

private:
    static constexpr u8 kInterruptEnable = 0x01, kClearOnRead = 0x40, kStatusReady = 0x02;

    u8 read8(u32 offset) override {
        if (offset == 5) return control_;
        if (offset != 7) no_register("the Micro Channel board", "read", offset);
        if (!mailbox_.poll_status()) return 0;
        // Reading this register can change the mailbox: with kClearOnRead set, the read that
        // reports a status also acknowledges it. The bit is clear at the start, where control_ is
        // 0x03.
        if (control_ & kClearOnRead) mailbox_.acknowledge();
        return kStatusReady;
    }

    void write8(u32 offset, u8 value) override {
        // Offset 4 takes just these two values. Any other value falls through to the check for
        // offset 5 and is refused there.
        if (offset == 4 && value == 0xD0) return mailbox_.post();
        if (offset == 4 && value == 0xD1) return mailbox_.release();
        if (offset != 5) no_register("the Micro Channel board", "write", offset);
        control_ = value;
        interrupt_enabled = value & kInterruptEnable;
    }

    MicroChannelWindow window_;
    u8 control_ = 0x02 | kInterruptEnable;
};

class PciIoBoard final : public MailboxBoard {
public:
    PciIoBoard(Pc& pc, Controller& controller) : MailboxBoard{pc, controller}, clock_{pc.clock} {
        PciConfigSpace& space =
            pc.pci.add_function(controller.description.slot, kTarlo, controller.description.device_id);
        const u16 base = pc.pci.assign_ports();
        put_le(space, kBase0, 4, base | kIoSpace);
        pc.ports.attach(base, 0x80, *this);
    }

private:
    static constexpr u8 kReset = 0x08;

    u8 read8(u32 offset) override {
        switch (offset) {
            case 0x0D: return mailbox_.status_id();
            case 0x0E: return mailbox_.status_low();
            case 0x0F: return mailbox_.status_high();
            case 0x40:
                // A host that polls for the end of the reset waits here on the simulated clock.
                // The flag is tested again afterwards, so that a reset that ended during the wait
                // already reads as over.
                if (resetting_) clock_.wait();
                return (resetting_ ? kReset : 0) | mailbox_.poll_busy();
            case 0x41: return mailbox_.read_outbound();
            default: no_register("the PCI board", "read", offset);
        }
    }

    void write8(u32 offset, u8 value) override {
        // This stands before all decoding, so during a reset even a write to a mailbox byte or to
        // the interrupt register ends in stop. Reads stay possible, since the host has to poll.
        if (resetting_) stop("board written during its reset");
        if (offset < kCommandBytes) return mailbox_.write(offset, value);
        switch (offset) {
            // Only the exact value 0x08 starts a reset, and it does not reach the mailbox. Any
            // other value, 0x09 for instance, is an ordinary inbound write.
            case 0x40: return value == kReset ? reset() : mailbox_.write_inbound(value);
            case 0x41: return mailbox_.write_outbound(value);
            case 0x43: interrupt_enabled = value; return;
            default: no_register("the PCI board", "write", offset);
        }
    }

    void reset() {
        resetting_ = true;
        // The mailbox is reset at the end of the two seconds, not at their start. Interrupts come
        // back enabled, so a host that had turned them off must do so again. The callback holds a
        // pointer to the board, which must still exist when it runs.
        clock_.after(2 * kSecond, [this] {
            mailbox_.reset();
            interrupt_enabled = true;
            resetting_ = false;
        });
    }

    Clock& clock_;
    bool resetting_ = false;
};

// Its registers are dwords of which only the low byte counts.
class PciMemoryBoard final : public MailboxBoard {
public:
    PciMemoryBoard(Pc& pc, Controller& controller) : MailboxBoard{pc, controller} {
        constexpr u32 kPrefetchable = 0x08;
        PciConfigSpace& space =
            pc.pci.add_function(controller.description.slot, kTarlo, controller.description.device_id);
        // The registers start 0x2000 above the assigned address. The sum goes into the base
        // register as well as to attach, so the host finds them without adding anything.
        const u32 base = pc.pci.assign_memory() + 0x2000;
        put_le(space, kBase0, 4, base | kPrefetchable);
        pc.memory.attach(base, 0x2000, *this);
    }

private:
    // Bytes 1 to 3 of the dwords at 0x20, 0x2C and 0x34. The subtraction wraps for smaller
    // offsets: 0x20 - 0x21 is 0xFFFFFFFF and so not below 3.
    static bool upper_byte(u32 offset) { return offset - 0x21 < 3 || offset - 0x2D < 3 || offset - 0x35 < 3; }

    u8 read8(u32 offset) override {
        switch (offset) {
            case 0x20: return mailbox_.poll_busy();
            case 0x2C: return mailbox_.poll_status();
            case 0x1018: return mailbox_.status_id();
            // Fills the gap between the id and the status, so that the four bytes from 0x1018 on
            // can be read as one dword.
            case 0x1019: return 0;
            case 0x101A: return mailbox_.status_low();
            case 0x101B: return mailbox_.status_high();
            default: break;
        }
        if (!upper_byte(offset)) no_register("the memory-mapped PCI board", "read", offset);
        return 0;
    }

    void write8(u32 offset, u8 value) override {
        // Sixteen bytes, not kCommandBytes: the offsets 0x100D to 0x100F are also handed to the
        // mailbox, as indices 13 to 15.
        if (offset - 0x1000 < 16) return mailbox_.write(offset - 0x1000, value);
        switch (offset) {
            case 0x20: return mailbox_.write_inbound(value);
            case 0x2C: return mailbox_.write_outbound(value);
            // The bit masks interrupts: setting 0x04 turns them off, and writing 0 turns them on.
            case 0x34: interrupt_enabled = !(value & 0x04); return;
            default: break;
        }
        // The upper bytes of a dword write are accepted only as zeros, which catches a host that
        // puts anything above the low byte.
        if (!upper_byte(offset) || value != 0) no_register("the memory-mapped PCI board", "write", offset);
    }
};

// Its registers are bytes, the same in I/O space and in memory.
class BridgeBoard final : public MailboxBoard {
public:
    BridgeBoard(Pc& pc, Controller& controller) : MailboxBoard{pc, controller} {
        const ControllerDescription& board = controller.description;
        PciConfigSpace& space = pc.pci.add_function(board.slot, 0x1011, 0x1065);
        const u32 registers = pc.pci.assign_memory() + 0x80;
        const u16 ports = pc.pci.assign_ports();
        put_le(space, kBase0, 4, registers);
        put_le(space, kBase1, 4, ports | kIoSpace);
        // A further assignment, distinct from the one for the registers. Nothing is attached to it
        // here.
        put_le(space, kBase2, 4, pc.pci.assign_memory());
        // The function's own ids are the same for each board of this kind, so the device id can be
        // told only from the upper half of this dword: 0x20 gives 0x0020 there.
        put_le(space, kSubsystem, 4, u32{board.device_id} << 16 | board.subsystem_vendor);
        pc.memory.attach(registers, 0x80, *this);
        pc.ports.attach(ports, 0x80, *this);
    }

private:
    u8 read8(u32 offset) override {
        switch (offset) {
            // The last of the 13 command bytes, at 0x50 + 12, can be read back; the status bytes
            // follow directly.
            case 0x5C: return mailbox_.read(12);
            case 0x5D: return mailbox_.status_id();
            case 0x5E: return mailbox_.status_low();
            case 0x5F: return mailbox_.status_high();
            // Inverted against the other layouts: this reads 1 when the mailbox is not busy.
            case 0x60: return !mailbox_.poll_busy();
            case 0x61: return mailbox_.poll_status();
            default: no_register("the bridge", "read", offset);
        }
    }

    void write8(u32 offset, u8 value) override {
        if (offset - 0x50 < kCommandBytes) return mailbox_.write(offset - 0x50, value);
        switch (offset) {
            case 0x34: interrupt_enabled = !(value & 0x04); return;
            case 0x60: return mailbox_.write_inbound(value);
            case 0x61: return mailbox_.write_outbound(value);
            default: break;
        }
        // A 16-bit write of a byte value at 0x34 or 0x5C also brings a zero for the next offset.
        // That zero is dropped; any other value there is refused.
        const bool neighbour_of_a_byte_write = (offset == 0x35 || offset == 0x5D) && value == 0;
        if (!neighbour_of_a_byte_write) no_register("the bridge", "write", offset);
    }
};

}  // namespace

// The PC's ranges refer to the board object itself, so the caller must keep the result for as long
// as the PC may access them.
std::unique_ptr<Board> plug_eisa_board(Pc& pc, Controller& c) { return std::make_unique<EisaBoard>(pc, c); }
std::unique_ptr<Board> plug_micro_channel_board(Pc& pc, Controller& c) {
    return std::make_unique<MicroChannelBoard>(pc, c);
}
std::unique_ptr<Board> plug_pci_io_board(Pc& pc, Controller& c) {
    return std::make_unique<PciIoBoard>(pc, c);
}
std::unique_ptr<Board> plug_pci_memory_board(Pc& pc, Controller& c) {
    return std::make_unique<PciMemoryBoard>(pc, c);
}
std::unique_ptr<Board> plug_bridge_board(Pc& pc, Controller& c) {
    return std::make_unique<BridgeBoard>(pc, c);
}

}  // namespace sim
