#include "gui/window_look.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

#include "fakes/sim_display.h"
#include "gui/frame.h"
#include "gui/window_app.h"
#include "support/text.h"
#include "table_rows.h"

namespace zel::gui {
namespace {

// A fake C:\Windows\Fonts: the files it holds, and which of them were read.
struct FontFolder {
  std::set<std::string> present;
  std::vector<std::string> read;

  ReadWholeFile reader() {
    return [this](const std::string& path) -> std::shared_ptr<const FileBytes> {
      read.push_back(path);
      if (!present.count(path)) return nullptr;
      return copied_bytes("bytes of " + path);
    };
  }
};

const std::string kYuGothic = "C:\\Windows\\Fonts\\YuGothM.ttc";
const std::string kMeiryo = "C:\\Windows\\Fonts\\meiryo.ttc";
const std::string kMsGothic = "C:\\Windows\\Fonts\\msgothic.ttc";
const std::string kMalgun = "C:\\Windows\\Fonts\\malgun.ttf";

TEST(WindowFontChoice, FirstReadableJapaneseFontThenKorean) {
  const struct {
    const char* what;
    std::set<std::string> present;
    std::vector<std::string> names;  // family order
    std::vector<std::string> from;   // the file behind each
    std::vector<std::string> read;   // files read, in order
  } cases[] = {
      {"nothing", {}, {}, {}, {kYuGothic, kMeiryo, kMsGothic, kMalgun}},
      {"all three and Korean", {kYuGothic, kMeiryo, kMsGothic, kMalgun}, {"jp", "ko"}, {kYuGothic, kMalgun},
       {kYuGothic, kMalgun}},
      {"only msgothic", {kMsGothic}, {"jp"}, {kMsGothic}, {kYuGothic, kMeiryo, kMsGothic, kMalgun}},
      {"meiryo and msgothic", {kMeiryo, kMsGothic}, {"jp"}, {kMeiryo}, {kYuGothic, kMeiryo, kMalgun}},
      {"no Japanese, Korean present", {kMalgun}, {"ko"}, {kMalgun}, {kYuGothic, kMeiryo, kMsGothic, kMalgun}},
  };
  for_each_row(cases, [&](const auto& c) {
    SCOPED_TRACE(c.what);
    FontFolder folder{c.present, {}};
    const std::vector<FontFile> fonts = choose_window_fonts(folder.reader());
    ASSERT_EQ(fonts.size(), c.names.size());
    for (std::size_t i = 0; i < fonts.size(); ++i) {
      EXPECT_EQ(fonts[i].name, c.names[i]);
      EXPECT_EQ(fonts[i].bytes->view(), "bytes of " + c.from[i]);
    }
    EXPECT_EQ(folder.read, c.read);
  });
}

TEST(WindowFontChoice, SymbolFontIsOptional) {
  FontFolder folder;
  EXPECT_FALSE(choose_symbol_font(folder.reader()));
  folder.present.insert(kSymbolFont);
  const auto symbols = choose_symbol_font(folder.reader());
  ASSERT_TRUE(symbols);
  EXPECT_EQ(symbols->bytes->view(), std::string("bytes of ") + kSymbolFont);
}

// A Dear ImGui context of its own for each test.
class Atlas : public ::testing::Test {
 protected:
  void SetUp() override {
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini in the working folder
  }
  void TearDown() override { ImGui::DestroyContext(); }
  static void build() {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    ASSERT_NE(pixels, nullptr);
  }
  // A bake as the window makes it, at start and again after a text showed something new.
  static void bake(WindowFonts& fonts) {
    ASSERT_TRUE(fonts.bake(ImGui::GetIO()));
    build();
  }
};

TEST_F(Atlas, BakesEverySizeInTheOrderFontOfSizeExpects) {
  WindowFonts fonts({}, std::nullopt);  // no system fonts: the toolkit's own font at each size
  EXPECT_TRUE(fonts.bake(ImGui::GetIO()));
  build();
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  ASSERT_EQ(atlas.Fonts.Size, static_cast<int>(std::size(kBakedSizes)));
  for (int i = 0; i < atlas.Fonts.Size; ++i) EXPECT_EQ(atlas.Fonts[i]->FontSize, static_cast<float>(kBakedSizes[i]));
  EXPECT_EQ(ImGui::GetIO().FontDefault, atlas.Fonts[4]);
  EXPECT_EQ(ImGui::GetIO().FontDefault->FontSize, 17.0f);

  ImGui::GetIO().DisplaySize = ImVec2(100, 100);
  ImGui::NewFrame();
  for (const int pixels : kBakedSizes) EXPECT_EQ(font_of_size(pixels)->FontSize, static_cast<float>(pixels));
  EXPECT_EQ(font_of_size(18), ImGui::GetFont());
  ImGui::EndFrame();
}

const char kIpaGothic[] = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
const char kNanum[] = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::shared_ptr<const FileBytes> read_local(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  return copied_bytes(std::string(std::istreambuf_iterator<char>(in), {}));
}

// The characters of a text, as the atlas keys them.
std::set<ImWchar> characters(std::string_view text) {
  std::set<ImWchar> found;
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = 0;
    pos += decode_utf8(text, pos, c);
    found.insert(static_cast<ImWchar>(c));
  }
  return found;
}

// What every size may hold without being shown anything: ASCII, the fixed texts and the symbols.
std::set<ImWchar> fixed_characters() {
  std::set<ImWchar> fixed = characters(std::string(fixed_text_glyphs()) + kNoticeText + kSymbolGlyphs);
  for (ImWchar c = 0x20; c <= 0x7E; ++c) fixed.insert(c);
  fixed.insert('\t');  // the toolkit makes it of the space
  return fixed;
}

// The characters a font was baked with that are not in `allowed`.
std::set<ImWchar> beyond(const ImFont& font, const std::set<ImWchar>& allowed) {
  std::set<ImWchar> extra;
  for (const ImFontGlyph& glyph : font.Glyphs)
    if (!allowed.count(static_cast<ImWchar>(glyph.Codepoint))) extra.insert(static_cast<ImWchar>(glyph.Codepoint));
  return extra;
}

// With a real Japanese font every size has ASCII, the fixed texts and the symbols' fallback,
// and nothing else: not even a common kanji that no text shows.
TEST_F(Atlas, EverySizeHoldsOnlyAsciiAndTheFixedTexts) {
  auto ipa = read_local(kIpaGothic);
  auto dejavu = read_local(kDejaVu);
  if (!ipa || !dejavu) GTEST_SKIP() << "the Debian fonts are not installed";
  WindowFonts fonts({FontFile{"jp", ipa}}, FontFile{"symbols", dejavu});
  fonts.bake(ImGui::GetIO());
  build();
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  ASSERT_EQ(atlas.Fonts.Size, 8);
  const std::set<ImWchar> fixed = fixed_characters();
  for (const ImFont* font : atlas.Fonts) {
    SCOPED_TRACE(font->FontSize);
    EXPECT_EQ(beyond(*font, fixed), std::set<ImWchar>{});
    EXPECT_EQ(font->FindGlyphNoFallback(0x732B), nullptr);  // 猫: in no text of the window
    for (const ImWchar c : {ImWchar{'A'}, ImWchar{'9'}, ImWchar{0x30A2} /* ア */, ImWchar{0x5207} /* 切 */,
                            ImWchar{0x24D8} /* ⓘ */, ImWchar{0x26A0} /* ⚠ */, ImWchar{0x2026} /* … */})
      EXPECT_NE(font->FindGlyphNoFallback(c), nullptr) << std::hex << c;
  }
}

// Every size reads the one view of each font file that WindowFonts holds: the toolkit copies
// no file and frees none (a free of the borrowed bytes would stop the sanitizers), and the
// fonts bake again after the atlas has dropped its inputs.
TEST_F(Atlas, EverySizeBorrowsTheOneViewOfEachFile) {
  auto ipa = read_local(kIpaGothic);
  auto dejavu = read_local(kDejaVu);
  if (!ipa || !dejavu) GTEST_SKIP() << "the Debian fonts are not installed";
  WindowFonts fonts({FontFile{"jp", ipa}}, FontFile{"symbols", dejavu});
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  EXPECT_TRUE(fonts.note_body_text("猫"));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_TRUE(fonts.bake(ImGui::GetIO()));
    std::set<const void*> ipa_data, dejavu_data;
    for (const ImFontConfig& config : atlas.ConfigData) {
      if (config.FontData == ipa->view().data() || config.FontData == dejavu->view().data()) {
        EXPECT_FALSE(config.FontDataOwnedByAtlas);
      }
      if (config.FontDataSize == static_cast<int>(ipa->view().size())) ipa_data.insert(config.FontData);
      if (config.FontDataSize == static_cast<int>(dejavu->view().size())) dejavu_data.insert(config.FontData);
    }
    EXPECT_EQ(ipa_data, std::set<const void*>{ipa->view().data()});
    EXPECT_EQ(dejavu_data, std::set<const void*>{dejavu->view().data()});
    build();
    EXPECT_NE(atlas.Fonts[4]->FindGlyphNoFallback(0x732B), nullptr);  // 猫, noted
    EXPECT_NE(atlas.Fonts[4]->FindGlyphNoFallback(0x26A0), nullptr);  // ⚠, from the symbol font
    // What the window does once the texture is made, then at a rebake.
    atlas.ClearInputData();
    atlas.ClearTexData();
  }
}

