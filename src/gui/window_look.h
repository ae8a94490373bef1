// The window's fonts and style. Japanese and Korean system fonts are read through a seam (a
// mapped view on Windows), so the choice is testable, and baked into the Dear ImGui atlas at
// the few sizes the panels use (font_of_size), in pixels of the window's DPI. Every size holds
// ASCII and the glyphs of the window's fixed texts, which keeps the atlas small and the first
// frame fast; the body size also holds every other character a text has shown it (names,
// paths, what the operator types, Hangul, 𠮷), noted by note_body_text and baked from the next
// bake on.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "gui/file_bytes.h"

namespace zel::gui {

struct FontFile {
  std::string name;                        // "jp" or "ko"
  std::shared_ptr<const FileBytes> bytes;  // handed to the toolkit untested
  std::string path;                        // where it was read, to read it again after drop_bytes
};

inline constexpr const char* kJapaneseFontCandidates[] = {
    "C:\\Windows\\Fonts\\YuGothM.ttc", "C:\\Windows\\Fonts\\meiryo.ttc", "C:\\Windows\\Fonts\\msgothic.ttc"};
inline constexpr const char* kKoreanFont = "C:\\Windows\\Fonts\\malgun.ttf";
// Dear ImGui's own font has no symbols and the Japanese fonts lack "⚠": the system's symbol
// font supplies the few symbols of the window's texts, after everything else.
inline constexpr const char* kSymbolFont = "C:\\Windows\\Fonts\\seguisym.ttf";
inline constexpr const char* kSymbolGlyphs = "…→ⓘ⚠×";

// The fonts in family order: the first Japanese candidate that reads, then the Korean font,
// each only when it could be read. Files after the first readable candidate are not read.
std::vector<FontFile> choose_window_fonts(const ReadWholeFile& read);
// The symbol font, when it can be read.
std::optional<FontFile> choose_symbol_font(const ReadWholeFile& read);

// The notice of the top band; its glyphs are baked at every size.
inline constexpr const char* kNoticeText = "作成したアイコンを開くと、保存した表示構成に切り替えてからランチャーを起動します。";

// Every non-ASCII character of the window's fixed texts.
const char* fixed_text_glyphs();

// Owns what the atlas points into until it is built: the font bytes and the glyph ranges.
class WindowFonts {
 public:
  // With `reread`, files that have a path can give up their bytes between bakes.
  WindowFonts(std::vector<FontFile> files, std::optional<FontFile> symbols, ReadWholeFile reread = {});
  WindowFonts(const WindowFonts&) = delete;
  WindowFonts& operator=(const WindowFonts&) = delete;

  // The atlas anew at the current scale, once every font it was made from is read again: one
  // font per baked size (the families merged in order, then the toolkit's own font, then the
  // symbols), the body size the default font. When a font cannot be read again, nothing is
  // held or cleared and the answer is false: the atlas stays, drawn at the current scale
  // through io.FontGlobalScale. A font the window drew with never goes missing; characters
  // noted meanwhile show as the fallback glyph until a bake succeeds.
  bool bake(ImGuiIO& io);

  // Takes note of the characters of a text the body size shows that are neither ASCII nor in
  // the fixed texts nor noted before (a kanji in a path or a typed name, Cyrillic in a monitor
  // name); they are baked from the next bake on. True when there was one; each character
  // counts once, found in the fonts or not.
  bool note_body_text(std::string_view text);
  // A character was noted since the last bake was tried.
  bool bake_due() const { return bake_due_; }

  // Lets go of the files that can be read again, once the atlas no longer points into them (it
  // has dropped its inputs, or been cleared): a view of a 46 MiB font keeps the pages it has
  // touched. The next bake reads them again.
  void drop_bytes();
  // The bytes of font files held now.
  std::size_t held_bytes() const;

 private:
  bool built_with(ImWchar c) const;
  bool read_again();
  void add_to(ImGuiIO& io);

  std::vector<FontFile> files_;
  std::optional<FontFile> symbols_;
  ReadWholeFile reread_;
  float baked_scale_ = 1.0f;  // the points scale of the atlas
  bool bake_due_ = false;
  // The atlas reads the ranges while it builds: fixed and symbols are made once, the body's at
  // each add_to.
  ImVector<ImWchar> fixed_ranges_;
  ImVector<ImWchar> symbol_ranges_;
  ImVector<ImWchar> body_ranges_;
  std::vector<ImWchar> extra_;  // in the order they were met
};

// Light theme, spacing 10 x 8, button margins 12 wide and frames 30 high at the body size, in
// points of the current scale (the toolkit's other sizes scaled alike).
void apply_window_style(ImGuiStyle& style);

// The DPI at which one toolkit point is one pixel.
inline constexpr unsigned kDefaultDpi = 96;

// Scale, fonts and style for the window's DPI (0 counts as 96): at start, and again when the
// window moves to a monitor of another DPI. True when the fonts were baked anew (the caller
// then makes the font texture anew); otherwise the atlas is drawn at the new scale.
bool set_up_look(ImGuiIO& io, WindowFonts& fonts, unsigned dpi);

}  // namespace zel::gui
