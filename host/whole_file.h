// The host's own files, read and replaced in one piece. Failures throw SetupError.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// No value if there is no such file.
std::optional<std::string> read_whole_file(const std::string& path);

// Whatever happens, the file has its old contents or the new ones.
void replace_whole_file(const std::string& path, std::string_view contents);

}  // namespace host
