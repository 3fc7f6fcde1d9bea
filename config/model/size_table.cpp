#include "config/model/size_table.h"

#include <cstdlib>
#include <string>

namespace config {

std::optional<u32> lookup_size_file(std::string_view product, std::string_view table) {
    constexpr std::size_t kEntryLength = 26, kProductLength = 16, kSizeOffset = 17, kSizeDigits = 6;
    for (std::size_t mark; (mark = table.find('@')) != std::string_view::npos;) {
        table.remove_prefix(mark + 1);
        // Only so much of the line is read, so its end is looked for no further.
        const std::string_view line = table.substr(0, kEntryLength);
        const std::string_view entry = line.substr(0, line.find('\n'));
        table.remove_prefix(entry.size());
        if (entry.size() <= kSizeOffset || entry.substr(0, kProductLength) != product) continue;
        const long size_mb =
            std::strtol(std::string{entry.substr(kSizeOffset, kSizeDigits)}.c_str(), nullptr, 10);
        if (size_mb > 0) return static_cast<u32>(size_mb);
    }
    return std::nullopt;
}

}  // namespace config