// Once the atlas has dropped its inputs the fonts let go of every file, the symbol font too,
// and read them again for the next bake: only the files that were read, through the same
// reader, in family order. When one of them no longer reads, that bake keeps the atlas as it
// was and holds nothing; the next one, with every file back, bakes.
TEST_F(Atlas, FilesAreDroppedAfterABakeAndReadAgainForTheNext) {
  const auto ipa = read_local(kIpaGothic);
  const auto nanum = read_local(kNanum);
  const auto dejavu = read_local(kDejaVu);
  if (!ipa || !nanum || !dejavu) GTEST_SKIP() << "the Debian fonts are not installed";
  const std::string jp = kJapaneseFontCandidates[0];
  const std::map<std::string, std::shared_ptr<const FileBytes>> files = {
      {jp, ipa}, {kKoreanFont, nanum}, {kSymbolFont, dejavu}};
  const struct {
    const char* what;
    std::set<std::string> present;        // at start
    std::set<std::string> gone;           // before the second bake
    std::vector<std::string> read_again;  // by the second bake
    bool warning_sign;                    // ⚠ after the second bake, from the symbol font
  } cases[] = {
      {"Japanese only", {jp}, {}, {jp}, false},
      {"Japanese and symbols", {jp, kSymbolFont}, {}, {jp, kSymbolFont}, true},
      {"all three", {jp, kKoreanFont, kSymbolFont}, {}, {jp, kKoreanFont, kSymbolFont}, true},
      {"symbols only", {kSymbolFont}, {}, {kSymbolFont}, true},
      {"the symbol font gone", {jp, kSymbolFont}, {kSymbolFont}, {jp, kSymbolFont}, true},
      {"the Japanese font gone", {jp, kSymbolFont}, {jp}, {jp, kSymbolFont}, true},
      {"the Korean font gone", {jp, kKoreanFont, kSymbolFont}, {kKoreanFont}, {jp, kKoreanFont, kSymbolFont}, true},
  };
  for_each_row(cases, [&](const auto& c) {
    SCOPED_TRACE(c.what);
    ImGui::DestroyContext();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    std::set<std::string> present = c.present;
    std::vector<std::string> reads;
    const ReadWholeFile read = [&](const std::string& path) -> std::shared_ptr<const FileBytes> {
      reads.push_back(path);
      return present.count(path) ? files.at(path) : nullptr;
    };
    const auto bytes_of = [&](const std::set<std::string>& names) {
      std::size_t sum = 0;
      for (const std::string& name : names) sum += files.at(name)->view().size();
      return sum;
    };
    WindowFonts fonts(choose_window_fonts(read), choose_symbol_font(read), read);
    reads.clear();
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    ASSERT_TRUE(fonts.bake(ImGui::GetIO()));
    build();
    EXPECT_TRUE(reads.empty());
    EXPECT_EQ(fonts.held_bytes(), bytes_of(c.present));
    atlas.ClearInputData();
    fonts.drop_bytes();
    EXPECT_EQ(fonts.held_bytes(), 0u);
    const bool has_jp = c.present.count(jp) == 1;
    const ImFont* body_before = atlas.Fonts[4];
    const int glyphs_before = body_before->Glyphs.Size;

    for (const std::string& name : c.gone) present.erase(name);
    EXPECT_TRUE(fonts.note_body_text("齋"));
    EXPECT_EQ(fonts.bake(ImGui::GetIO()), c.gone.empty());
    EXPECT_EQ(reads, c.read_again);
    if (c.gone.empty()) {
      build();
      EXPECT_EQ(fonts.held_bytes(), bytes_of(present));
      // 齋 from the Japanese font read again; the toolkit's own font has no kanji.
      EXPECT_EQ(atlas.Fonts[4]->FindGlyphNoFallback(0x9F4B) != nullptr, has_jp);
    } else {
      // Nothing held, nothing cleared: the same fonts with the same glyphs, 齋 not among them.
      EXPECT_EQ(fonts.held_bytes(), 0u);
      ASSERT_EQ(atlas.Fonts.Size, 8);
      EXPECT_EQ(atlas.Fonts[4], body_before);
      EXPECT_EQ(atlas.Fonts[4]->Glyphs.Size, glyphs_before);
      EXPECT_EQ(atlas.Fonts[4]->FindGlyphNoFallback(0x9F4B), nullptr);
      EXPECT_NE(atlas.Fonts[4]->FindGlyphNoFallback(has_jp ? 0x30A2 /* ア */ : 'A'), nullptr);
      // Back again: the next bake has them all, and what was noted meanwhile.
      for (const std::string& name : c.gone) present.insert(name);
      EXPECT_FALSE(fonts.bake_due());
      EXPECT_TRUE(fonts.note_body_text("藤"));
      EXPECT_TRUE(fonts.bake(ImGui::GetIO()));
      build();
      EXPECT_EQ(fonts.held_bytes(), bytes_of(c.present));
      EXPECT_EQ(atlas.Fonts[4]->FindGlyphNoFallback(0x9F4B) != nullptr, has_jp);
    }
    EXPECT_EQ(atlas.Fonts[4]->FindGlyphNoFallback(0x26A0) != nullptr, c.warning_sign);
  });

  // Fonts that cannot be read again keep their bytes.
  WindowFonts kept({FontFile{"jp", ipa}}, FontFile{"symbols", dejavu});
  kept.drop_bytes();
  EXPECT_EQ(kept.held_bytes(), ipa->view().size() + dejavu->view().size());
}

