// The buffer through which every image travels from its file to a board.
#pragma once

#include <string>

#include "platform/types.h"

namespace upgrade {

inline constexpr u32 kImageSize = 0x40000;

// In conventional memory, where a controller can reach it.
std::span<u8, kImageSize> image();

// Both end the run if the file cannot be opened. ReadFile shows its progress and tells how much it read.
u64 GetFileSize(const std::string& SrcFile);
[[nodiscard]] std::size_t ReadFile(const std::string& SrcFile, std::span<u8> DataBuf, u64 Offset);

}  // namespace upgrade
