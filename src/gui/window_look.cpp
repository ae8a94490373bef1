#include "gui/window_look.h"

#include <algorithm>

#include "gui/frame.h"
#include "support/text.h"

namespace zel::gui {

std::vector<FontFile> choose_window_fonts(const ReadWholeFile& read) {
  std::vector<FontFile> fonts;
  for (const char* candidate : kJapaneseFontCandidates) {
    if (auto bytes = read(candidate)) {
      fonts.push_back({"jp", std::move(*bytes), candidate});
      break;
    }
  }
  // Korean comes right after "jp", or first when there is none.
  if (auto bytes = read(kKoreanFont)) fonts.push_back({"ko", std::move(*bytes), kKoreanFont});
  return fonts;
}

std::optional<FontFile> choose_symbol_font(const ReadWholeFile& read) {
  if (auto bytes = read(kSymbolFont)) return FontFile{"symbols", std::move(*bytes), kSymbolFont};
  return std::nullopt;
}

const char* fixed_text_glyphs() {
  // Every character above ASCII in the window's own texts (labels, buttons, hover texts,
  // statuses, the overview's words and the arrangement phrase); ASCII is added separately.
  return "×…→ⓘ⚠、。「」あいえかがきくこさしじすずせそただつてでとどなにのはべまみめも"
         "らりるれわをんァアィイエォカキクグコサシジスセタダチッデトドニバパフプポムメモャ"
         "ョラリルレロン・ー一上不中今他位作使保像元入内再処出切列別力動参取台号各合同名否"
         "在壊変失存定実度式張形待後得復成択押拒拡指挙接敗整既明時更書替未検構権機正照現理"
         "用画番異直確示秒称管組続置者蔵行表製複見解設認読識起込選部配閉開間限面？";
}

namespace {

// Dear ImGui 1.86 copies font data that the atlas does not own, once per size (7 MiB for the
// Japanese font each time), and frees data that it owns. It is told it owns the bytes, so it
// makes no copy, then that they are not its own, so it never frees them: every size reads the
// one copy in FontFile.
ImFont* add_borrowed_font(ImFontAtlas& atlas, FontFile& file, float pixels, ImFontConfig config,
                          const ImWchar* ranges) {
  config.FontDataOwnedByAtlas = true;
  ImFont* font =
      atlas.AddFontFromMemoryTTF(file.bytes.data(), static_cast<int>(file.bytes.size()), pixels, &config, ranges);
  atlas.ConfigData.back().FontDataOwnedByAtlas = false;
  return font;
}

}  // namespace

WindowFonts::WindowFonts(std::vector<FontFile> files, std::optional<FontFile> symbols, ReadWholeFile reread)
    : files_(std::move(files)), symbols_(std::move(symbols)), reread_(std::move(reread)) {}

void WindowFonts::drop_bytes() {
  if (!reread_) return;
  for (FontFile& file : files_)
    if (!file.path.empty()) std::string().swap(file.bytes);
  if (symbols_ && !symbols_->path.empty()) std::string().swap(symbols_->bytes);
}

std::size_t WindowFonts::held_bytes() const {
  std::size_t held = symbols_ ? symbols_->bytes.size() : 0;
  for (const FontFile& file : files_) held += file.bytes.size();
  return held;
}

namespace {

void read_again(const ReadWholeFile& reread, FontFile& file) {
  if (file.bytes.empty() && !file.path.empty() && reread) file.bytes = reread(file.path).value_or(std::string());
}

}  // namespace

void WindowFonts::add_to(ImGuiIO& io) {
  static const ImWchar kAscii[] = {0x0020, 0x007E, 0};
  ImFontAtlas& atlas = *io.Fonts;
  for (FontFile& file : files_) read_again(reread_, file);
  if (symbols_) read_again(reread_, *symbols_);

  ImFontGlyphRangesBuilder fixed;
  fixed.AddRanges(kAscii);
  fixed.AddText(fixed_text_glyphs());
  fixed.AddText(kNoticeText);
  fixed_ranges_.clear();
  fixed.BuildRanges(&fixed_ranges_);

  // The body text also shows what the operator types and what Windows reports (names, error
  // texts), so it carries the whole Japanese ranges. Hangul (11,172 syllables) comes on demand
  // like the rarer kanji: baking it whole would cost every start time and memory.
  ImFontGlyphRangesBuilder body;
  body.AddRanges(atlas.GetGlyphRangesJapanese());
  body.AddText(fixed_text_glyphs());
  for (const ImWchar c : extra_) body.AddChar(c);
  body_ranges_.clear();
  body.BuildRanges(&body_ranges_);

  ImFontGlyphRangesBuilder symbols;
  symbols.AddText(kSymbolGlyphs);
  symbol_ranges_.clear();
  symbols.BuildRanges(&symbol_ranges_);

  ImFont* body_font = nullptr;
  for (const int points : kBakedSizes) {
    // Baked at the size in pixels of the current scale: crisp glyphs, not a stretched atlas.
    const float pixels = pt(static_cast<float>(points));
    const ImWchar* ranges = points == kBodyText ? body_ranges_.Data : fixed_ranges_.Data;
    ImFont* font = nullptr;
    for (FontFile& file : files_) {
      if (file.bytes.empty()) continue;  // no longer reads
      ImFontConfig config;
      config.MergeMode = font != nullptr;  // the first font that has a glyph gives it
      // Horizontal oversampling triples the atlas; CJK text at these sizes does not need it.
      config.OversampleH = 1;
      config.OversampleV = 1;
      config.PixelSnapH = true;
      ImFont* added = add_borrowed_font(atlas, file, pixels, config, ranges);
      if (!font) font = added;
    }
    // The toolkit's own font comes last, for whatever the system fonts lack.
    ImFontConfig own;
    own.SizePixels = pixels;
    own.MergeMode = font != nullptr;
    ImFont* added = atlas.AddFontDefault(&own);
    if (!font) font = added;
    if (symbols_ && !symbols_->bytes.empty()) {
      ImFontConfig config;
      config.MergeMode = true;
      config.OversampleH = 1;
      config.OversampleV = 1;
      config.PixelSnapH = true;
      add_borrowed_font(atlas, *symbols_, pixels, config, symbol_ranges_.Data);
    }
    if (points == kBodyText) body_font = font;
  }
  io.FontDefault = body_font;
}

bool WindowFonts::built_with(ImWchar c) const {
  if (c < 0x20 || c == 0x7F) return true;  // controls are never drawn
  for (int i = 0; i + 1 < body_ranges_.Size && body_ranges_[i] != 0; i += 2)
    if (c >= body_ranges_[i] && c <= body_ranges_[i + 1]) return true;
  return std::find(extra_.begin(), extra_.end(), c) != extra_.end();
}

bool WindowFonts::note_body_text(std::string_view text) {
  bool added = false;
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = 0;
    pos += decode_utf8(text, pos, c);
    if (built_with(static_cast<ImWchar>(c))) continue;
    extra_.push_back(static_cast<ImWchar>(c));
    added = true;
  }
  return added;
}

void apply_window_style(ImGuiStyle& style) {
  style = ImGuiStyle();
  ImGui::StyleColorsLight(&style);
  style.ItemSpacing = ImVec2(10.0f, 8.0f);
  style.FramePadding.x = 12.0f;
  // The toolkit's own sizes (scroll bars, roundings, paddings) are points as well.
  style.ScaleAllSizes(points_scale());
  // Buttons, text fields and drag fields are one body line and two margins high: a vertical
  // margin of 6.5 points makes them 30 high, the minimum height of interactive widgets.
  style.FramePadding.y = pt(30.0f - static_cast<float>(kBodyText)) / 2.0f;
}

void set_up_look(ImGuiIO& io, WindowFonts& fonts, unsigned dpi) {
  set_points_scale(static_cast<float>(dpi == 0 ? kDefaultDpi : dpi) / static_cast<float>(kDefaultDpi));
  io.Fonts->Clear();
  fonts.add_to(io);
  apply_window_style(ImGui::GetStyle());
}

}  // namespace zel::gui
