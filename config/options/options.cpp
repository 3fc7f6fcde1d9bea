/*
 * Turns the command line into the global options. Each word is looked up first among the switches,
 * which stand alone, and then among the settings, which take the following word as their value.
 * The words act in order, so the last of two contradicting ones wins.
 */
#include "config/options/options.h"

#include <algorithm>
#include <cstdlib>

#include "platform/console.h"

namespace config {

Options options;

namespace {

constexpr const char* kUsage =
    "\nusage :\n"
    "     -o  => override configuration exceptions.\n"
    "     -1  => override block_factor (16K).\n"
    "     -2  => override block_factor (1M).\n"
    "     -s  => Scan for QEL470S on COM1.\n"
    "     -c  => Forces old format(reserved space at end of disk is 8KB).\n"
    "     -edfc => Enable disconnect on first command.\n"
    "     -ddfc => Disable disconnect on first command.\n"
    "     -edwt => Enable disk write through.\n"
    "     -ddwt => Disable disk write through.\n"
    "     -ean  => Enable Active Negation.\n"
    "     -dan  => Disable Active Negation.\n"
    "     -bbu  => BBU - Status/Recondition.\n"
    "     -b <value>  => set device block size.\n"
    "     -i <string> => inquiry string for QEL470S";

struct Switch {
    std::string_view word;
    void (*set)();
};

constexpr Switch kSwitches[] = {
    {"-o", [] { options.override_exceptions = true; }}, {"-ddec", [] { options.opt_ec = false; }},
    {"-edec", [] { options.opt_ec = true; }},           {"-1", [] { options.block_factor = 1; }},
    {"-2", [] { options.block_factor = 2; }},           {"-s", [] { options.scan_serial = true; }},
    {"-c", [] { options.force_old_format = true; }},    {"-edfc", [] { options.opt_dfc = false; }},
    {"-ddfc", [] { options.opt_dfc = true; }},          {"-edwt", [] { options.opt_dwt = true; }},
    {"-ddwt", [] { options.opt_dwt = false; }},         {"-ean", [] { options.opt_an = true; }},
    {"-dan", [] { options.opt_an = false; }},           {"-bbu", [] { options.bbu_only = true; }},
};

long decimal(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// Only powers of two from 256 to 4096 pass, as mb_shift counts the trailing zero bits of the size:
// 2048 is kept, while 1000, or text without a number, which reads as 0, puts the default of 512
// back.
void set_block_size(const std::string& value) {
    const long size = decimal(value);
    const bool supported =
        size >= 256 && size <= kLargestBlockSize && std::has_single_bit(static_cast<u32>(size));
    options.block_size = supported ? static_cast<u32>(size) : Options{}.block_size;
}

struct Setting {
    std::string_view word;
    void (*set)(const std::string& value);
};

// The inquiry string is padded or cut to eight characters: "ABC" gets five blanks.
constexpr Setting kSettings[] = {
    {"-b", set_block_size},
    {"-iop", [](const std::string& value) { options.opt_iop = static_cast<u16>(decimal(value)); }},
    {"-i", [](const std::string& value) { (options.inquiry_string = value).resize(8, ' '); }},
};

}  // namespace

// Help ends the run with 1 and an unknown word with 0; no value means go on. Options that stand
// before such a word have been set already.
std::optional<int> parse_options(const platform::Arguments& arguments) {
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view word = arguments[i];
        if (word == "-h") {
            platform::print("%s", kUsage);
            return 1;
        }
        if (const auto flag = std::ranges::find(kSwitches, word, &Switch::word);
            flag != std::end(kSwitches)) {
            flag->set();
        } else if (const auto setting = std::ranges::find(kSettings, word, &Setting::word);
                   setting != std::end(kSettings)) {
            // The next word is the value even if it looks like an option. A setting that ends the
            // line has no value and is passed over.
            if (++i < arguments.size()) setting->set(arguments[i]);
        } else {
            platform::print("\nOption not supported. Use '-h' for list of options.\n");
            return 0;
        }
    }
    return std::nullopt;
}

}  // namespace config
