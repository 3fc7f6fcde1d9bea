#pragma once

#include <string>

namespace platform {

// printf into a string of whatever length it takes.
[[nodiscard, gnu::format(printf, 1, 2)]] std::string format(const char* pattern, ...);

}  // namespace platform
