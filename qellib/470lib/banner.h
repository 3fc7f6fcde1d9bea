// The rules of a double-lined box, 78 columns wide. Each starts a new line.
#pragma once

namespace qellib {

void DrawTop();
void DrawMiddle();
void DrawBase();

}  // namespace qellib
