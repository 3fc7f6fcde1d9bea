#include "diag/shell/options.h"

#include <algorithm>
#include <cctype>

#include "platform/console.h"

namespace diag {
namespace {

// DOS keeps a file's name to 8 characters; the drive and folders in front of it are the user's and stay
// as given. Either slash separates the folders, as it does on DOS, and a drive is a letter and its colon.
std::string cut_to_dos_name(const std::string& path) {
    constexpr std::size_t kDosNameLength = 8, kDriveLength = 2;
    const bool drive =
        path.size() >= kDriveLength && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
    const std::size_t after_folders = path.find_last_of("/\\") + 1;  // 0 without a folder
    const std::size_t name = std::max(after_folders, drive ? kDriveLength : 0);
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
