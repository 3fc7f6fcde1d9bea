// Requests to the ASPI manager. Only its first host adapter is used.
#pragma once

#include <optional>
#include <span>

#include "platform/types.h"
#include "protocol/aspi.h"

namespace config {

// False if there is no manager; nothing else here may be called then.
bool SCSI_open_aspi();

// The host adapter's own SCSI id, or a target's peripheral device type. No value if it does not answer.
std::optional<u8> aspi_host_inquiry();
std::optional<u8> aspi_device_type(u8 target);

// The data's address is linear.
aspi::ExecuteIo io_request(u8 target, std::span<const u8> cdb, aspi::Direction direction, u32 data = 0,
                           u32 data_length = 0);
std::span<const u8> sense_of(const aspi::ExecuteIo& request);

// The block lies in conventional memory.
enum class Wait { no, yes };
void aspi_call(aspi::Header& block, Wait wait);

}  // namespace config
