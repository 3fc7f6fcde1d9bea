#include "machines/images/images.h"

#include <random>

namespace images {
namespace {

constexpr std::size_t kHeaderSize = 512, kBiosSize = 0x8000;

void put(std::string& bytes, std::size_t offset, unsigned width, std::size_t value) {
    for (unsigned i = 0; i < width; ++i) bytes[offset + i] = static_cast<char>(value >> 8 * i);
}

std::string component(Type type, u16 pci_device_id, std::size_t size, Version version) {
    return record(type, pci_device_id, version, contents(type, size, version));
}

}  // namespace

std::string contents(Type type, std::size_t size, Version version) {
    if (type == bios_and_firmware)
        return contents(bios, kBiosSize, version) + contents(firmware, size - kBiosSize, version);

    std::string bytes;
    if (type == bios) bytes = "\x55\xAA";
    if (type == firmware) {
        bytes = "QEL470 FIRMWARE ";
        for (const u8 number : {version.major, version.minor, version.build})
            bytes += static_cast<char>(number);
        bytes += version.letter;
    }
    std::minstd_rand random(type << 16 | version.major << 8 | version.minor);
    while (bytes.size() < size) bytes += static_cast<char>(random() >> 8);
    bytes.resize(size);
    return bytes;
}

std::string record(u8 type, u16 pci_device_id, Version version, const std::string& data) {
    constexpr u8 kNormalEncoding = 2, kDay = 15, kJuly = 6;
    constexpr u16 kYear = 1998;
    const std::string info = "Sample " + std::to_string(version.major) + (version.minor < 10 ? ".0" : ".") +
                             std::to_string(version.minor);
    std::string header = "TIMGTORZ";
    header.resize(kHeaderSize);
    put(header, 8, 4, kHeaderSize + data.size());
    put(header, 12, 1, kNormalEncoding);
    put(header, 13, 1, type);
    header[14] = version.letter;
    put(header, 16, 1, version.major);
    put(header, 17, 1, version.minor);
    put(header, 18, 1, version.build);  // the turn number, which is what firmware reports
    put(header, 19, 1, version.build);
    put(header, 20, 1, kDay);
    put(header, 21, 1, kJuly);
    put(header, 22, 2, kYear);
    info.copy(&header[24], info.size());
    put(header, 88, 2, pci_device_id);
    return header + data;
}

std::string sample() {
    return component(firmware, 0x10, 0x38000, {4, 8}) + component(bios, 0x10, kBiosSize, {1, 12});
}

std::string blank_board() {
    return component(boot_block, 0x20, 0x10000, {1, 2}) + component(firmware, 0x20, 0x40000, {5, 8}) +
           component(bios, 0x20, 0xFC00, {1, 12}) + component(bcu, 0x20, 0x28000, {2, 1}) +
           component(diagnostics, 0x20, 0x10000, {1, 5});
}

}  // namespace images
