// A whole file mapped read-only into memory, for the window's fonts: a Japanese font can be
// 46 MiB, of which a bake touches a few; the view reads only the pages it touches and copies
// nothing.
#pragma once

#include <filesystem>
#include <memory>

#include "gui/file_bytes.h"

namespace zel::gui {

// The file's bytes as a read-only view, or nothing when it cannot be opened or mapped (nor can
// an empty file). While the view lives nobody can write the file; it can be renamed or deleted,
// and the view keeps the bytes it had.
std::shared_ptr<const FileBytes> map_whole_file(const std::filesystem::path& path);

// A font file as the window reads it: mapped, or where it cannot be (another program holds it
// open for writing, a passing error), read into memory by a plain read that shares writing.
// Nothing when neither works.
std::shared_ptr<const FileBytes> read_font_file(const std::filesystem::path& path);

}  // namespace zel::gui
