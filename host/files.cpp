// DOS files and floppy drives, as files and folders of the host.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/bios.h"
#include "sim/pc/pc.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Maps DOS file access onto the host's files. host_path turns a name on drive A or B into a path
// in that drive's folder and leaves other names as they are; floppy_folder returns nothing if the
// drive has no folder. File::open then makes a stream, which the File owns until it is closed.
// Writing in text mode adds a carriage return before each newline, and read_text_file takes it out
// again.
std::optional<std::string> floppy_folder(unsigned drive) {
    const auto& folders = sim::pc().description.floppy_folders;
    std::error_code ignored;
    if (drive >= folders.size() || !fs::is_directory(folders[drive], ignored)) return std::nullopt;
    return folders[drive];
}

std::optional<std::string> host_path(const std::string& name) {
    constexpr std::string_view kDriveLetters = "AaBb";
    const auto letter = name.size() >= 2 && name[1] == ':' ? kDriveLetters.find(name[0]) : std::string::npos;
    if (letter == std::string::npos) return name;
    // A and a sit at 0 and 1, B and b at 2 and 3, so halving gives drive 0 or 1.
    const auto folder = floppy_folder(letter / 2);
    if (!folder) return std::nullopt;
    std::string path = *folder + '/' + name.substr(2);
    // Only the part after the folder is changed, so a backslash in the folder's own name stays.
    // B:logs\a.txt ends up as /logs/a.txt below the folder.
    std::replace(path.begin() + folder->size(), path.end(), '\\', '/');
    return path;
}

struct stat status_of(std::FILE* stream) {
    struct stat status {};
    fstat(fileno(stream), &status);
    return status;
}

// Opening a FIFO would wait for a writer, so nothing that could be one is opened in blocking mode; only a
// regular file is kept, and it never blocks.
std::FILE* open_for_reading(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat status {};
    std::FILE* const stream =
        fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) ? fdopen(descriptor, "rb") : nullptr;
    // Also reached when fdopen fails, as the descriptor then still has no owner.
    if (!stream) ::close(descriptor);
    return stream;
}

}  // namespace

std::optional<File> File::open(const std::string& name, Mode mode) {
    const auto path = host_path(name);
    Stream stream{!path                ? nullptr
                  : mode == Mode::read ? open_for_reading(*path)
                                       : std::fopen(path->c_str(), "wb"),
                  std::fclose};
    if (!stream) return std::nullopt;
    return File{std::move(stream), mode};
}

u64 File::length() { return status_of(stream_.get()).st_size; }
bool File::seek(u64 offset) { return fseeko(stream_.get(), static_cast<off_t>(offset), SEEK_SET) == 0; }

std::size_t File::read(std::span<u8> into) {
    return into.empty() ? 0 : std::fread(into.data(), 1, into.size(), stream_.get());
}

// Nothing waits in a buffer: a halt or a reset must not cost a log its last lines.
void File::write(std::span<const u8> bytes) {
    for (const u8 byte : bytes) {
        if (byte == '\n' && mode_ == Mode::write_text) std::fputc('\r', stream_.get());
        std::fputc(byte, stream_.get());
    }
    std::fflush(stream_.get());
}

void File::write(std::string_view text) { write({reinterpret_cast<const u8*>(text.data()), text.size()}); }

bool File::close() {
    // Must be asked before fclose, which ends the stream.
    const bool written = !std::ferror(stream_.get());
    // EINVAL means that the target cannot be synced, as with a pipe, and does not count as a
    // failure.
    const bool synced = mode_ == Mode::read || fsync(fileno(stream_.get())) == 0 || errno == EINVAL;
    // fclose stands first so that it runs whatever the other two say, and release keeps the
    // destructor from closing the stream again. The File cannot be used afterwards.
    return std::fclose(stream_.release()) == 0 && written && synced;
}

std::optional<std::string> read_text_file(const std::string& name) {
    auto file = File::open(name, File::Mode::read);
    if (!file) return std::nullopt;
    std::string text;
    std::array<u8, 4096> piece;
    while (const std::size_t count = file->read(piece)) {
        for (const u8 byte : std::span{piece}.first(count)) {
            // Looks at text, not at piece, so a pair split between two reads is still joined. A
            // lone carriage return stays.
            if (byte == '\n' && text.ends_with('\r')) text.pop_back();
            text += static_cast<char>(byte);
        }
    }
    return text;
}

std::string program_folder() {
    std::error_code ignored;
    // The empty last part adds a trailing slash, so a file name can be appended directly.
    return (fs::read_symlink("/proc/self/exe", ignored).parent_path() / "").string();
}

bool read_boot_sector(u8 drive, std::span<u8, 512> sector) {
    // No sector is read: the caller gets zeros, and the result tells whether the drive has a
    // folder.
    std::ranges::fill(sector, 0);
    return floppy_folder(drive).has_value();
}

}  // namespace platform
