#include "gui/window_look.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "fakes/sim_display.h"
#include "gui/frame.h"
#include "gui/window_app.h"

namespace zel::gui {
namespace {

// A fake C:\Windows\Fonts: the files it holds, and which of them were read.
struct FontFolder {
  std::set<std::string> present;
  std::vector<std::string> read;

  ReadWholeFile reader() {
    return [this](const std::string& path) -> std::optional<std::string> {
      read.push_back(path);
      if (!present.count(path)) return std::nullopt;
      return "bytes of " + path;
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FontFolder folder{c.present, {}};
    const std::vector<FontFile> fonts = choose_window_fonts(folder.reader());
    ASSERT_EQ(fonts.size(), c.names.size());
    for (std::size_t i = 0; i < fonts.size(); ++i) {
      EXPECT_EQ(fonts[i].name, c.names[i]);
      EXPECT_EQ(fonts[i].bytes, "bytes of " + c.from[i]);
    }
    EXPECT_EQ(folder.read, c.read);
  }
}

TEST(WindowFontChoice, SymbolFontIsOptional) {
  FontFolder folder;
  EXPECT_FALSE(choose_symbol_font(folder.reader()));
  folder.present.insert(kSymbolFont);
  const auto symbols = choose_symbol_font(folder.reader());
  ASSERT_TRUE(symbols);
  EXPECT_EQ(symbols->bytes, std::string("bytes of ") + kSymbolFont);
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
};

TEST_F(Atlas, BakesEverySizeInTheOrderFontOfSizeExpects) {
  WindowFonts fonts({}, std::nullopt);  // no system fonts: the toolkit's own font at each size
  fonts.add_to(ImGui::GetIO());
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

std::optional<std::string> read_local(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// With a real Japanese font: the body size has the whole Japanese range, the other sizes only
// the window's own characters, and every size has the notice and the warning sign's fallback.
TEST_F(Atlas, OnlyTheBodySizeCarriesTheWholeJapaneseRange) {
  auto ipa = read_local("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf");
  auto dejavu = read_local("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  if (!ipa || !dejavu) GTEST_SKIP() << "the Debian fonts are not installed";
  WindowFonts fonts({FontFile{"jp", std::move(*ipa)}}, FontFile{"symbols", std::move(*dejavu)});
  fonts.add_to(ImGui::GetIO());
  build();
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  ASSERT_EQ(atlas.Fonts.Size, 8);
  const ImFont* body = atlas.Fonts[4];
  const ImFont* small = atlas.Fonts[1];
  const ImWchar cat = 0x732B;  // 猫: in no text of the window
  EXPECT_NE(body->FindGlyphNoFallback(cat), nullptr);
  EXPECT_EQ(small->FindGlyphNoFallback(cat), nullptr);
  for (const ImFont* font : atlas.Fonts) {
    SCOPED_TRACE(font->FontSize);
    for (const ImWchar c : {ImWchar{'A'}, ImWchar{'9'}, ImWchar{0x30A2} /* ア */, ImWchar{0x5207} /* 切 */,
                            ImWchar{0x24D8} /* ⓘ */, ImWchar{0x26A0} /* ⚠ */, ImWchar{0x2026} /* … */})
      EXPECT_NE(font->FindGlyphNoFallback(c), nullptr) << std::hex << c;
  }
}

// Every size reads the one copy of each font file that WindowFonts holds: the toolkit copies
// no file and frees none (a free of the borrowed bytes would stop the sanitizers), and the
// fonts bake again after the atlas has dropped its inputs.
TEST_F(Atlas, EverySizeBorrowsTheOneCopyOfEachFile) {
  auto ipa = read_local("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf");
  auto dejavu = read_local("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  if (!ipa || !dejavu) GTEST_SKIP() << "the Debian fonts are not installed";
  const auto ipa_size = static_cast<int>(ipa->size()), dejavu_size = static_cast<int>(dejavu->size());
  WindowFonts fonts({FontFile{"jp", std::move(*ipa)}}, FontFile{"symbols", std::move(*dejavu)});
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    fonts.add_to(ImGui::GetIO());
    std::set<const void*> ipa_data, dejavu_data;
    for (const ImFontConfig& config : atlas.ConfigData) {
      if (config.FontDataSize == ipa_size) ipa_data.insert(config.FontData);
      if (config.FontDataSize == dejavu_size) dejavu_data.insert(config.FontData);
      if (config.FontDataSize == ipa_size || config.FontDataSize == dejavu_size) {
        EXPECT_FALSE(config.FontDataOwnedByAtlas);
      }
    }
    EXPECT_EQ(ipa_data.size(), 1u);
    EXPECT_EQ(dejavu_data.size(), 1u);
    build();
    EXPECT_NE(atlas.Fonts[4]->FindGlyphNoFallback(0x732B), nullptr);  // 猫
    EXPECT_NE(atlas.Fonts[4]->FindGlyphNoFallback(0x26A0), nullptr);  // ⚠, from the symbol font
    // What the window does once the texture is made, then at a rebake.
    atlas.ClearInputData();
    atlas.ClearTexData();
    atlas.Clear();
  }
}

// Once the atlas has dropped its inputs the fonts let go of the files' bytes and read them
// again for the next bake: only the files that were read, through the same reader.
TEST_F(Atlas, FileBytesAreDroppedAfterABakeAndReadAgainForTheNext) {
  const auto ipa = read_local("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf");
  if (!ipa) GTEST_SKIP() << "the Debian fonts are not installed";
  std::vector<std::string> reads;
  const ReadWholeFile read = [&](const std::string& path) -> std::optional<std::string> {
    reads.push_back(path);
    return path == kJapaneseFontCandidates[0] ? ipa : std::nullopt;
  };
  WindowFonts fonts(choose_window_fonts(read), choose_symbol_font(read), read);
  reads.clear();
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  fonts.add_to(ImGui::GetIO());
  build();
  EXPECT_TRUE(reads.empty());
  EXPECT_EQ(fonts.held_bytes(), ipa->size());
  atlas.ClearInputData();
  fonts.drop_bytes();
  EXPECT_EQ(fonts.held_bytes(), 0u);

  EXPECT_TRUE(fonts.note_body_text("齋"));
  atlas.Clear();
  fonts.add_to(ImGui::GetIO());
  build();
  EXPECT_EQ(reads, std::vector<std::string>{kJapaneseFontCandidates[0]});
  EXPECT_NE(atlas.Fonts[4]->FindGlyphNoFallback(0x9F4B), nullptr);  // 齋, from the file read again

  // Fonts that cannot be read again keep their bytes.
  WindowFonts kept({FontFile{"jp", *ipa}}, std::nullopt);
  kept.drop_bytes();
  EXPECT_EQ(kept.held_bytes(), ipa->size());
}

// What the body size is shown beyond its ranges (a Cyrillic monitor name, a rare kanji in a
// path) is baked from the next build on; each character is noted once.
TEST_F(Atlas, BodySizeGrowsByTheCharactersItShows) {
  auto ipa = read_local("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf");
  if (!ipa) GTEST_SKIP() << "the Debian fonts are not installed";
  WindowFonts fonts({FontFile{"jp", std::move(*ipa)}}, std::nullopt);
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  fonts.add_to(ImGui::GetIO());
  build();
  const ImWchar zhe = 0x0416;  // Ж
  const ImWchar sai = 0x9F4B;  // 齋: not among the common kanji
  EXPECT_EQ(atlas.Fonts[4]->FindGlyphNoFallback(zhe), nullptr);
  EXPECT_EQ(atlas.Fonts[4]->FindGlyphNoFallback(sai), nullptr);

  EXPECT_FALSE(fonts.note_body_text("C:\\ZEL\\ランチャー 猫.exe"));  // all baked already
  EXPECT_FALSE(fonts.note_body_text("\t\x7f "));  // controls are never drawn
  EXPECT_TRUE(fonts.note_body_text("Монитор Ж"));
  EXPECT_TRUE(fonts.note_body_text("C:\\Users\\齋藤\\a.exe"));
  EXPECT_FALSE(fonts.note_body_text("Ж 齋"));  // noted once

  atlas.Clear();
  fonts.add_to(ImGui::GetIO());
  build();
  ASSERT_EQ(atlas.Fonts.Size, 8);
  EXPECT_NE(atlas.Fonts[4]->FindGlyphNoFallback(zhe), nullptr);
  EXPECT_NE(atlas.Fonts[4]->FindGlyphNoFallback(sai), nullptr);
  EXPECT_NE(atlas.Fonts[4]->FindGlyphNoFallback(0x732B), nullptr);  // 猫: the ranges stay
  EXPECT_EQ(atlas.Fonts[1]->FindGlyphNoFallback(zhe), nullptr);      // the other sizes do not grow
}

// create_app at 144 DPI: every font baked at 1.5 times its size in points, the style's sizes
// alike, the state built and the monitors read. Moving to a 96 DPI monitor brings all back.
TEST_F(Atlas, CreateAppBakesAndStylesAtTheWindowsDpi) {
  test::SimDisplay sim;
  two_side_by_side(sim);
  FontFolder folder;
  std::unique_ptr<WindowFonts> fonts;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = "imgui.ini";
  const IconApp app = create_app(io, GuiServices{&sim}, folder.reader(), 144, fonts);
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
  WindowFonts fonts({FontFile{"jp", std::move(*mincho)}}, std::nullopt);
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  fonts.add_to(ImGui::GetIO());
  build();
  const ImWchar yoshi = 0x20BB7;
  EXPECT_EQ(atlas.Fonts[4]->FindGlyphNoFallback(yoshi), nullptr);
  EXPECT_TRUE(fonts.note_body_text("C:\\𠮷野\\a.exe"));
  atlas.Clear();
  fonts.add_to(ImGui::GetIO());
  build();
  EXPECT_NE(atlas.Fonts[4]->FindGlyphNoFallback(yoshi), nullptr);
}

// With a Korean font the body size bakes no Hangul at start (11,172 syllables would cost every
// start), only what a text shows, from the Korean font.
TEST_F(Atlas, HangulIsBakedOnDemand) {
  auto ipa = read_local("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf");
  auto nanum = read_local("/usr/share/fonts/truetype/nanum/NanumGothic.ttf");
  if (!ipa || !nanum) GTEST_SKIP() << "the Debian fonts are not installed";
  WindowFonts fonts({FontFile{"jp", std::move(*ipa)}, FontFile{"ko", std::move(*nanum)}}, std::nullopt);
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  fonts.add_to(ImGui::GetIO());
  build();
  const ImWchar han = 0xD55C, ga = 0xAC00;  // 한, 가
  EXPECT_EQ(atlas.Fonts[4]->FindGlyphNoFallback(han), nullptr);
  EXPECT_EQ(atlas.Fonts[4]->FindGlyphNoFallback(ga), nullptr);
  const int glyphs_at_start = atlas.Fonts[4]->Glyphs.Size;
  EXPECT_TRUE(fonts.note_body_text("C:\\게임\\한.exe"));
  atlas.Clear();
  fonts.add_to(ImGui::GetIO());
  build();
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
