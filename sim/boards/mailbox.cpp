/*
 * Moves commands from the host to the controller and statuses back, and stops the simulation when
 * a step comes out of order. post() marks the mailbox busy, and a timer later copies the bytes
 * into a command and submits it. complete() queues the status, whose front entry the host reads,
 * acknowledges and releases.
 */
#include "sim/boards/mailbox.h"

#include <algorithm>

#include "sim/firmware/dispatch.h"
#include "sim/stop.h"

namespace sim {
namespace {

constexpr u32 kRequiredBytes = 0x0FFF;  // some hosts leave out the thirteenth
constexpr unsigned kMaxOutstanding = 64;
constexpr u64 kTakeNs = 2 * kMicrosecond;

constexpr u8 kPosted = 1, kTaken = 2;    // inbound
constexpr u8 kReady = 1, kAccepted = 2;  // outbound

}  // namespace

void Mailbox::write(u32 index, u8 value) {
    if (busy_) stop("mailbox written while busy");
    bytes_[index] = value;
    written_ |= 1u << index;
}

void Mailbox::post() {
    if (busy_) stop("command posted while the mailbox is busy");
    if ((written_ & kRequiredBytes) != kRequiredBytes) stop("command posted before it was written");
    // The count runs from posting to complete(), so it includes commands the firmware has not yet
    // taken.
    if (++outstanding_ > kMaxOutstanding) stop("more commands outstanding than the controller can hold");
    written_ = 0;
    busy_ = true;
    pc_.clock.after(kTakeNs, [this] {
        Command command{{}, this};
        // The bytes are still those posted, since write() refuses changes while busy. The mailbox
        // is freed before the command is submitted.
        std::copy_n(bytes_.begin(), command.bytes.size(), command.bytes.begin());
        bytes_[0] = 0;
        busy_ = false;
        accepted_ = true;
        submit(controller_, command);
    });
}

void Mailbox::complete(const Command& command, u16 status) {
    --outstanding_;
    finished_.push_back({command.id(), status});
}

void Mailbox::acknowledge() {
    if (!status_ready()) stop("status acknowledged while none is ready");
    // This hides the status from the polls, but it stays readable until release() removes it and
    // lets the next one show.
    acknowledged_ = true;
}

void Mailbox::release() {
    if (!acknowledged_) stop("status taken before it was acknowledged");
    acknowledged_ = false;
    finished_.pop_front();
}

void Mailbox::reset() {
    controller_.diagnostic_mode = false;
    finished_.clear();
    // `outstanding_` is left alone: it is unsigned, and a complete() arriving later would take it
    // below zero.
    accepted_ = acknowledged_ = false;
}

const Mailbox::Finished& Mailbox::shown() const {
    if (finished_.empty()) stop("status read while none is shown");
    return finished_.front();
}

bool Mailbox::poll_busy() {
    if (busy_) pc_.clock.wait();
    return busy_;
}

bool Mailbox::poll_status() {
    if (status_ready()) return true;
    outstanding_ > 0 ? pc_.clock.wait() : pc_.clock.creep();
    return status_ready();
}

// A zero is no signal: that is what a byte write in virtual-8086 mode puts into the neighbour.
void Mailbox::write_inbound(u8 value) {
    if (value == kPosted) return post();
    if (value == kTaken) return release();
    if (value != 0) stop("unknown value written to the inbound doorbell");
}

u8 Mailbox::read_outbound() {
    // Polling comes first because time may pass in it, and a command may be accepted meanwhile.
    const bool ready = poll_status();
    return (ready ? kReady : 0) | (accepted_ ? kAccepted : 0);
}

void Mailbox::write_outbound(u8 value) {
    // Writing a bit clears its signal, and one write can do both: 3 drops the accepted flag and
    // acknowledges the status.
    if (value & kAccepted) accepted_ = false;
    if (value & kReady) acknowledge();
}

}  // namespace sim
