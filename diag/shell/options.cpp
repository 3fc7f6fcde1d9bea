#include "diag/shell/options.h"

#include "platform/console.h"

namespace diag {
namespace {

// DOS keeps a file's name to 8 characters; the folders in front of it are the user's and stay as given.
// Either slash separates them, as it does on DOS.
std::string cut_to_dos_name(const std::string& path) {
    constexpr std::size_t kDosNameLength = 8;
    const std::size_t name = path.find_last_of("/\\") + 1;  // 0 without a folder
    return path.substr(0, name + kDosNameLength);
}

}  // namespace

std::optional<std::string> info_file_name, log_base_name;

void read_command_line(const platform::Arguments& arguments) {
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const auto take_name = [&](const char* complaint) -> std::optional<std::string> {
            if (++i < arguments.size()) return arguments[i];
            platform::print("%s", complaint);
            return std::nullopt;
        };
        if (arguments[i] == "-i" || arguments[i] == "-I") {
            info_file_name = take_name("\nNo Valid File is given to store SCSI device information");
        } else if (arguments[i] == "-b" || arguments[i] == "-B") {
            log_base_name =
                take_name("\nNo valid file name is given to store SCSI device bad block Information");
        }
    }
    if (log_base_name) log_base_name = cut_to_dos_name(*log_base_name);
}

}  // namespace diag
