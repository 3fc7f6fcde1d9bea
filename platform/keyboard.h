// The keyboard, as a full-screen program uses it.
#pragma once

#include "platform/types.h"

namespace platform {

// A character, or 0x100 plus the scan code of a key that has none.
using Key = u16;

inline constexpr Key kBackspace = 8;
inline constexpr Key kTab = 9;
inline constexpr Key kEnter = 13;
inline constexpr Key kEsc = 27;
inline constexpr Key kBackTab = 271;
inline constexpr Key kF1 = 315;
inline constexpr Key kF2 = 316;
inline constexpr Key kF3 = 317;
inline constexpr Key kF4 = 318;
inline constexpr Key kHome = 327;
inline constexpr Key kUp = 328;
inline constexpr Key kPageUp = 329;
inline constexpr Key kLeft = 331;
inline constexpr Key kRight = 333;
inline constexpr Key kEnd = 335;
inline constexpr Key kDown = 336;
inline constexpr Key kPageDown = 337;
inline constexpr Key kDelete = 339;

bool key_waiting();
Key read_key();  // waits
void discard_keys();

}  // namespace platform
