// The information view: what the scan has learnt of one device.
#pragma once

namespace diag {

void device_info_item();

}  // namespace diag