// What the body size is shown beyond ASCII and the fixed texts (a kanji or Cyrillic in a
// monitor name or a path) is baked from the next build on; each character is noted once.
TEST_F(Atlas, BodySizeGrowsByTheCharactersItShows) {
  auto ipa = read_local(kIpaGothic);
  if (!ipa) GTEST_SKIP() << "the Debian fonts are not installed";
  WindowFonts fonts({FontFile{"jp", ipa}}, std::nullopt);
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  bake(fonts);
  const ImWchar zhe = 0x0416;  // Ж
  const ImWchar sai = 0x9F4B;  // 齋
  EXPECT_EQ(atlas.Fonts[4]->FindGlyphNoFallback(zhe), nullptr);
  EXPECT_EQ(atlas.Fonts[4]->FindGlyphNoFallback(sai), nullptr);

  EXPECT_FALSE(fonts.note_body_text("C:\\ZEL\\ランチャー.exe"));  // all baked already
  EXPECT_FALSE(fonts.note_body_text("\t\x7f "));  // controls are never drawn
  EXPECT_TRUE(fonts.note_body_text("Монитор Ж"));
  EXPECT_TRUE(fonts.note_body_text("C:\\Users\\齋藤\\a.exe"));
  EXPECT_FALSE(fonts.note_body_text("Ж 齋"));  // noted once

  bake(fonts);
  ASSERT_EQ(atlas.Fonts.Size, 8);
  EXPECT_NE(atlas.Fonts[4]->FindGlyphNoFallback(zhe), nullptr);
  EXPECT_NE(atlas.Fonts[4]->FindGlyphNoFallback(sai), nullptr);
  EXPECT_NE(atlas.Fonts[4]->FindGlyphNoFallback(0x30E9), nullptr);  // ラ: the fixed texts stay
  EXPECT_EQ(atlas.Fonts[1]->FindGlyphNoFallback(zhe), nullptr);      // the other sizes do not grow
}

