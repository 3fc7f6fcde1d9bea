// A tape drive, with blocks of a fixed length or records of any length.
#pragma once

#include "sim/devices/device.h"

namespace sim {

class Tape final : public Device {
public:
    using Device::Device;

    std::vector<Bytes> records;

private:
    ScsiResult perform(Cdb cdb, DataPhase& data) override;
    ScsiResult read(u32 count, u32 length, DataPhase& data);
    ScsiResult write(u32 count, u32 length, DataPhase& data);
    ScsiResult erase(bool long_erase);
    u32 blocks_in(std::size_t record_length) const;
    bool pass_record();

    std::size_t next_record_ = 0;
    u32 next_block_ = 0;
};

}  // namespace sim
