// What the window runs once before its first frame, after its first reading of the monitors
// (make_icon_app): the fonts and style for its DPI, baked with the texts the state shows. Free
// of Windows, so the native tests run it with a fake font folder and the simulated display.
#pragma once

#include <memory>
#include <optional>

#include "gui/frame_pacing.h"
#include "gui/icon_app.h"
#include "gui/window_look.h"

namespace zel::gui {

// The fonts are kept in `fonts`: the atlas points into their bytes until it is built again.
IconApp create_app(ImGuiIO& io, IconApp app, const ReadWholeFile& read, unsigned dpi,
                   std::unique_ptr<WindowFonts>& fonts);

// Notes with the fonts every text of the state that the body size shows and that is not one of
// the window's fixed texts: the two fields (what the operator typed, or the file dialog chose),
// the status and the monitors' names. True when one had characters the fonts lack.
bool note_shown_texts(WindowFonts& fonts, const IconApp& app);

// The window loop's steps around each frame that need no Windows: the fonts between frames,
// what a built frame showed, and what becomes of it. The window and the tests drive it alike:
// before_frame (then the texture, when it says so, and texture_made), a frame of the panels,
// after_frame.
class FrameSteps {
 public:
  explicit FrameSteps(WindowFonts& fonts) : fonts_(fonts) {}

  // The window moved to a monitor of this DPI: fonts and style follow before the next frame.
  void move_to_dpi(unsigned dpi) { new_dpi_ = dpi; }
  // Between frames: the look at a new DPI, or the fonts baked again with the characters the
  // last frame showed. True when the atlas was made anew, so the caller makes its texture.
  bool before_frame(ImGuiIO& io);
  // Once the texture holds the atlas, its pixels, its inputs and the font files are let go: a
  // bake reads the files again.
  void texture_made(ImGuiIO& io);
  // After the panels built a frame: its texts are noted, and one with characters the atlas
  // lacks would show them as the fallback glyph, so the frame asks to be drawn again at once,
  // after the bake that has them. Renders the frame and says what the loop does with it.
  FrameOutcome after_frame(const IconApp& app, bool took_input);

 private:
  WindowFonts& fonts_;
  std::optional<unsigned> new_dpi_;
  FrameSchedule schedule_;
};

}  // namespace zel::gui
