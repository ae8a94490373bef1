#include "gui/window_look.h"

#include <algorithm>

#include "gui/frame.h"
#include "support/text.h"

namespace zel::gui {

std::vector<FontFile> choose_window_fonts(const ReadWholeFile& read) {
  std::vector<FontFile> fonts;
  for (const char* candidate : kJapaneseFontCandidates) {
    if (auto bytes = read(candidate)) {
      fonts.push_back({"jp", std::move(bytes), candidate});
      break;
    }
  }
  // Korean comes right after "jp", or first when there is none.
  if (auto bytes = read(kKoreanFont)) fonts.push_back({"ko", std::move(bytes), kKoreanFont});
  return fonts;
}

std::optional<FontFile> choose_symbol_font(const ReadWholeFile& read) {
  if (auto bytes = read(kSymbolFont)) return FontFile{"symbols", std::move(bytes), kSymbolFont};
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
// Japanese font each time, and every page of a mapped file read), and frees data that it owns.
// It is told it owns the bytes, so it makes no copy, then that they are not its own, so it
// never frees them: every size reads the one view in FontFile.
ImFont* add_borrowed_font(ImFontAtlas& atlas, const FontFile& file, float pixels, ImFontConfig config,
                          const ImWchar* ranges) {
  const std::string_view bytes = file.bytes->view();
  config.FontDataOwnedByAtlas = true;
  // The toolkit never writes the data it is handed.
  ImFont* font = atlas.AddFontFromMemoryTTF(const_cast<char*>(bytes.data()), static_cast<int>(bytes.size()), pixels,
                                            &config, ranges);
  atlas.ConfigData.back().FontDataOwnedByAtlas = false;
  return font;
}

constexpr ImWchar kAscii[] = {0x0020, 0x007E, 0};

void build_ranges(ImFontGlyphRangesBuilder& builder, ImVector<ImWchar>& ranges) {
  ranges.clear();
  builder.BuildRanges(&ranges);
}

bool in_ranges(const ImVector<ImWchar>& ranges, ImWchar c) {
  for (int i = 0; i + 1 < ranges.Size && ranges[i] != 0; i += 2)
    if (c >= ranges[i] && c <= ranges[i + 1]) return true;
  return false;
}

}  // namespace

WindowFonts::WindowFonts(std::vector<FontFile> files, std::optional<FontFile> symbols, ReadWholeFile reread)
    : files_(std::move(files)), symbols_(std::move(symbols)), reread_(std::move(reread)) {
  ImFontGlyphRangesBuilder fixed;
  fixed.AddRanges(kAscii);
  fixed.AddText(fixed_text_glyphs());
  fixed.AddText(kNoticeText);
  build_ranges(fixed, fixed_ranges_);
  ImFontGlyphRangesBuilder symbols_in_use;
  symbols_in_use.AddText(kSymbolGlyphs);
  build_ranges(symbols_in_use, symbol_ranges_);
}

void WindowFonts::drop_bytes() {
  if (!reread_) return;
  for (FontFile& file : files_)
    if (!file.path.empty()) file.bytes.reset();
  if (symbols_ && !symbols_->path.empty()) symbols_->bytes.reset();
}

std::size_t WindowFonts::held_bytes() const {
  const auto held = [](const FontFile& file) { return file.bytes ? file.bytes->view().size() : 0; };
  std::size_t sum = symbols_ ? held(*symbols_) : 0;
  for (const FontFile& file : files_) sum += held(file);
  return sum;
}

bool WindowFonts::read_again() {
  bool all = true;
  const auto read = [&](FontFile& file) {
    if (!file.bytes && !file.path.empty() && reread_) file.bytes = reread_(file.path);
    all = all && file.bytes != nullptr;
  };
  for (FontFile& file : files_) read(file);
  if (symbols_) read(*symbols_);
  if (!all) drop_bytes();  // nothing points into them: the atlas is not touched
  return all;
}

bool WindowFonts::bake(ImGuiIO& io) {
  bake_due_ = false;
  if (!read_again()) {
    // Stretched, a little soft, rather than without the font.
    io.FontGlobalScale = points_scale() / baked_scale_;
    return false;
  }
  io.Fonts->Clear();
  add_to(io);
  io.FontGlobalScale = 1.0f;
  return true;
}

void WindowFonts::add_to(ImGuiIO& io) {
  ImFontAtlas& atlas = *io.Fonts;
  baked_scale_ = points_scale();

  // The body text also shows what the operator types and what Windows reports (names, paths,
  // error texts): what it has shown beyond the fixed texts comes on demand. Even the common
  // kanji (about 3,000) would cost every start more than the rest of the window's work.
  ImFontGlyphRangesBuilder body;
  body.AddRanges(fixed_ranges_.Data);
  for (const ImWchar c : extra_) body.AddChar(c);
  build_ranges(body, body_ranges_);

  ImFont* body_font = nullptr;
  for (const int points : kBakedSizes) {
    // Baked at the size in pixels of the current scale: crisp glyphs, not a stretched atlas.
    const float pixels = pt(static_cast<float>(points));
    const ImWchar* ranges = points == kBodyText ? body_ranges_.Data : fixed_ranges_.Data;
    ImFont* font = nullptr;
    for (const FontFile& file : files_) {
      ImFontConfig config;
      config.MergeMode = font != nullptr;  // the first font that has a glyph gives it
      // Horizontal oversampling triples the atlas; CJK text at these sizes does not need it.
      config.OversampleH = 1;
      config.OversampleV = 1;
      config.PixelSnapH = true;
      ImFont* added = add_borrowed_font(atlas, file, pixels, config, ranges);
      if (!font) font = added;
    }
    // The toolkit's own font comes last, for whatever the system fonts lack; with the same
    // ranges, not its own Latin-1 at every size.
    ImFontConfig own;
    own.SizePixels = pixels;
    own.GlyphRanges = ranges;
    own.MergeMode = font != nullptr;
    ImFont* added = atlas.AddFontDefault(&own);
    if (!font) font = added;
    if (symbols_) {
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
  return in_ranges(fixed_ranges_, c) || std::find(extra_.begin(), extra_.end(), c) != extra_.end();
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
  bake_due_ = bake_due_ || added;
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

bool set_up_look(ImGuiIO& io, WindowFonts& fonts, unsigned dpi) {
  set_points_scale(static_cast<float>(dpi == 0 ? kDefaultDpi : dpi) / static_cast<float>(kDefaultDpi));
  const bool baked = fonts.bake(io);
  apply_window_style(ImGui::GetStyle());
  return baked;
}

}  // namespace zel::gui
