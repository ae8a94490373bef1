#include "app/run_env_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace zel::app {
namespace {

// First in this file: the test after it keeps the lock's mutex open until the process ends.
TEST(WinRunEnvironment, ALockThatCannotBeCreatedLetsTheRunGoOn) {
  // An object of another kind under the lock's name makes CreateMutexW fail.
  const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, L"Local\\zel-icon-run");
  ASSERT_NE(event, nullptr);
  ASSERT_EQ(CreateMutexW(nullptr, TRUE, L"Local\\zel-icon-run"), nullptr);
  WinRunEnvironment env;
  EXPECT_TRUE(env.acquire_run_lock());
  EXPECT_TRUE(env.acquire_run_lock());
  CloseHandle(event);
}

TEST(WinRunEnvironment, TheFirstRunTakesTheLockAndEveryLaterOneFindsItTaken) {
  WinRunEnvironment first;
  ASSERT_TRUE(first.acquire_run_lock());
  // The handle stays open, so the lock is still held here, as it would be for another process.
  WinRunEnvironment second;
  EXPECT_FALSE(second.acquire_run_lock());
  EXPECT_FALSE(first.acquire_run_lock());

  // It is the named mutex of the session's local namespace, created owned: another thread
  // cannot take it.
  DWORD wait = 0;
  std::thread other([&] {
    const HANDLE opened = OpenMutexW(SYNCHRONIZE, FALSE, L"Local\\zel-icon-run");
    wait = opened ? WaitForSingleObject(opened, 0) : GetLastError();
    if (opened) CloseHandle(opened);
  });
  other.join();
  EXPECT_EQ(wait, static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST(WinRunEnvironment, WritesItsLogLinesToTheLogFile) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "zel-run-env-log";
  std::error_code ec;
  fs::remove_all(root, ec);
  wchar_t saved[MAX_PATH] = {};
  const bool had = GetEnvironmentVariableW(L"ProgramData", saved, MAX_PATH) != 0;
  SetEnvironmentVariableW(L"ProgramData", root.c_str());
  WinRunEnvironment env;
  env.write_log("[a] 起動しました");
  SetEnvironmentVariableW(L"ProgramData", had ? saved : nullptr);
  std::ifstream in(root / "zel-icon" / "zel-icon.log", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  const std::string line = s.str();
  ASSERT_EQ(line.size(), 22 + std::string("[a] 起動しました\n").size());
  EXPECT_EQ(line.substr(20), "] [a] 起動しました\n");
  in.close();
  fs::remove_all(root, ec);
}

}  // namespace
}  // namespace zel::app
