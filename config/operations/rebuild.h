#pragma once

namespace config {

// Brings a dead or write-only disk back into the redundant system drives that lie on it.
void rebuild_item();

}  // namespace config
