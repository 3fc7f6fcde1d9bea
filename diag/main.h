// qel470dg, the diagnostics utility.
#pragma once

#include "platform/process.h"

namespace diag {

int main(const platform::Arguments& arguments);

}  // namespace diag
