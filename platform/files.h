// DOS files.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

class File {
public:
    // Writing creates or truncates. In text mode a line ends in CR LF on the disk.
    enum class Mode { read, write, write_text };
    static std::optional<File> open(const std::string& name, Mode mode);

    u64 length();
    [[nodiscard]] bool seek(u64 offset);
    [[nodiscard]] std::size_t read(std::span<u8> into);  // fewer at the end of the file or on an error

    // A failed write is remembered: close tells whether everything written reached the disk.
    void write(std::span<const u8> bytes);
    void write(std::string_view text);
    [[nodiscard]] bool close();

private:
    using Stream = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
    File(Stream stream, Mode mode) : stream_{std::move(stream)}, mode_{mode} {}

    Stream stream_;
    Mode mode_;
};

// A whole text file, its lines ending in a line feed alone; no value when it cannot be opened.
std::optional<std::string> read_text_file(const std::string& name);

// The folder that the program was loaded from, ready to have a file name appended.
std::string program_folder();

}  // namespace platform
