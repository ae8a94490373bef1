// The launcher file dialog (comdlg32). Windows only.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include "gui/settings.h"

namespace zel::gui {

// "実行ファイル (*.exe)", "*.exe", "すべてのファイル (*.*)", "*.*", each ended by a zero unit,
// and one more zero unit after the last pair.
extern const wchar_t kLauncherFilter[];
extern const std::size_t kLauncherFilterUnits;  // including every zero unit
extern const wchar_t kLauncherDialogTitle[];

// The dialog's record: no owner, the filter above, the buffer as file name, the title, and
// OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR; everything else zero.
OPENFILENAMEW launcher_dialog_record(DialogBuffer& buffer);

// Runs GetOpenFileNameW on the record; true when a file was chosen. Blocks until it closes.
// The dialog has no owner, but `window` behaves as its owner would: disabled while it is open
// (a click on it cannot bring it over the dialog), enabled again as the dialog goes (so Windows
// activates it, not another program's window), and active afterwards.
bool run_launcher_dialog(HWND window, DialogBuffer& buffer);

}  // namespace zel::gui
