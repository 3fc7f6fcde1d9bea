#include "upgrade/console/prompts.h"

#include <sstream>

#include "platform/console.h"
#include "upgrade/console/ends.h"

namespace upgrade {
namespace {

std::istringstream typed_ahead;  // what is left of the last line

}  // namespace

bool GetUserConfirmation(const char* Msg) {
    if (QuietMode) return true;
    for (;;) {
        platform::print("%s", Msg);
        const char key = platform::read_echoed_key().value_or('N');
        if (key == 'Y' || key == 'y') return true;
        if (key == 'N' || key == 'n') return false;
    }
}

std::string read_word() {
    std::string word;
    while (!(typed_ahead >> word)) {
        const auto line = platform::read_line();
        if (!line) platform::exit(kExitDeclined);
        typed_ahead = std::istringstream{*line};
    }
    return word;
}

}  // namespace upgrade
