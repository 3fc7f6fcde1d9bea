#pragma once

namespace upgrade {

// The title and the usage.
void DrawBox();

}  // namespace upgrade
