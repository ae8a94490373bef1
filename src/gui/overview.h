// The monitor overview in the middle of the window: a heading with three buttons, the
// arrangement in words, a scaled drawing of the desktop (the preview) and the monitor table.
//
// It keeps no state: every frame draws it anew from IconApp::monitors and IconApp::rows.
// Everything it measures or words is worked out by the pure functions of the first section,
// so the geometry and the texts are tested without a window; the second section draws them
// with Dear ImGui into the current window.
//
// Index:
//   [SECTION] Colours
//   [SECTION] Preview geometry (pure)
//   [SECTION] Table texts (pure)
//   [SECTION] Row layout helpers (pure)
//   [SECTION] Drawing
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "display/monitors.h"
#include "gui/icon_app.h"

namespace zel::gui {

// [SECTION] Colours

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kNoMonitorRed{200, 30, 30};
inline constexpr Rgb kAccentBlue{40, 100, 200};  // main rectangle, row labels, tags
inline constexpr Rgb kOtherFill{90, 115, 160};
inline constexpr Rgb kOutline{50, 50, 50};
inline constexpr Rgb kGreyText{160, 160, 160};
inline constexpr Rgb kWhite{255, 255, 255};

// [SECTION] Preview geometry (pure)

// A row's picture in desktop pixels: left, top, right, bottom.
struct PreviewEntry {
  std::size_t row = 0;  // index into rows
  float left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const PreviewEntry&, const PreviewEntry&) = default;
};

// The rectangle of the row's first member, or nothing when it lacks its position or resolution.
std::optional<PreviewEntry> preview_rect(const std::vector<display::MonitorInfo>& monitors, std::size_t index,
                                         const display::MonitorGroup& row);

// preview_rect of every row, in row order, the rows without a rectangle left out.
std::vector<PreviewEntry> preview_entries(const std::vector<display::MonitorInfo>& monitors,
                                          const std::vector<display::MonitorGroup>& rows);

struct PreviewPoint {
  float x = 0, y = 0;
};

// One painted rectangle, in coordinates relative to the top-left corner of the preview region.
struct PreviewShape {
  std::size_t row = 0;
  float left = 0, top = 0, right = 0, bottom = 0;  // the drawn rectangle, already inset by 3 points
  Rgb fill;
  std::string label;           // group label, 30 points, centred on label_centre
  PreviewPoint label_centre;
  std::optional<std::string> detail;  // second line, 13 points, centred on detail_centre
  PreviewPoint detail_centre;
};

struct PreviewLayout {
  float scale = 0;
  float width = 0, height = 0;  // the region taken: the available width and the scaled height + 4
  float origin_x = 0, origin_y = 0;
  std::vector<PreviewShape> shapes;  // in paint order
};

// The whole preview for `entries` in a region `available_width` wide, in pixels of `points`
// pixels per toolkit point (its limits, insets and offsets are points). Nothing when there is
// nothing to draw: no entry, or a bounding box of no area in both directions.
std::optional<PreviewLayout> layout_preview(const std::vector<display::MonitorInfo>& monitors,
                                            const std::vector<display::MonitorGroup>& rows,
                                            const std::vector<PreviewEntry>& entries, float available_width,
                                            float points);

// [SECTION] Table texts (pure)

// The texts of a table row for one picture (one entry of rows).
struct PictureRowTexts {
  std::string label;     // "1", "1|2"
  std::string names;     // one line per member
  bool main_tag = false;   // "メイン"
  bool clone_tag = false;  // "複製"
  std::string size;        // "1920 × 1080"
  std::string position;    // "位置 (0, 0)"
  std::string connections;  // one line per member
  friend bool operator==(const PictureRowTexts&, const PictureRowTexts&) = default;
};

// The texts of a grey row, for a connected monitor that shows no picture.
struct GreyRowTexts {
  std::string number;
  std::string name;
  std::string size = "未使用";
  std::string position = "表示されていません";
  std::string connection;
  friend bool operator==(const GreyRowTexts&, const GreyRowTexts&) = default;
};

using TableRowTexts = std::variant<PictureRowTexts, GreyRowTexts>;

// One line per member of the row: "number: name" when `several`, else the name alone.
std::string names_text(const display::MonitorGroup& row, const std::vector<display::MonitorInfo>& monitors,
                       bool several);
// "HDMI  60 Hz": the refresh rate to the nearest whole number, an exact half to the even one;
// the connector alone when the rate is unknown.
std::string connection_line(const display::MonitorInfo& monitor);
PictureRowTexts picture_row_texts(const std::vector<display::MonitorInfo>& monitors,
                                  const display::MonitorGroup& row);
GreyRowTexts grey_row_texts(const display::MonitorInfo& monitor);
// The picture rows in order, then a grey row per monitor not in use, in list order.
std::vector<TableRowTexts> table_row_texts(const std::vector<display::MonitorInfo>& monitors,
                                           const std::vector<display::MonitorGroup>& rows);

// [SECTION] Row layout helpers (pure)

// Left edges of items laid out leftwards from `right`: the first item ends at `right`, each
// following one stands `spacing` to the left of the previous.
std::vector<float> right_to_left_lefts(float right, const std::vector<float>& widths, float spacing);

// Where each item of a wrapping row goes: an item that does not fit after the previous one
// starts a new line; the first item of a line always stays there, however wide.
struct WrapPlace {
  std::size_t line = 0;
  float x = 0;
  friend bool operator==(const WrapPlace&, const WrapPlace&) = default;
};
std::vector<WrapPlace> wrap_row(const std::vector<float>& widths, float available, float spacing);

// [SECTION] Drawing

// Each draws into the current Dear ImGui window.
void monitor_overview(IconApp& app);
void heading_row(IconApp& app);
void monitor_buttons(IconApp& app);
void display_form_row(const std::vector<display::MonitorInfo>& monitors,
                      const std::vector<display::MonitorGroup>& rows);
void monitor_table_rows(const IconApp& app, const std::vector<display::MonitorGroup>& rows);
void monitor_names_cell(const display::MonitorGroup& row, const std::vector<display::MonitorInfo>& monitors,
                        bool several, const display::MonitorInfo& first);

}  // namespace zel::gui
