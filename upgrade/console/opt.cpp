#include "upgrade/console/opt.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/console.h"

namespace upgrade {
namespace {

void skip(std::string_view& text, std::string_view characters) {
    text.remove_prefix(std::min(text.find_first_not_of(characters), text.size()));
}

}  // namespace

void CommandLine::next_word() {
    ++vok_optind_;
    vok_sp_ = 1;
}

std::optional<Option> CommandLine::vok_getopt(std::string_view opts) {
    if (rest().empty()) return std::nullopt;
    const std::string& word = rest().front();
    if (!word.starts_with('-') || word == "-") return std::nullopt;
    if (word == "--") {
        next_word();
        return std::nullopt;
    }

    const char letter = word[vok_sp_++];
    const std::string behind = word.substr(vok_sp_);
    const auto position = letter == ':' ? std::string_view::npos : opts.find(letter);
    const bool known = position != std::string_view::npos;
    const bool takes_value = known && opts.substr(position + 1).starts_with(':');
    if (takes_value || behind.empty()) next_word();

    if (!known) {
        platform::print("%s %s %c\n", argv_[0].c_str(), ": illegal option -- ", letter);
        return Option{'?'};
    }
    if (!takes_value) return Option{letter};
    if (!behind.empty()) return Option{letter, behind};
    if (rest().empty()) return Option{'?'};
    return Option{letter, argv_[vok_optind_++]};
}

std::string GetParam(std::string_view& Src, char Delimiter) {
    const std::string separators{' ', '\t', Delimiter};
    skip(Src, " \t");
    const std::string token{Src.substr(0, Src.find_first_of(separators))};
    Src.remove_prefix(token.size());
    skip(Src, separators);
    return token;
}

int GetANumber(std::string_view Param) {
    int number = -1;  // from_chars leaves it alone when it fails
    if (Param.find_first_not_of("0123456789") == std::string_view::npos)
        std::from_chars(Param.data(), Param.data() + Param.size(), number);
    return number;
}

bool is_word(std::string_view text, std::string_view word) {
    return std::ranges::equal(text, word, {}, [](unsigned char c) { return std::tolower(c); });
}

}  // namespace upgrade
