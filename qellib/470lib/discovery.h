#pragma once

namespace qellib {

// Fills the controller table from every bus, with a line of output for each entry. Returns how many.
int init_all_qel();

}  // namespace qellib
