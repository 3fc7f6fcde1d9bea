// A disk, or a CD-ROM drive: to the programs that is a disk which cannot be written.
#pragma once

#include <functional>

#include "sim/devices/device.h"
#include "sim/devices/sparse_blocks.h"

namespace sim {

class Disk final : public Device {
public:
    explicit Disk(const DeviceDescription& d)
        : Device{d}, contents{d.block_size}, selected_block_size_{d.block_size} {}

    void reformat(u32 block_size);  // the same bytes, in blocks of this size, and all of them zero

    SparseBlocks contents;
    std::function<void(u32 block_size)> on_new_block_size;

private:
    ScsiResult perform(Cdb cdb, DataPhase& data) override;
    ScsiResult transfer(Cdb cdb, DataPhase& data);
    ScsiResult select_mode(std::span<const u8> parameters);
    ScsiResult format();
    bool read_only() const { return description.write_protected || description.type == DeviceType::cdrom; }

    u32 selected_block_size_;  // takes effect with the next format
};

}  // namespace sim
