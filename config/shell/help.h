// The help that F1 shows for the screen in front.
#pragma once

#include "screen/keys.h"

namespace config {

enum class Topic {
    main_menu,
    automatic,
    new_configuration,
    view_configuration,
    rebuild,
    initialize,
    check,
    tools,
    select_controller,
    advanced,
    diagnostics,
    add_capacity,
};

// Sets the topic until the end of its scope.
class [[nodiscard]] HelpTopic {
public:
    explicit HelpTopic(Topic topic);
    HelpTopic(const HelpTopic&) = delete;
    ~HelpTopic();

private:
    Topic outer_;
};

void show_help();
screen::KeyBinding install_help_key();

}  // namespace config
