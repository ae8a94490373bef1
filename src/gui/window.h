// The icon maker window: opens it on the main thread and returns when it has closed.
#pragma once

namespace zel::gui {

void start_gui();

}  // namespace zel::gui
