// Asking the operator.
#pragma once

#include <string>

namespace upgrade {

// Asks until the key is Y or N. Yes, unasked, in quiet mode; no at the end of input.
bool GetUserConfirmation(const char* Msg);

// The next word typed, on whatever line. The end of input ends the run.
std::string read_word();

}  // namespace upgrade
