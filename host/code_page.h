// Code page 437 on a modern terminal. No byte comes out as a control character, so text from a device
// or a file cannot send the terminal an escape sequence.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace host {

enum class Encoding { ascii, utf8 };

char32_t glyph(u8 character, Encoding encoding);
void append_glyph(std::string& text, u8 character, Encoding encoding);

// For standard output, where line ends, tabs and the bell keep their meaning.
std::string convert_output(std::string_view text, Encoding encoding);

}  // namespace host
