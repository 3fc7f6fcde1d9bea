/*
 * Holds the controller table, which discovery fills, and the index that current_controller uses
 * unchecked, so the table must not be empty then.
 */
#include "diag/access/controller_table.h"

namespace diag {

std::vector<CLTR> cltr;
std::size_t curr_qel = 0;

}  // namespace diag