// A kanji typed into a field costs its own glyph at the next bake, and nothing else.
TEST_F(Atlas, ANewKanjiAddsExactlyItsGlyph) {
  auto ipa = read_local(kIpaGothic);
  if (!ipa) GTEST_SKIP() << "the Debian fonts are not installed";
  WindowFonts fonts({FontFile{"jp", ipa}}, std::nullopt);
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  bake(fonts);
  std::vector<int> before;
  for (const ImFont* font : atlas.Fonts) before.push_back(font->Glyphs.Size);

  EXPECT_TRUE(fonts.note_body_text("ZEL猫"));
  bake(fonts);
  for (int i = 0; i < atlas.Fonts.Size; ++i) {
    SCOPED_TRACE(kBakedSizes[i]);
    EXPECT_EQ(atlas.Fonts[i]->Glyphs.Size, before[static_cast<std::size_t>(i)] + (i == 4 ? 1 : 0));
  }
  EXPECT_NE(atlas.Fonts[4]->FindGlyphNoFallback(0x732B), nullptr);
}

// Every text the body size shows that is not fixed is noted: each of them alone brings a new
// character, and once noted it is not new any more.
TEST_F(Atlas, EveryShownTextIsNoted) {
  const struct {
    const char* what;
    std::function<void(IconApp&)> put;  // puts 猫 into one text of the state
  } cases[] = {
      {"launcher field", [](IconApp& app) { app.launcher = "C:\\猫\\a.exe"; }},
      {"icon name field", [](IconApp& app) { app.icon_name = "猫"; }},
      {"status", [](IconApp& app) { app.status = StatusLine{true, "猫"}; }},
      {"monitor name", [](IconApp& app) { app.monitors[0].friendly_name = "猫"; }},
      {"monitor not in use",
       [](IconApp& app) {
         app.monitors[1].gdi_name.reset();
         app.monitors[1].friendly_name = "猫";
       }},
  };
  test::SimDisplay sim;
  two_side_by_side(sim);
  const IconApp shown = make_icon_app(GuiServices{&sim});
  {
    WindowFonts fonts({}, std::nullopt);
    EXPECT_FALSE(note_shown_texts(fonts, shown));  // the defaults: ASCII and fixed texts only
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    IconApp app = shown;
    c.put(app);
    WindowFonts fonts({}, std::nullopt);
    EXPECT_TRUE(note_shown_texts(fonts, app));
    EXPECT_FALSE(fonts.note_body_text("猫"));
    EXPECT_FALSE(note_shown_texts(fonts, app));
  }
}

