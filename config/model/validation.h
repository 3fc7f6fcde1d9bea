// A configuration from a controller or from a file passes here before anything uses its numbers as
// indexes, sizes or divisors.
#pragma once

#include <optional>

#include "config/model/image.h"

namespace config {

enum class Defect { raid_level, structure };

// Judged for the current controller and its form.
std::optional<Defect> find_defect(const CONFIG_IMAGE& image);

}  // namespace config
