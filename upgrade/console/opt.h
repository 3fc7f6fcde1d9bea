// Taking the command line apart.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace upgrade {

struct Option {
    char letter;  // '?' for an unknown one, or one that lacks its value
    std::string vok_optarg;
};

class CommandLine {
public:
    explicit CommandLine(std::span<const std::string> argv) : argv_{argv} {}

    // The next option, until there is none. In `opts` a colon follows each letter that takes a value.
    std::optional<Option> vok_getopt(std::string_view opts);

    // The words behind the options.
    std::span<const std::string> rest() const { return argv_.subspan(vok_optind_); }

private:
    void next_word();

    std::span<const std::string> argv_;
    std::size_t vok_optind_ = 1;  // the word
    std::size_t vok_sp_ = 1;      // the letter in it
};

// Takes the next token, and the delimiters and blanks behind it, off the front of Src.
std::string GetParam(std::string_view& Src, char Delimiter);

// -1 unless the text is all decimal digits and its value fits.
int GetANumber(std::string_view Param);

// Whether the text is that lower-case word, in any case.
bool is_word(std::string_view text, std::string_view word);

}  // namespace upgrade