// create_app bakes what the first frame shows: a kanji in a monitor name, the fields, the
// status, and nothing beyond them and the fixed texts.
TEST_F(Atlas, CreateAppBakesTheTextsTheFirstFrameShows) {
  auto ipa = read_local(kIpaGothic);
  if (!ipa) GTEST_SKIP() << "the Debian fonts are not installed";
  test::SimDisplay sim;
  constexpr display::Luid kGpu{0x3f0, 0};
  sim.adapters.push_back({kGpu, u"\\\\?\\PCI#VEN_1234"});
  sim.add_monitor(kGpu, 0, u"\\\\?\\DISPLAY#A#1", u"猫の画面", 1920, 1080, 0, 0);
  sim.add_monitor(kGpu, 1, u"\\\\?\\DISPLAY#B#2", u"Монитор", 1280, 1024, 1920, 0);
  IconApp app = make_icon_app(GuiServices{&sim});
  app.launcher = "D:\\齋藤\\a.exe";
  app.icon_name = "鑑";
  app.status = StatusLine{true, "凛"};
  const ReadWholeFile read = [&](const std::string& path) {
    return path == kJapaneseFontCandidates[0] ? ipa : nullptr;
  };
  std::unique_ptr<WindowFonts> fonts;
  ImGuiIO& io = ImGui::GetIO();
  const IconApp made = create_app(io, std::move(app), read, 96, fonts);
  build();
  ASSERT_EQ(made.monitors.size(), 2u);
  const std::set<ImWchar> shown = characters("猫の画面Монитор齋藤鑑凛");
  std::set<ImWchar> allowed = fixed_characters();
  allowed.insert(shown.begin(), shown.end());
  const ImFontAtlas& atlas = *io.Fonts;
  EXPECT_EQ(beyond(*atlas.Fonts[4], allowed), std::set<ImWchar>{});
  for (const ImWchar c : shown) EXPECT_NE(atlas.Fonts[4]->FindGlyphNoFallback(c), nullptr) << std::hex << c;
  for (const ImFont* font : atlas.Fonts) {
    if (font == atlas.Fonts[4]) continue;
    SCOPED_TRACE(font->FontSize);
    EXPECT_EQ(beyond(*font, fixed_characters()), std::set<ImWchar>{});
  }
  // Already baked: the first frame needs no second bake.
  EXPECT_FALSE(note_shown_texts(*fonts, made));
}

