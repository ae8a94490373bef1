// When the window loop draws: which messages call for a frame, and whether a frame's picture
// differs from the one on the screen. Under llvmpipe drawing and presenting a frame is most
// of its cost, so an idle window builds its 2-second refresh frame but shows it only when its
// picture changed.
#pragma once

#include <imgui.h>

#include <chrono>
#include <optional>
#include <vector>

#include "gui/frame.h"

namespace zel::gui {

// Messages that change nothing the toolkit or the panels see. Wine's mouse tracking posts
// WM_SYSTIMER (an undocumented message of the system's own timers) every 400 ms while the
// pointer rests over the window; a frame after each kept the idle window busy.
inline constexpr unsigned kWmNull = 0x0000;
inline constexpr unsigned kWmSysTimer = 0x0118;

// False for a message after which the next frame would be the same as the last one.
bool message_asks_for_frame(unsigned message);

// The picture on the screen, kept as the bytes that decide what a frame draws: the display
// rectangle, every vertex and index, and each command's clip rectangle, texture and ranges.
class ShownPicture {
 public:
  // True when the frame would draw something other than what is shown (or nothing is known
  // to be shown); the caller then draws and presents it, and it counts as shown.
  bool needs_drawing(const ImDrawData& frame);
  // The screen lost the picture (a paint request): the next frame is drawn whatever it holds.
  void forget() { known_ = false; }

 private:
  std::vector<unsigned char> shown_;
  std::vector<unsigned char> next_;
  bool known_ = false;
};

// What the loop does with a frame it has built.
struct FrameOutcome {
  bool show = true;
  // When the next frame is due without a message: at once (zero), after a delay, or not
  // before one (nothing).
  std::optional<std::chrono::milliseconds> next_after;
};

// A frame that asked to be drawn again at once is not shown, and the next one follows at once;
// after kMaxDiscards in a row one is shown anyway, so a panel that asks in every frame cannot
// keep the window from ever showing one.
class FrameSchedule {
 public:
  static constexpr int kMaxDiscards = 3;
  // `took_input`: messages came before the frame. Dear ImGui settles some state (hover after a
  // click, sizes) one frame late, so a frame without input follows at once.
  FrameOutcome after(const FrameRequests& requests, bool took_input);

 private:
  int discarded_ = 0;
};

}  // namespace zel::gui
