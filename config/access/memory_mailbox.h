// The handshake of the PCI boards whose registers lie in memory above 1 MB.
#pragma once

#include "config/access/slots.h"

namespace config {

struct MemoryMailbox {
    u32 base;  // linear
    bool on_bridge;

    void post(const CMD_SLOT& slot) const;
    Status issue(const MBXCMD& command) const;
    void poll() const;  // files a status if one is ready
    void switch_interrupt(bool on) const;
};

}  // namespace config
