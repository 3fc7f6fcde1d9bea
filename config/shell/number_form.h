#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "platform/types.h"

namespace config {

// Asks until the user enters a number from `minimum` to the preset that `acceptable` agrees to as well.
// No value after Esc.
std::optional<u32> number_form(std::string_view prompt, u64 preset, u32 minimum,
                               const std::function<bool(u32)>& acceptable = nullptr);

}  // namespace config
