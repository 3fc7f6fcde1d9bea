// The firmware upgrade utility. Its folders are floors, from the bottom: console, files, boards, modes.
#pragma once

#include "platform/process.h"

namespace upgrade {

int main(const platform::Arguments& arguments);

}  // namespace upgrade
