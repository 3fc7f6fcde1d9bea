/*
 * Carries commands and statuses through a board's I/O ports, with a doorbell for each direction. A
 * post waits for the inbound doorbell to show the mailbox free; a status is read once the outbound
 * doorbell announces it, and then released. One path waits for its own command's status, the other
 * hands what is ready to file_status, which finds the slot by identifier.
 */
#include "config/access/port_mailbox.h"

#include "config/access/slots.h"
#include "config/access/watchdog.h"
#include "platform/ports.h"
#include "protocol/registers.h"

namespace config {
namespace {

using platform::in8;
using platform::out8;

struct Finished {
    u8 id;
    Status status;
};

bool status_ready(const PortMailbox& ports) { return in8(ports.outbound) & doorbell::kStatusReady; }

// The controller shows the status until it is released.
Finished read_status(const PortMailbox& ports) {
    out8(ports.outbound, doorbell::kStatusReady);
    const u8 id = in8(ports.status_id), low = in8(ports.status_id + 1), high = in8(ports.status_id + 2);
    return {id, make_word(high, low)};
}

void release_status(const PortMailbox& ports) { out8(ports.inbound, doorbell::kStatusTaken); }

}  // namespace

void PortMailbox::post(const MBXCMD& command) const {
    wait_under_watchdog([&] { return !(in8(inbound) & doorbell::kMailboxBusy); });
    u16 port = mailbox;
    for (const u8 byte : bytes_of(command)) out8(port++, byte);
    // Rung last, when the whole command is in the mailbox.
    out8(inbound, doorbell::kCommandPosted);
}

Status PortMailbox::issue(const MBXCMD& command) const {
    post(command);
    wait_under_watchdog([&] { return status_ready(*this); });
    const Status status = read_status(*this).status;
    release_status(*this);
    return status;
}

void PortMailbox::poll() const {
    // A caller's polling loop relies on this to end when no status comes.
    if (!status_ready(*this)) return cmd_watchdog();
    const auto [id, status] = read_status(*this);
    file_status(id, status);
    release_status(*this);
}

void PortMailbox::drop_stale_status() const {
    if (!status_ready(*this)) return;
    out8(outbound, doorbell::kStatusReady);
    out8(inbound, doorbell::kStatusTaken);
}

}  // namespace config
