#include "screen/browser.h"

#include <limits>

#include "screen/keys.h"

namespace screen {

void browse(Window& window) {
    using namespace platform;
    const int page = window.rows() - 1;
    for (;;) {
        switch (next_key()) {
            case kEsc: return;
            case kUp: window.scroll_to(window.top() - 1); break;
            case kDown: window.scroll_to(window.top() + 1); break;
            case kPageUp: window.scroll_to(window.top() - page); break;
            case kPageDown: window.scroll_to(window.top() + page); break;
            case kHome: window.scroll_to(0); break;
            case kEnd: window.scroll_to(std::numeric_limits<int>::max()); break;
            default: break;
        }
    }
}

}  // namespace screen
