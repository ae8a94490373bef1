// The desktop shortcut through the real shell-link object (under Wine in CI): where it goes,
// what it holds when read back, replacement, failures and their wording.
#include "gui/shortcut_win.h"

#include <windows.h>

#include <objbase.h>
#include <oleauto.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "gui/create_icon_win.h"
#include "support/paths.h"
#include "support/shell.h"
#include "support/win_text.h"
#include "table_rows.h"

namespace zel::gui {
namespace {

namespace fs = std::filesystem;

// The program that runs the tests. A shortcut is expected to point to it, because create_shortcut
// links to the running program.
std::string own_path() {
  wchar_t buffer[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  return narrow(std::wstring_view(buffer, n));
}

// The Desktop folder of the Wine user, found without the shell: the profile folder's "Desktop".
std::string profile_desktop() {
  wchar_t buffer[MAX_PATH];
  const DWORD n = GetEnvironmentVariableW(L"USERPROFILE", buffer, MAX_PATH);
  return narrow(std::wstring_view(buffer, n)) + "\\Desktop";
}

struct LinkFields {
  std::string path, arguments, working_folder, icon, description;
  // Starts at -1, so a field that was not read cannot pass for the expected index 0.
  int icon_index = -1;
};

// Reads a .lnk back through a fresh shell-link object.
LinkFields read_link(const std::string& file) {
  LinkFields fields;
  ComPtr<IShellLinkW> link;
  EXPECT_HRESULT_SUCCEEDED(
      CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void()));
  // Without the object the default fields go back, and the caller's comparisons fail instead of a
  // null pointer being used. The reason is already reported by the EXPECT above.
  if (!link) return fields;
  ComPtr<IPersistFile> persist;
  EXPECT_HRESULT_SUCCEEDED(link->QueryInterface(IID_IPersistFile, persist.put_void()));
  if (!persist) return fields;
  EXPECT_HRESULT_SUCCEEDED(persist->Load(widen(file).c_str(), STGM_READ));

  wchar_t buffer[INFOTIPSIZE];
  // Emptied before each getter, so that a failing call leaves an empty field and not the text of
  // the one before.
  buffer[0] = 0;
  // SLGP_RAWPATH asks for the path as stored, with environment variables not expanded.
  EXPECT_HRESULT_SUCCEEDED(link->GetPath(buffer, INFOTIPSIZE, nullptr, SLGP_RAWPATH));
  fields.path = narrow(buffer);
  buffer[0] = 0;
  EXPECT_HRESULT_SUCCEEDED(link->GetArguments(buffer, INFOTIPSIZE));
  fields.arguments = narrow(buffer);
  buffer[0] = 0;
  EXPECT_HRESULT_SUCCEEDED(link->GetWorkingDirectory(buffer, INFOTIPSIZE));
  fields.working_folder = narrow(buffer);
  buffer[0] = 0;
  EXPECT_HRESULT_SUCCEEDED(link->GetIconLocation(buffer, INFOTIPSIZE, &fields.icon_index));
  fields.icon = narrow(buffer);
  buffer[0] = 0;
  EXPECT_HRESULT_SUCCEEDED(link->GetDescription(buffer, INFOTIPSIZE));
  fields.description = narrow(buffer);
  return fields;
}

// True for files and folders alike.
bool exists(const std::string& path) { return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

class Shortcut : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // One folder for each test, emptied before and after, so that a test may count what is in it.
    folder_ = fs::temp_directory_path() /
              ("zel-shortcut-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::error_code ec;
    fs::remove_all(folder_, ec);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  // Goes through path_from_utf8, because on Windows a path built from a plain std::string is read
  // in the ANSI code page and would spoil Japanese names.
  std::string in_folder(const std::string& name) const { return path_to_utf8(folder_ / path_from_utf8(name)); }

  fs::path folder_;
};

// [SECTION] Where the shortcut goes

TEST_F(Shortcut, DesktopPathIsTheUsersDesktopFolderAndTheName) {
  const std::string desktop = profile_desktop();
  // Checked first, so that a profile without this folder shows up as such and not as a wrong
  // shortcut path.
  ASSERT_TRUE(exists(desktop)) << desktop;
  for_each_row({"Lobby", "ZELランチャー", "a b"}, [&](const std::string& name) {
    SCOPED_TRACE(name);
    const auto path = desktop_shortcut_path(name);
    ASSERT_TRUE(path.ok()) << path.error();
    // Compared without regard to ASCII case, as Windows paths may differ in case and still name
    // the same folder.
    EXPECT_TRUE(ascii_iequals(*path, desktop + "\\" + name + ".lnk")) << *path;
  });
}

TEST_F(Shortcut, AFolderThatCannotHoldTheShortcutIsRefused) {
  const struct {
    // UTF-16, since an unpaired surrogate has no valid UTF-8 form. The rows hold a high surrogate
    // at the very end and a low one with no high one before it.
    std::u16string folder;
    const char* text;
  } rows[] = {
      {u"", "デスクトップのフォルダーを取得できません: フォルダーのパスが空です"},
      {std::u16string(u"C:\\x") + char16_t(0xD800), "デスクトップのフォルダーを取得できません: フォルダーのパスに不正な文字が含まれています"},
      {std::u16string(u"C:\\") + char16_t(0xDC00) + u"x", "デスクトップのフォルダーを取得できません: フォルダーのパスに不正な文字が含まれています"},
  };
  for_each_row(rows, [&](const auto& row) {
    SCOPED_TRACE(row.text);
    const auto path = shortcut_path_in(row.folder, "Lobby");
    ASSERT_FALSE(path.ok());
    EXPECT_EQ(path.error(), row.text);
  });
  // A correct pair must pass: 0xD83D and 0xDE00 combine to 0x10000 + (0x3D << 10) + 0x200 =
  // U+1F600.
  const auto paired = shortcut_path_in(std::u16string(u"C:\\") + char16_t(0xD83D) + char16_t(0xDE00), "Lobby");
  ASSERT_TRUE(paired.ok()) << paired.error();
  EXPECT_EQ(*paired, "C:\\\U0001F600\\Lobby.lnk");
  // A folder that already ends in a separator gets no second one.
  const auto rooted = shortcut_path_in(u"C:\\Users\\op\\Desktop\\", "Lobby");
  ASSERT_TRUE(rooted.ok());
  EXPECT_EQ(*rooted, "C:\\Users\\op\\Desktop\\Lobby.lnk");
}

// [SECTION] Writing it

TEST_F(Shortcut, WritesALinkThatReadsBack) {
  // The first row writes to the real desktop, so the path that the program would use is covered as
  // well.
  const auto on_desktop = desktop_shortcut_path("zel-shortcut-test");
  ASSERT_TRUE(on_desktop.ok()) << on_desktop.error();
  const struct {
    std::string shortcut;
    const char* program;
    const char* record;
    const char* mode;
    const char* working_folder;
  } rows[] = {
      {*on_desktop, "C:\\Tools\\Launcher.exe", "C:\\zel\\icons\\Lobby.zelicon", "モニター 1 台", "C:\\Tools"},
      // A bare file name has no folder part; the record path is quoted although it has no blank.
      {in_folder("bare.lnk"), "Launcher.exe", "C:\\icons\\x.zelicon", "表示画面を拡張", ""},
      {in_folder("ロビー 2.lnk"), "C:\\Launcher.exe", "C:\\zel icons\\ロビー 2.zelicon", "1|2 のみに表示", "C:\\"},
      {in_folder("quoted.lnk"), " D:\\Spiele\\Start.exe ", "C:\\i.zelicon", "表示画面を複製 (1|2)", " D:\\Spiele"},
  };
  for_each_row(rows, [&](const auto& row) {
    SCOPED_TRACE(row.shortcut);
    // The file must not be there yet, or its presence after the call would prove nothing. A
    // leftover on the desktop therefore fails the first row.
    ASSERT_FALSE(exists(row.shortcut));
    const auto made = create_shortcut(row.shortcut, row.record, row.program, row.mode);
    ASSERT_TRUE(made.ok()) << made.error();
    ASSERT_TRUE(exists(row.shortcut));

    const LinkFields fields = read_link(row.shortcut);
    // The link starts this program, not the user's. The user's program appears only as the icon
    // and as the source of the working folder; the run itself finds it through the record given
    // after --run.
    EXPECT_EQ(fields.path, own_path());
    EXPECT_EQ(fields.arguments, std::string("--run \"") + row.record + "\"");
    EXPECT_EQ(fields.working_folder, row.working_folder);
    // The program text is stored as given. In the last row the blanks at both ends stay in the
    // icon path, and the leading one also stays in the working folder.
    EXPECT_EQ(fields.icon, row.program);
    EXPECT_EQ(fields.icon_index, 0);
    EXPECT_EQ(fields.description, std::string(row.mode) + " にしてから起動します (ZELアイコン作成)");
  });
  // TearDown clears only the test's own folder, so the desktop file is removed here. An ASSERT_
  // that fails above leaves just the lambda, not the test, and so does not skip this line.
  DeleteFileW(widen(*on_desktop).c_str());
}

TEST_F(Shortcut, ASecondCreateReplacesTheFile) {
  const std::string shortcut = in_folder("Lobby.lnk");
  // The two calls differ in record, program and mode, so every field compared below would show a
  // value left over from the first.
  ASSERT_TRUE(create_shortcut(shortcut, "C:\\old.zelicon", "C:\\Old\\a.exe", "モニター 1 台").ok());
  const auto made = create_shortcut(shortcut, "C:\\new.zelicon", "C:\\New\\b.exe", "表示画面を拡張");
  ASSERT_TRUE(made.ok()) << made.error();

  const LinkFields fields = read_link(shortcut);
  EXPECT_EQ(fields.arguments, "--run \"C:\\new.zelicon\"");
  EXPECT_EQ(fields.working_folder, "C:\\New");
  EXPECT_EQ(fields.icon, "C:\\New\\b.exe");
  EXPECT_EQ(fields.description, "表示画面を拡張 にしてから起動します (ZELアイコン作成)");
  // Exactly one entry: the replacement leaves no second or temporary file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(Shortcut, AFailedSaveNamesThePathAndWritesNothing) {
  // The subfolder "missing" does not exist, which makes the save fail. The checks at the end show
  // that it is not created on the way either.
  const std::string shortcut = in_folder("missing\\Lobby.lnk");
  const auto made = create_shortcut(shortcut, "C:\\x.zelicon", "C:\\Tools\\Launcher.exe", "モニター 1 台");
  ASSERT_FALSE(made.ok());
  const std::string prefix = "ショートカットを作成できません (" + shortcut + "): ";
  // rfind with position 0 can match only at the start of the text, so this is a test for a prefix.
  ASSERT_EQ(made.error().rfind(prefix, 0), 0u) << made.error();
  EXPECT_FALSE(made.error().substr(prefix.size()).empty()) << "Windows' message for the failure follows";
  EXPECT_FALSE(exists(in_folder("missing")));
  EXPECT_TRUE(fs::is_empty(folder_));
}

// COM stays initialised on the thread after each creation, in the model the thread had.
TEST_F(Shortcut, ComIsInitialisedAndNeverUninitialised) {
  const std::string shortcut = in_folder("com.lnk");
  for (const DWORD model : {DWORD(COINIT_APARTMENTTHREADED), DWORD(COINIT_MULTITHREADED)}) {
    SCOPED_TRACE(model);
    // Both start as a failure, so a call that was not made cannot look like a success.
    HRESULT before = E_FAIL;
    HRESULT after = E_FAIL;
    bool first = false;
    bool second = false;
    std::thread worker([&] {
      // The multithreaded case starts with COM of its own; the apartment case with none.
      if (model == COINIT_MULTITHREADED) before = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
      // Two creations in a row: the second one meets COM as the first one left it.
      first = create_shortcut(shortcut, "C:\\a.zelicon", "C:\\a.exe", "m").ok();
      second = create_shortcut(shortcut, "C:\\b.zelicon", "C:\\b.exe", "m").ok();
      // The return value tells the state: S_FALSE means COM was already initialised in this model,
      // S_OK that it was not, and a failure that the thread has the other model.
      after = CoInitializeEx(nullptr, static_cast<COINIT>(model));
      // Balance every successful initialisation this thread made before it ends.
      const int initialisations = (model == COINIT_MULTITHREADED ? 1 : 2) + 1;
      // In the apartment case both creations and the last call count, which makes 3. In the
      // multithreaded case it is the thread's own call and the last one, 2 in all: a creation's
      // request for an apartment fails there and must not be balanced.
      for (int i = 0; i < initialisations; ++i) CoUninitialize();
    });
    // The results are plain locals written by the worker, so they may be read only after the join.
    worker.join();
    if (model == COINIT_MULTITHREADED) {
      EXPECT_EQ(before, S_OK);
    }
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(after, S_FALSE) << "COM is still initialised on the thread, in the model it had";
  }
}

// [SECTION] The wording of COM failures

// An error-information object with a scripted text and, when asked for, the restricted form.
class FakeErrorInfo final : public IErrorInfo, public RestrictedErrorInfo {
 public:
  // With this off, QueryInterface answers E_NOINTERFACE for the restricted form, as for any
  // unknown interface.
  bool offers_restricted = false;
  bool details_fail = false;
  std::u16string restricted_description, details_description, description;
  // The 1 stands for the test's own hold on the object. Tests expect to see 1 again at the end,
  // which shows that every reference taken was given back.
  ULONG references = 1;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    *out = nullptr;
    // Both bases derive from IUnknown, so each cast has to pick the matching one. IUnknown itself
    // always comes from the IErrorInfo side, because COM compares objects by that pointer.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IErrorInfo))
      *out = static_cast<IErrorInfo*>(this);
    else if (offers_restricted && IsEqualIID(iid, kIidRestrictedErrorInfo))
      *out = static_cast<RestrictedErrorInfo*>(this);
    else
      return E_NOINTERFACE;
    // A pointer handed out by QueryInterface carries a reference that the receiver must release.
    ++references;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }  // lives on the test's stack

  HRESULT STDMETHODCALLTYPE GetGUID(GUID* guid) override {
    *guid = GUID_NULL;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetSource(BSTR* out) override { return text_out(u"fake", out); }
  HRESULT STDMETHODCALLTYPE GetDescription(BSTR* out) override { return text_out(description, out); }
  HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* out) override { return text_out(u"", out); }
  HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* context) override {
    *context = 0;
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE GetErrorDetails(BSTR* details, HRESULT* error, BSTR* restricted, BSTR* sid) override {
    // Fails before any output is written, so the caller must not read the four values in that
    // case.
    if (details_fail) return E_FAIL;
    *error = E_ACCESSDENIED;
    text_out(details_description, details);
    text_out(restricted_description, restricted);
    return text_out(u"", sid);
  }
  HRESULT STDMETHODCALLTYPE GetReference(BSTR* reference) override { return text_out(u"", reference); }

 private:
  // Each call allocates a new BSTR, which the receiver has to free. The cast works because OLECHAR
  // is a 16-bit wchar_t on Windows, and the explicit length keeps the text independent of a
  // terminator. An empty text gives an empty BSTR, not a null one.
  static HRESULT text_out(std::u16string_view text, BSTR* out) {
    *out = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
    return S_OK;
  }
};

// The object goes to shortcut_result with a reference of its own, as GetErrorInfo hands it out.
ComPtr<IErrorInfo> lend(FakeErrorInfo& info) {
  // The smart pointer takes over a reference without adding one. This call raises the count to 2,
  // and the pointer's release brings it back to 1.
  info.AddRef();
  return ComPtr<IErrorInfo>(&info);
}

TEST(ShortcutResult, FailureTextComesFromTheErrorInformation) {
  const std::string path = "C:\\Users\\op\\Desktop\\Lobby.lnk";
  // The first three rows empty one source after another: the restricted description, the details'
  // description, the plain description. When the details cannot be read, both of their texts are
  // passed over although they are filled. Only the end of the chosen text is trimmed, so " Plain
  // \v\f" keeps its leading blank, and an unpaired surrogate becomes U+FFFD.
  const struct {
    const char* label;
    bool offers_restricted;
    bool details_fail;
    std::u16string restricted, details, plain;
    std::string message;
  } rows[] = {
      {"restricted description first", true, false, u"Restricted\r\n", u"Details", u"Plain", "Restricted"},
      {"then the details' description", true, false, u"", u"Details \t\n", u"Plain", "Details"},
      {"then the plain description", true, false, u"", u"", u"Plain\r\n", "Plain"},
      {"details that cannot be read", true, true, u"Restricted", u"Details", u"Plain", "Plain"},
      {"no restricted form", false, false, u"Restricted", u"Details", u" Plain \v\f", " Plain"},
      {"an empty description stays empty", false, false, u"", u"", u"", ""},
      {"Japanese and an unpaired surrogate", false, false, u"", u"",
       std::u16string(u"拒否") + char16_t(0xD800) + u"。", "拒否\uFFFD。"},
  };
  for_each_row(rows, [&](const auto& row) {
    SCOPED_TRACE(row.label);
    FakeErrorInfo info;
    info.offers_restricted = row.offers_restricted;
    info.details_fail = row.details_fail;
    info.restricted_description = row.restricted;
    info.details_description = row.details;
    info.description = row.plain;

    const auto result = shortcut_result(E_ACCESSDENIED, lend(info), path);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "ショートカットを作成できません (C:\\Users\\op\\Desktop\\Lobby.lnk): " + row.message);
    EXPECT_EQ(info.references, 1u) << "the error information is released once the text is made";
  });
}

TEST(ShortcutResult, WithoutErrorInformationTheSystemTextOfTheCode) {
  for_each_row({E_POINTER, HRESULT(0x80070003), E_FAIL}, [&](const HRESULT code) {
    SCOPED_TRACE(code);
    const auto result = shortcut_result(code, ComPtr<IErrorInfo>(), "x.lnk");
    ASSERT_FALSE(result.ok());
    // The cast is needed because HRESULT is signed while the lookup takes the code as unsigned.
    EXPECT_EQ(result.error(), "ショートカットを作成できません (x.lnk): " + system_message_text(static_cast<uint32_t>(code)));
  });
  // The comparisons above would also hold if every lookup came back empty; this rules that out for
  // one code.
  EXPECT_FALSE(system_message_text(0x80070003).empty()) << "Windows knows the text of a missing path";
}

TEST(ShortcutResult, NonNegativeCodesSucceedAndHandTheValueOn) {
  // Any code that is not negative is a success, not just S_OK.
  for_each_row({S_OK, S_FALSE, HRESULT(0x00040000)}, [&](const HRESULT code) {
    SCOPED_TRACE(code);
    FakeErrorInfo info;
    // Error information passed along with a success is ignored but still released, as the count at
    // the end of the row shows.
    EXPECT_TRUE(shortcut_result(code, lend(info), "x.lnk").ok());
    // The overload with a value returns it on success, here 42, in place of an empty result.
    const auto value = shortcut_result(code, ComPtr<IErrorInfo>(), 42, "x.lnk");
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(*value, 42);
    EXPECT_EQ(info.references, 1u);
  });
}

TEST(ShortcutResult, ErrorInformationIsTakenOnceAndCleared) {
  (void)CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  FakeErrorInfo info;
  // COM keeps a reference of its own to the object until the information is fetched. The object
  // lives on the stack, so it has to be fetched before the test ends.
  ASSERT_HRESULT_SUCCEEDED(SetErrorInfo(0, &info));
  {
    // The inner block ends the life of the taken pointer before the count is checked.
    ComPtr<IErrorInfo> taken = take_error_info();
    EXPECT_EQ(taken.get(), static_cast<IErrorInfo*>(&info));
    EXPECT_FALSE(take_error_info()) << "GetErrorInfo cleared it";
  }
  EXPECT_EQ(info.references, 1u);
}

// [SECTION] The production creation seam

TEST_F(Shortcut, WinIconCreationSeesFilesAndFoldersAlike) {
  WinIconCreation creation;
  const std::string file = in_folder("Launcher.exe");
  // Creates an empty file and closes it at once; only its existence matters.
  CloseHandle(CreateFileW(widen(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  EXPECT_TRUE(creation.path_exists(file));
  EXPECT_TRUE(creation.path_exists(path_to_utf8(folder_)));
  EXPECT_FALSE(creation.path_exists(in_folder("missing.exe")));
  // A missing parent folder is an ordinary "no" as well, although Windows reports a different
  // error for it.
  EXPECT_FALSE(creation.path_exists(in_folder("missing\\x.exe")));

  const auto desktop = creation.desktop_shortcut_path("Lobby");
  ASSERT_TRUE(desktop.ok()) << desktop.error();
  EXPECT_TRUE(ascii_iequals(*desktop, profile_desktop() + "\\Lobby.lnk"));
  // The time itself changes from run to run, so only the length of the format is compared, 19
  // characters.
  EXPECT_EQ(creation.local_timestamp().size(), std::string("2025-03-07 09:05:02").size());
}

}  // namespace
}  // namespace zel::gui