// create_app at 144 DPI: every font baked at 1.5 times its size in points, the style's sizes
// alike, the state kept. Moving to a 96 DPI monitor brings all back.
TEST_F(Atlas, CreateAppBakesAndStylesAtTheWindowsDpi) {
  test::SimDisplay sim;
  two_side_by_side(sim);
  FontFolder folder;
  std::unique_ptr<WindowFonts> fonts;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = "imgui.ini";
  const IconApp app = create_app(io, make_icon_app(GuiServices{&sim}), folder.reader(), 144, fonts);
  build();
  EXPECT_EQ(io.IniFilename, nullptr);
  EXPECT_FALSE(io.ConfigInputTextCursorBlink);
  EXPECT_EQ(app.monitors.size(), 2u);
  EXPECT_EQ(app.launcher, kDefaultLauncher);
  EXPECT_EQ(folder.read.size(), 5u);  // the three Japanese candidates, the Korean font, the symbols
  const auto expect_scale = [&](float scale) {
    SCOPED_TRACE(scale);
    EXPECT_EQ(points_scale(), scale);
    ImFontAtlas& atlas = *io.Fonts;
    ASSERT_EQ(atlas.Fonts.Size, static_cast<int>(std::size(kBakedSizes)));
    for (int i = 0; i < atlas.Fonts.Size; ++i)
      EXPECT_EQ(atlas.Fonts[i]->FontSize, static_cast<float>(kBakedSizes[i]) * scale);
    EXPECT_EQ(io.FontDefault->FontSize, 17.0f * scale);
    const ImGuiStyle& style = ImGui::GetStyle();
    EXPECT_EQ(style.ItemSpacing.x, 10.0f * scale);
    EXPECT_EQ(style.ItemSpacing.y, 8.0f * scale);
    EXPECT_EQ(style.FramePadding.x, 12.0f * scale);
    EXPECT_FLOAT_EQ(io.FontDefault->FontSize + 2.0f * style.FramePadding.y, 30.0f * scale);
    EXPECT_EQ(style.ScrollbarSize, ImGuiStyle().ScrollbarSize * scale);  // the toolkit's own sizes too
    io.DisplaySize = ImVec2(100, 100);
    ImGui::NewFrame();
    EXPECT_EQ(font_of_size(22)->FontSize, 22.0f * scale);
    ImGui::EndFrame();
  };
  expect_scale(1.5f);
  set_up_look(io, *fonts, 96);
  build();
  expect_scale(1.0f);
}

