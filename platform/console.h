// Standard input and output, as a command-line program uses them. Text is in code page 437.
#pragma once

#include <optional>
#include <string>

namespace platform {

[[gnu::format(printf, 1, 2)]] void print(const char* pattern, ...);

// None has a value at the end of input.
std::optional<std::string> read_line();
std::optional<char> read_echoed_key();
std::optional<char> read_unechoed_key();

}  // namespace platform
