// qel470cf, the configuration utility.
#pragma once

#include "platform/process.h"

namespace config {

int main(const platform::Arguments& arguments);

}  // namespace config
