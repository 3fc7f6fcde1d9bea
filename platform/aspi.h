// The way to an ASPI manager: a DOS device tells its entry point, and that is called with request blocks.
#pragma once

#include <optional>

#include "platform/types.h"

namespace platform {

// Segment in the high word, offset in the low one.
using FarPointer = u32;
constexpr FarPointer far_pointer(u32 linear) { return (linear & 0xF0000) << 12 | (linear & 0xFFFF); }

// INT 21h functions 3D00h, 4402h and 3Eh. No value, or false, stands for a return with carry set.
std::optional<u16> open_device(const char* name);
[[nodiscard]] bool read_device_control(u16 handle, std::span<u8> into);
[[nodiscard]] bool close_device(u16 handle);

// Returns at once. The block lies in conventional memory and is the manager's until its status changes.
void call_aspi(FarPointer entry, void* block);

// The address under which the manager can call a routine, between any two instructions of the program.
using PostRoutine = void (*)(void* block);
FarPointer far_routine(PostRoutine routine);

}  // namespace platform