// 𠮷 (U+20BB7), beyond 16 bits, is noted and baked like any other character, from a font that
// has it (IPAmj Mincho, the test prefix's Japanese font).
TEST_F(Atlas, CharactersBeyondSixteenBitsAreBaked) {
  auto mincho = read_local("/usr/share/fonts/truetype/ipamj/ipamjm.ttf");
  if (!mincho) GTEST_SKIP() << "fonts-ipamj-mincho is not installed";
  WindowFonts fonts({FontFile{"jp", mincho}}, std::nullopt);
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  bake(fonts);
  const ImWchar yoshi = 0x20BB7;
  EXPECT_EQ(atlas.Fonts[4]->FindGlyphNoFallback(yoshi), nullptr);
  EXPECT_TRUE(fonts.note_body_text("C:\\𠮷野\\a.exe"));
  bake(fonts);
  EXPECT_NE(atlas.Fonts[4]->FindGlyphNoFallback(yoshi), nullptr);
}

// With a Korean font the body size bakes no Hangul at start (11,172 syllables would cost every
// start), only what a text shows, from the Korean font.
TEST_F(Atlas, HangulIsBakedOnDemand) {
  auto ipa = read_local(kIpaGothic);
  auto nanum = read_local(kNanum);
  if (!ipa || !nanum) GTEST_SKIP() << "the Debian fonts are not installed";
  WindowFonts fonts({FontFile{"jp", ipa}, FontFile{"ko", nanum}}, std::nullopt);
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  bake(fonts);
  const ImWchar han = 0xD55C, ga = 0xAC00;  // 한, 가
  EXPECT_EQ(atlas.Fonts[4]->FindGlyphNoFallback(han), nullptr);
  EXPECT_EQ(atlas.Fonts[4]->FindGlyphNoFallback(ga), nullptr);
  const int glyphs_at_start = atlas.Fonts[4]->Glyphs.Size;
  EXPECT_TRUE(fonts.note_body_text("C:\\게임\\한.exe"));
  bake(fonts);
  EXPECT_NE(atlas.Fonts[4]->FindGlyphNoFallback(han), nullptr);
  EXPECT_EQ(atlas.Fonts[4]->FindGlyphNoFallback(ga), nullptr);
  EXPECT_EQ(atlas.Fonts[4]->Glyphs.Size, glyphs_at_start + 3);  // 게, 임, 한
}

// A text field's edit copy keeps 𠮷: focusing the field and editing it writes back what it held.
TEST_F(Atlas, TextFieldsKeepCharactersBeyondSixteenBits) {
  ImGuiIO& io = ImGui::GetIO();
  build();
  io.DisplaySize = ImVec2(400, 100);
  io.DeltaTime = 1.0f / 60.0f;
  io.KeyMap[ImGuiKey_Backspace] = 8;
  const std::string launcher = "C:\\𠮷野\\launcher.exe";
  char field[128] = {};
  launcher.copy(field, sizeof(field) - 1);
  const auto frame = [&] {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("w", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::InputText("##launcher", field, sizeof(field));
    ImGui::End();
    ImGui::Render();
  };
  io.MousePos = ImVec2(250, 15);  // right of the text: the caret goes to its end
  frame();
  io.MouseDown[0] = true;
  frame();
  io.MouseDown[0] = false;
  frame();
  io.AddInputCharacter('x');
  frame();
  EXPECT_EQ(std::string(field), launcher + "x");
  io.KeysDown[8] = true;
  frame();
  io.KeysDown[8] = false;
  frame();
  EXPECT_EQ(std::string(field), launcher);
}

TEST(WindowStyle, SpacingAndThirtyHighFrames) {
  ImGuiStyle style;
  apply_window_style(style);
  EXPECT_EQ(style.ItemSpacing.x, 10.0f);
  EXPECT_EQ(style.ItemSpacing.y, 8.0f);
  EXPECT_EQ(style.FramePadding.x, 12.0f);
  EXPECT_EQ(17.0f + 2.0f * style.FramePadding.y, 30.0f);
  ImGuiStyle light;
  ImGui::StyleColorsLight(&light);
  for (int i = 0; i < ImGuiCol_COUNT; ++i) {
    EXPECT_EQ(style.Colors[i].x, light.Colors[i].x);
    EXPECT_EQ(style.Colors[i].w, light.Colors[i].w);
  }
}

}  // namespace
}  // namespace zel::gui
