// Firmware image files with made-up contents, for trying, testing and timing the upgrade utility. Like
// the simulator, this has offsets of its own, so that a mistake in the utility cannot cancel out.
#pragma once

#include <string>

#include "platform/types.h"

namespace images {

enum Type : u8 { boot_block = 1, firmware, bios, bcu, diagnostics, bios_and_firmware, i2o };

struct Version {
    u8 major, minor, build = 2;
    char letter = '0';
};

// Bytes that differ with the type, the version and the place. A BIOS starts with the signature of an
// expansion ROM, and firmware with the tag in which a simulated controller finds its version.
std::string contents(Type type, std::size_t size, Version version);

// A header and the data. A file is any number of these.
std::string record(u8 type, u16 pci_device_id, Version version, const std::string& data);

// Firmware 4.08 and a BIOS for the default machine.
std::string sample();

// All five components of a bridge board, each filling its place.
std::string blank_board();

}  // namespace images
