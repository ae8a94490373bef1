// Reference for `--list`: the same CCD queries, printed to standard output.
#include "bare_ccd.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::string text = "\nversion 1.0.0\n" + bench::monitor_lines();
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  return 0;
}
