// A DLL reached through a delay-import library made by the project's recipe: the first call of
// each of its functions runs the delay-load helper between the caller and the function, and the
// function must still get every argument, the floating-point ones in xmm0 to xmm3 too.
#include <windows.h>

#include <delayimp.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

#include "delay_probe.h"

namespace {

bool refuse_next_load = false;

// Throws out of the helper while it resolves probe_after_throw, once.
FARPROC WINAPI refusing_hook(unsigned notice, PDelayLoadInfo info) {
  if (notice == dliStartProcessing && refuse_next_load && info->dlp.fImportByName &&
      std::strcmp(info->dlp.szProcName, "probe_after_throw") == 0) {
    refuse_next_load = false;
    throw std::runtime_error("refused");
  }
  return nullptr;
}

std::vector<double> received() {
  double got[6] = {};
  const int count = probe_received(got);
  return std::vector<double>(got, got + count);
}

TEST(DelayLoad, EachFunctionGetsEveryArgumentOnItsFirstCall) {
  struct Case {
    const char* call;
    std::function<void()> make;
    std::vector<double> expected;
  };
  // Each row is the first call of its function; the first row also loads the DLL.
  const Case cases[] = {
      {"probe_mixed(3, 0.25, -7, 1.5)", [] { probe_mixed(3, 0.25f, -7, 1.5); }, {3, 0.25, -7, 1.5}},
      {"probe_floats(0.25, 0.5, 0.75, 1)", [] { probe_floats(0.25f, 0.5f, 0.75f, 1.0f); }, {0.25, 0.5, 0.75, 1}},
      {"probe_doubles(-0.125, 2.5, 1e300, 3)", [] { probe_doubles(-0.125, 2.5, 1e300, 3.0); }, {-0.125, 2.5, 1e300, 3}},
      {"probe_six(0.5, 2, 0.75, 1 << 40, 1.25, -2.5)", [] { probe_six(0.5, 2, 0.75f, 1LL << 40, 1.25f, -2.5); },
       {0.5, 2, 0.75, double(1LL << 40), 1.25, -2.5}},
  };
  // Loaded already, the DLL would mean the test bypasses the delay-import library.
  ASSERT_EQ(GetModuleHandleW(L"zel_delay_probe.dll"), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    c.make();
    EXPECT_EQ(received(), c.expected);
  }
  EXPECT_NE(GetModuleHandleW(L"zel_delay_probe.dll"), nullptr);
}

// An exception out of the helper (a hook's, as here) unwinds through the stubs to the caller,
// and the next call resolves the function as a first call again.
TEST(DelayLoad, AnExceptionFromTheHelperReachesTheCaller) {
  __pfnDliNotifyHook2 = refusing_hook;
  refuse_next_load = true;
  EXPECT_THROW(probe_after_throw(0.5f, 2.5), std::runtime_error);
  EXPECT_FALSE(refuse_next_load);
  probe_after_throw(0.75f, -1.5);
  EXPECT_EQ(received(), (std::vector<double>{0.75, -1.5}));
  __pfnDliNotifyHook2 = nullptr;
}

}  // namespace
