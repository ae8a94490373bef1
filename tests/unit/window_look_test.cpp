#include "gui/window_look.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "gui/frame.h"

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
      if (config.FontDataSize == ipa_size || config.FontDataSize == dejavu_size)
        EXPECT_FALSE(config.FontDataOwnedByAtlas);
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
  EXPECT_FALSE(fonts.note_body_text("\t\x7f \xF0\xA0\xAE\xB7"));  // controls; 𠮷 is beyond 16 bits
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
