// COM1, polled.
#pragma once

#include <span>

#include "platform/types.h"

namespace config {

void SER_init_uart();

// False if the transmitter stays busy.
[[nodiscard]] bool uart_send(std::span<const u8> bytes);

// False if they have not all come when platform::clock_s passes the deadline.
[[nodiscard]] bool uart_receive(std::span<u8> into, u32 deadline_s);

// Drops what has come in, and tells whether anything had.
bool uart_discard();

}  // namespace config
