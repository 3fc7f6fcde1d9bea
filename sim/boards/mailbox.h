// The handshake behind every board's registers, with its rules enforced. The host writes a command and
// posts it; the firmware takes it and frees the mailbox; statuses show one at a time, each to be
// acknowledged and then released.
#pragma once

#include <deque>

#include "sim/firmware/controller.h"
#include "sim/pc/pc.h"

namespace sim {

class Mailbox final : public HostLink {
public:
    Mailbox(Pc& pc, Controller& controller) : pc_{pc}, controller_{controller} {}

    void write(u32 index, u8 value);
    u8 read(u32 index) const { return bytes_[index]; }
    void post();
    void acknowledge();
    void release();
    void reset();

    // Polls: when the answer would keep the host waiting, time moves on first.
    bool poll_busy();
    bool poll_status();

    u8 status_id() const { return shown().id; }
    u8 status_low() const { return static_cast<u8>(shown().status); }
    u8 status_high() const { return static_cast<u8>(shown().status >> 8); }

    // The doorbell registers of the boards that have them.
    void write_inbound(u8 value);
    u8 read_outbound();
    void write_outbound(u8 value);

    std::span<u8> memory(u32 address, std::size_t bytes) override {
        return pc_.conventional.at(address, bytes);
    }
    void complete(const Command& command, u16 status) override;

private:
    struct Finished {
        u8 id;
        u16 status;
    };
    const Finished& shown() const;
    bool status_ready() const { return !finished_.empty() && !acknowledged_; }

    Pc& pc_;
    Controller& controller_;
    std::array<u8, 16> bytes_{};
    u32 written_ = 0;  // a bit for each byte written since the last post
    bool busy_ = false, accepted_ = false, acknowledged_ = false;
    unsigned outstanding_ = 0;
    std::deque<Finished> finished_;
};

}  // namespace sim
