// Asking the user for a file, and saving one.
#pragma once

#include <optional>
#include <string>

#include "platform/files.h"

namespace config {

// After a file is closed, so that the help line can be read.
inline constexpr u32 kFilePauseMs = 300;

// The name, once the question is answered with YES and a floppy drive that it names is ready.
std::optional<std::string> ask_for_file(std::string_view question, std::string_view help);
std::optional<std::string> ask_output_file();

struct FileKind {
    platform::File::Mode mode;
    const char *cannot_open, *saving, *saved;
};

// Tells the user how it went. The contents come whole: nothing but the disk can fail once an older
// file of that name has been truncated.
void save_file(const std::string& name, const FileKind& kind, std::string_view contents);

}  // namespace config
