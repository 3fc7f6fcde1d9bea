// Formatted text.
#include <cstdarg>
#include <cstdio>

#include "host/process.h"
#include "platform/console.h"
#include "platform/format.h"

namespace platform {
namespace {

std::string format_list(const char* pattern, std::va_list arguments) {
    constexpr std::size_t kUsualLength = 15;
    std::string text(kUsualLength, '\0');
    std::va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(text.data(), text.size() + 1, pattern, arguments);
    text.resize(length < 0 ? 0 : length);
    if (text.size() > kUsualLength) std::vsnprintf(text.data(), text.size() + 1, pattern, again);
    va_end(again);
    return text;
}

}  // namespace

std::string format(const char* pattern, ...) {
    std::va_list arguments;
    va_start(arguments, pattern);
    std::string text = format_list(pattern, arguments);
    va_end(arguments);
    return text;
}

void print(const char* pattern, ...) {
    std::va_list arguments;
    va_start(arguments, pattern);
    host::write_output(format_list(pattern, arguments));
    va_end(arguments);
}

}  // namespace platform
