// Sending a command to the current controller, one at a time, and waiting for its status.
#pragma once

#include <bit>

#include "platform/types.h"
#include "protocol/command.h"

namespace qellib {

// In the place of a status when the controller has let a wait run out.
inline constexpr Status kNoAnswer = 0xFFFF;

Status xqcmd(const MBXCMD& command);

// For the special forms of the command record.
Status xqcmd(const auto& command) { return xqcmd(std::bit_cast<MBXCMD>(command)); }

// `data` is in conventional memory, or null.
Status qcmd(CommandCode opcode, u8 id, void* data, u8 b2 = 0, u8 b3 = 0);

// The current controller's interrupt. The library has no handler, so it is off during a conversation.
void qeli_dis();
void qeli_en();

}  // namespace qellib
