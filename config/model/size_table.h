// The optional drive-size table, with which disks of one product all count as the same size. An entry is
// "@", the 16 characters of the product, a separator and up to six digits of MB.
#pragma once

#include <optional>
#include <string_view>

#include "platform/types.h"

namespace config {

inline constexpr const char* kSizeTableFile = "ZODIDEDO.SIZ";

std::optional<u32> lookup_size_file(std::string_view product, std::string_view table);  // in MB

}  // namespace config
