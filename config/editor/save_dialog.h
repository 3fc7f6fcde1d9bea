#pragma once

namespace config {

enum class SaveOutcome { saved, unsaved, unanswered };

// With `standby_note`, it explains that a save would only make standby drives.
SaveOutcome save_dialog(bool standby_note);

}  // namespace config
