// The screen as the program has painted it.
#pragma once

#include <array>
#include <string>

#include "host/code_page.h"
#include "platform/display.h"

namespace host {

using CellRow = std::array<platform::Cell, platform::kScreenColumns>;
using Cells = std::array<CellRow, platform::kScreenRows>;

// Turns the painted screen into text, one line for each row, with trailing spaces cut.
inline std::string plain_text(const Cells& cells, Encoding encoding) {
    std::string text;
    for (const CellRow& row : cells) {
        for (const platform::Cell cell : row) append_glyph(text, cell.character, encoding);
        // The previous row's newline stops the search; on a blank first row npos + 1 gives 0.
        text.erase(text.find_last_not_of(' ') + 1);
        text += '\n';
    }
    return text;
}

}  // namespace host
