#include "host/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "host/setup_error.h"

namespace host {
namespace {

using Stream = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

SetupError system_error(const std::string& path) { return SetupError{path + ": " + std::strerror(errno)}; }

}  // namespace

std::optional<std::string> read_whole_file(const std::string& path) {
    const Stream stream{std::fopen(path.c_str(), "rb"), std::fclose};
    if (!stream && errno == ENOENT) return std::nullopt;
    if (!stream) throw system_error(path);
    std::string contents;
    // A state file may hold a whole flash, and growing into that would slow every start.
    if (struct stat status; fstat(fileno(stream.get()), &status) == 0 && S_ISREG(status.st_mode))
        contents.reserve(status.st_size);
    std::array<char, 16384> piece;
    while (const std::size_t count = std::fread(piece.data(), 1, piece.size(), stream.get()))
        contents.append(piece.data(), count);
    if (std::ferror(stream.get())) throw system_error(path);
    return contents;
}

void replace_whole_file(const std::string& path, std::string_view contents) {
    const std::string draft = path + '.' + std::to_string(getpid());
    const Stream stream{std::fopen(draft.c_str(), "wb"), std::fclose};
    if (stream && std::fwrite(contents.data(), 1, contents.size(), stream.get()) == contents.size() &&
        std::fflush(stream.get()) == 0 && fsync(fileno(stream.get())) == 0 &&
        std::rename(draft.c_str(), path.c_str()) == 0)
        return;
    const SetupError error = system_error(path);
    std::remove(draft.c_str());
    throw error;
}

}  // namespace host
