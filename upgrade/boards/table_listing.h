// A flash descriptor table in print.
#pragma once

#include "protocol/flash.h"

namespace upgrade {

// A table from a file has not been flashed, so its flash dates mean nothing.
enum class TableSource { controller, file };

// A line for each component. Fails if that is no descriptor table.
bool ShowBinaryVersions(const SYSFLASHDESCRIPTORTBL& table, TableSource source);

void ShowBoardData(const SYSFLASHDESCRIPTORTBL& table);

}  // namespace upgrade
