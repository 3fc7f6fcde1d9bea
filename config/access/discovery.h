#pragma once

namespace config {

// Fills the controller table, bus by bus, and returns how many were found.
int init_all_qel();

}  // namespace config
