// Reference for a run of a record that matches: the same CCD queries, then the program named
// by the first argument started through the shell as zel-icon starts a launcher. Without an
// argument it ends at once, so it serves as the launcher too.
#include <objbase.h>
#include <shellapi.h>

#include "bare_ccd.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR argument, int) {
  if (!argument || !*argument) return 0;  // the benchmark passes a path without spaces or quotes
  const std::string lines = bench::monitor_lines();
  if (lines.empty()) return 1;
  SHELLEXECUTEINFOW request{};
  request.cbSize = sizeof request;
  request.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  request.lpVerb = L"open";
  request.lpFile = argument;
  request.lpDirectory = L"";
  request.nShow = SW_SHOWNORMAL;
  const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
  const bool started = ShellExecuteExW(&request) != FALSE;
  if (com) CoUninitialize();
  return started ? 0 : 1;
}
