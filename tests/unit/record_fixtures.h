// Shared pieces of the icon record tests: the records behind the golden files, the data folder
// and a scratch folder of each test's own.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "record/icon_settings.h"
#include "support/paths.h"

namespace zel::record::fixtures {

// Raw strings keep the backslashes as they are. The two paths differ in one digit, so a mix-up of
// monitors shows up in a comparison.
inline const std::string kPath1 = R"(\\?\DISPLAY#Default_Monitor#0001&0000#{E6F07B5F-EE97-4A90-B076-33F57BF4EAA7})";
inline const std::string kPath2 = R"(\\?\DISPLAY#Default_Monitor#0002&0000#{E6F07B5F-EE97-4A90-B076-33F57BF4EAA7})";

// Each of these functions must agree with its golden file byte for byte once saved; a changed
// value here needs the same change there.
inline IconSettings one_monitor() {
  IconSettings s;
  s.name = "ZELランチャー";
  s.program = R"(C:\Program Files\ZEL4_QMA\TarvaneLauncher\Launcher.exe)";
  s.wait_secs = 3;
  s.created = "2025-01-31 09:05:00";
  s.layout.mode = "モニター 1 台";
  // The values stand in the order number, name, path, group, width, height, x, y.
  s.layout.monitor = {{1, "内蔵ディスプレイ / 名称不明", kPath1, 1, 1920, 1080, 0, 0}};
  s.layout.ccd.targets = {kPath1};
  // Adjacent literals join into a single string, so the line breaks are no part of the value.
  s.layout.ccd.paths =
      "a4c123b1612dd272d1371c17149d439536b3216fdaeeb975729fae923d5a4fd12aabfe228f219e9cb0eb53f16947ccf25ec84d8dbc742547"
      "70f58904dba41ecccc3fc1626e53a130";
  s.layout.ccd.modes =
      "43b026c48bbf33feff9243a8f506b40928b5b7a767c76fb008f86bebb2737f6a6f0fb23c6f5da2cec255404e4fb440034d6608697a8d41"
      "bed440e50454f31af3176813e02ea68ef786e4d3cea27d26934b484e73cf575dcad6ba2b0aee0ca923732881584d8c4fa2815d280282"
      "7283e0ad84173581569969e58b081006f7e3df";
  return s;
}

inline IconSettings two_extended() {
  IconSettings s;
  s.name = "Lobby 2";
  // The apostrophe matters: a TOML literal string in single quotes keeps backslashes as they are
  // but cannot contain an apostrophe.
  s.program = R"(C:\Users\O'Brien\Launcher.exe)";
  // Zero is the lowest value the field can hold and has to be written like any other.
  s.wait_secs = 0;
  s.created = "2025-02-01 18:30:07";
  s.layout.mode = "表示画面を拡張";
  // The second monitor lies left of the first and slightly higher: it starts at x = -1280 and is
  // 1280 wide, so it ends at 0 where the first begins. This brings negative coordinates into a
  // golden file.
  s.layout.monitor = {{1, "Display1", kPath1, 1, 1920, 1080, 0, 0}, {2, "Display2", kPath2, 2, 1280, 1024, -1280, -56}};
  s.layout.ccd.targets = {kPath1, kPath2};
  s.layout.ccd.paths =
      "c967a64cb14028d512c9791e558e08baa7196b50ac2f86702824c1c099724caf4941d4072014b3ce107f80e222f828767efc2f91624a89"
      "40f1f836f99eee3692f09e2e8c662248b483b7ffc050fec94dbca3a0aac36098b2cc2bd818319478da6bd0c621de49f145fda9988c79fc"
      "35526f7eaed46725a2a7b860dcd6c8a1f8b46287cced9041dff02cee737443e21047";
  s.layout.ccd.modes =
      "1948d33296c87009e8a7f770d9106fd287db7f1adbc60926f6967e7893f57fd14c1604d115cea325a65e19cbae530282bd36cb9d21f6be"
      "6abf0d7c1c1e21862ab8a18a8902073fec8df4f50947aaeb26c57d21fa5d328263dfe574de739988b886e7577496a2c8773e130f7eb197"
      "31662b5e803b61ba4168160adb59261ff2d3c425c8d99d19bdd0b6cc60d5d32cbe54014c2b54b95523cf6941fa1c257c6f561c5cb34761"
      "1a3ce9d97dcbee500fe7ee5fc324bdb2e1142a21c402364f9572b85a8e48f687ab165c58ac5831be38cb8cb4ba2e751989a01749ddb14f"
      "71010b93b7d946bf54074e3248c801bef750110c57513064d6d59291f0cde2e5738713a8";
  return s;
}

inline IconSettings two_duplicated() {
  IconSettings s;
  s.name = "複製";
  s.program = "launcher.exe";
  s.wait_secs = 60;
  s.created = "2025-12-31 23:59:59";
  s.layout.mode = "表示画面を複製";
  // Both monitors share group 1, size and origin, and differ in number, name and path.
  s.layout.monitor = {{1, "Display1", kPath1, 1, 1920, 1080, 0, 0}, {2, "Display2", kPath2, 1, 1920, 1080, 0, 0}};
  s.layout.ccd.targets = {kPath1, kPath2};
  s.layout.ccd.paths =
      "18d8962058765a6ca7cff00d796c25410335b400141212b62c376631129f34369aad80b891baf90d0d3bf16295d06910bf3f5fb85967f5"
      "32f3ab3cc2d0b698d5c7e41ba4ea5ee874ae7689447ab57a683536c4499d863386ce10cd79e048c07dd7753eda83d7c58dfe0d5a0cf318"
      "656b3e6f0bade65c3b188cc102ddb8379c7ce65426f74bde94fb78c8d5f08b79affd";
  s.layout.ccd.modes =
      "2b49c12a4b0062983475eb46c5296f62e338d74ff1fe4f7f505aef9ebdd25b001a3ff416d4a3baf69dad8199bfca8b6f3a6a9421cc1c93"
      "016f1c4261e5351d30b49895d1a0d1f13dce20c4fd32f640d0032634f087e51b429fe8110102c995f1abef543b5dfce8a981a049d7ccc7"
      "e90a88d519448fb2fc6791ce680ce2b27c8af6666259bbc471fb3be24a0b80316f688d3e481a65c2011bef2c328a72c5e5b77518b1018f"
      "134a069e3fab8c3bfc5e740e61572b4e3c02eaa7f3b4a715e4e48d";
  return s;
}

// Monitors and ccd keep their defaults, which covers the record with empty lists and texts.
inline IconSettings no_monitor() {
  IconSettings s;
  s.name = "空";
  // The program contains double quotes and backslashes, both of which a TOML basic string would
  // have to escape.
  s.program = R"("C:\Tools\run.exe" --fast)";
  // The largest value of an unsigned 32-bit field, 2^32 - 1.
  s.wait_secs = 4294967295u;
  s.created = "";
  s.layout.mode = "なし";
  return s;
}

// Holds a function and not a finished record, so each use builds a fresh one.
struct Golden {
  const char* file;
  IconSettings (*settings)();
};
// The golden records are saved into one folder by a test that counts four files, so a new row
// needs a name of its own and a new count there.
inline const Golden kGoldens[] = {
    {"one_monitor.zelicon", one_monitor},
    {"two_extended.zelicon", two_extended},
    {"two_duplicated.zelicon", two_duplicated},
    {"no_monitor.zelicon", no_monitor},
};

// The test data folder. Wine shows the Linux file system as drive Z:, so a Unix path given at
// build time is reached there.
inline std::filesystem::path data_file(const std::string& name) {
  std::string root = ZEL_TEST_DATA;
#ifdef _WIN32
  // For example, /src/data becomes Z:/src/data; a path that already starts with a drive letter
  // stays as it is.
  if (!root.empty() && root.front() == '/') root = "Z:" + root;
#endif
  return std::filesystem::path(root) / "record" / name;
}

// Binary mode keeps CR and LF apart on Windows. A file that cannot be opened fails the test but
// still returns an empty string, as ASSERT cannot be used in a function with a result.
inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The ASSERT leaves this function alone; the calling test goes
// on.
inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  ASSERT_TRUE(out.good()) << path;
}

inline std::vector<std::string> folder_names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(path_to_utf8(entry.path().filename()));
  // A directory is listed in no fixed order, so sorting is what lets tests compare with a literal
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

// A fresh, empty folder per test, removed afterwards.
class ScratchFolder : public ::testing::Test {
 protected:
  // A fixture that overrides this must call it, or root() stays empty.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("zel-record-") + info->test_suite_name() + "-" + info->name();
    // Parameterized tests have slashes in their names, which would otherwise become subfolders.
    std::replace(name.begin(), name.end(), '/', '_');
    root_ = std::filesystem::temp_directory_path() / name;
    // Clears what a run that broke off before TearDown may have left.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  void TearDown() override {
    // With an error code the removal does not throw, so a file that cannot be deleted does not
    // fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace zel::record::fixtures
