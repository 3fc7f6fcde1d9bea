#include "qellib/470lib/banner.h"

#include <string>

#include "platform/console.h"

namespace qellib {
namespace {

// The characters are those of code page 437.
void PrintHorizontal(char left, char right) {
    constexpr std::size_t kInnerWidth = 76;
    platform::print("\n%c%s%c", left, std::string(kInnerWidth, '\xCD').c_str(), right);
}

}  // namespace

void DrawTop() { PrintHorizontal('\xC9', '\xBB'); }
void DrawMiddle() { PrintHorizontal('\xCC', '\xB9'); }
void DrawBase() { PrintHorizontal('\xC8', '\xBC'); }

}  // namespace qellib
