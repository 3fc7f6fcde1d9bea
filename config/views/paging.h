// The full-size views scroll by pages only.
#pragma once

#include "screen/keys.h"

namespace config {

inline constexpr const char* kPagingHelp = "Use Page Up/Page Dn to Scroll ... Press ESC to Quit";

// Until the result goes out of scope.
[[nodiscard]] inline auto disable_arrow_keys() {
    return screen::bind_arrow_keys([] {});
}

}  // namespace config
