// The backup file: a configuration and a signature that tells its form, then, unless the firmware has
// none, the parameter block and the signature again.
#pragma once

#include <optional>

#include "config/model/image.h"
#include "protocol/parameters.h"

namespace config {

struct Backup {
    CONFIG_IMAGE image;
    std::optional<CTRL_PARAMS> params;
};

inline constexpr std::size_t kLongestBackup = 14476;

// In the current controller's form. Returns the part of the buffer that the file takes.
std::span<const u8> encode_backup(const Backup& backup, std::span<u8> buffer);

// No value for a file that is damaged, or holds what the current controller cannot take.
std::optional<Backup> decode_backup(std::span<const u8> bytes);

}  // namespace config
