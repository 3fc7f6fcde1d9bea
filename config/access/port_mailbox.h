// The handshake of the boards whose registers are I/O ports: EISA, and the older PCI boards.
#pragma once

#include "protocol/command.h"

namespace config {

// Port numbers. The status follows the mailbox: identifier, low byte, high byte.
struct PortMailbox {
    u16 mailbox, inbound, outbound, status_id;

    void post(const MBXCMD& command) const;
    Status issue(const MBXCMD& command) const;
    void poll() const;  // files a status if one is ready
    void drop_stale_status() const;
};

}  // namespace config
