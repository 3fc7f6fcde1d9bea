#include "upgrade/files/staging.h"

#include <algorithm>
#include <array>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "upgrade/console/ends.h"

namespace upgrade {
namespace {

using platform::File;

platform::Resident<std::array<u8, kImageSize>> buffer;

File open_or_quit(const std::string& name, FileError error) {
    auto file = File::open(name, File::Mode::read);
    if (!file) file_error(error, name);
    return std::move(*file);
}

}  // namespace

std::span<u8, kImageSize> image() { return *buffer; }

u64 GetFileSize(const std::string& SrcFile) {
    return open_or_quit(SrcFile, FileError::open_for_size).length();
}

std::size_t ReadFile(const std::string& SrcFile, std::span<u8> DataBuf, u64 Offset) {
    constexpr std::size_t kPieceSize = 0x2000;
    File file = open_or_quit(SrcFile, FileError::open_for_reading);
    platform::print("\nReading file %s, Offset = 0x%lx, Count = 0x%zx\n", SrcFile.c_str(), Offset,
                    DataBuf.size());
    if (!file.seek(Offset)) return 0;

    std::size_t done = 0;
    while (const auto count = file.read(DataBuf.subspan(done, std::min(kPieceSize, DataBuf.size() - done)))) {
        if (done > 0) platform::print(".");
        done += count;
    }
    return done;
}

}  // namespace upgrade
