// The monitor overview: pure geometry and texts first, then the Dear ImGui drawing.
//
// Index:
//   [SECTION] Helpers
//   [SECTION] Preview geometry
//   [SECTION] Table texts
//   [SECTION] Row layout helpers
//   [SECTION] Drawing: heading and buttons
//   [SECTION] Drawing: arrangement row and preview
//   [SECTION] Drawing: table
//   [SECTION] Drawing: the overview and the central panel
#include "gui/overview.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include "gui/frame.h"
#include "gui/identify.h"
#include "gui/panels.h"
#include "support/shell.h"

namespace zel::gui {

using display::MonitorGroup;
using display::MonitorInfo;

// [SECTION] Helpers

namespace {

// The row's first member, or nothing for an empty row or an index outside the list.
const MonitorInfo* first_member(const std::vector<MonitorInfo>& monitors, const MonitorGroup& row) {
  if (row.empty() || row.front() >= monitors.size()) return nullptr;
  return &monitors[row.front()];
}

ImU32 im_colour(Rgb c) { return IM_COL32(c.r, c.g, c.b, 255); }

// Text in a font of the given size in points and, when given, a colour of its own.
void text_in(const std::string& text, int points, std::optional<Rgb> colour = std::nullopt) {
  ImGui::PushFont(font_of_size(points));
  if (colour) ImGui::PushStyleColor(ImGuiCol_Text, im_colour(*colour));
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
  if (colour) ImGui::PopStyleColor();
  ImGui::PopFont();
}

// Extra space below the last item, on top of the usual item spacing.
void add_space(float points) { ImGui::SetCursorPosY(ImGui::GetCursorPosY() + pt(points)); }

}  // namespace

// [SECTION] Preview geometry

std::optional<PreviewEntry> preview_rect(const std::vector<MonitorInfo>& monitors, std::size_t index,
                                         const MonitorGroup& row) {
  const MonitorInfo* m = first_member(monitors, row);
  if (!m || !m->position || !m->resolution) return std::nullopt;
  const float x = static_cast<float>(m->position->first);
  const float y = static_cast<float>(m->position->second);
  const float width = static_cast<float>(m->resolution->first);
  const float height = static_cast<float>(m->resolution->second);
  return PreviewEntry{index, x, y, x + width, y + height};
}

std::vector<PreviewEntry> preview_entries(const std::vector<MonitorInfo>& monitors,
                                          const std::vector<MonitorGroup>& rows) {
  std::vector<PreviewEntry> entries;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (auto entry = preview_rect(monitors, i, rows[i])) entries.push_back(*entry);
  return entries;
}

std::optional<PreviewLayout> layout_preview(const std::vector<MonitorInfo>& monitors,
                                            const std::vector<MonitorGroup>& rows,
                                            const std::vector<PreviewEntry>& entries, float available_width,
                                            float points) {
  if (entries.empty()) return std::nullopt;
  float box_left = entries.front().left, box_top = entries.front().top;
  float box_right = entries.front().right, box_bottom = entries.front().bottom;
  for (const PreviewEntry& e : entries) {
    box_left = std::min(box_left, e.left);
    box_top = std::min(box_top, e.top);
    box_right = std::max(box_right, e.right);
    box_bottom = std::max(box_bottom, e.bottom);
  }
  const float box_width = box_right - box_left;
  const float box_height = box_bottom - box_top;
  const float available = std::max(available_width, 0.0f);

  // A monitor can report a 0 × 0 mode (Wine on Xvfb does). A box without width or height
  // would divide by zero, so only the other direction limits the scale then.
  float scale = std::numeric_limits<float>::infinity();
  if (box_width > 0) scale = std::min(available, 760.0f * points) / box_width;
  if (box_height > 0) scale = std::min(scale, 120.0f * points / box_height);
  if (!std::isfinite(scale)) return std::nullopt;

  PreviewLayout layout;
  layout.scale = scale;
  layout.width = available;
  layout.height = box_height * scale + 4.0f * points;
  layout.origin_x = available / 2.0f - box_width * scale / 2.0f;
  layout.origin_y = 2.0f * points;
  const float inset = 3.0f * points;

  for (const PreviewEntry& e : entries) {
    if (e.row >= rows.size()) continue;
    const MonitorInfo* m = first_member(monitors, rows[e.row]);
    if (!m) continue;
    const bool main = display::is_main_monitor(*m);
    const float l = layout.origin_x + (e.left - box_left) * scale;
    const float t = layout.origin_y + (e.top - box_top) * scale;
    const float r = l + (e.right - e.left) * scale;
    const float b = t + (e.bottom - e.top) * scale;

    PreviewShape shape;
    shape.row = e.row;
    shape.left = l + inset;
    shape.top = t + inset;
    shape.right = r - inset;
    shape.bottom = b - inset;
    shape.fill = main ? kAccentBlue : kOtherFill;
    shape.label = display::group_label(monitors, rows[e.row]);
    shape.label_centre = {(shape.left + shape.right) / 2.0f, (shape.top + shape.bottom) / 2.0f};
    if (b - t - 2.0f * inset >= 64.0f * points) {
      const auto [width, height] = m->resolution.value_or(std::pair<uint32_t, uint32_t>{0, 0});
      shape.detail = main ? fmt::format("メイン  {}×{}", width, height) : fmt::format("{}×{}", width, height);
      shape.detail_centre = {shape.label_centre.x, shape.label_centre.y + 26.0f * points};
    }
    layout.shapes.push_back(std::move(shape));
  }
  return layout;
}

// [SECTION] Table texts

std::string names_text(const MonitorGroup& row, const std::vector<MonitorInfo>& monitors, bool several) {
  std::string text;
  for (const uint64_t i : row) {
    if (i >= monitors.size()) continue;
    const MonitorInfo& m = monitors[i];
    if (!text.empty()) text += '\n';
    const std::string name = display::monitor_display_name(m.friendly_name);
    text += several ? fmt::format("{}: {}", m.number, name) : name;
  }
  return text;
}

std::string connection_line(const MonitorInfo& monitor) {
  const char* connector = display::connector_text(monitor.output_technology);
  if (!monitor.refresh_rate) return connector;
  // nearbyint rounds halves to even in the default rounding mode; formatting the rounded
  // double (not a cast to an integer) stays defined for any value.
  return fmt::format("{}  {:.0f} Hz", connector, std::nearbyint(*monitor.refresh_rate));
}

PictureRowTexts picture_row_texts(const std::vector<MonitorInfo>& monitors, const MonitorGroup& row) {
  PictureRowTexts texts;
  const bool several = row.size() > 1;
  const MonitorInfo* m = first_member(monitors, row);
  texts.label = display::group_label(monitors, row);
  texts.names = names_text(row, monitors, several);
  texts.main_tag = m && display::is_main_monitor(*m);
  texts.clone_tag = several;
  const auto [width, height] =
      m && m->resolution ? *m->resolution : std::pair<uint32_t, uint32_t>{0, 0};
  texts.size = fmt::format("{} × {}", width, height);
  const auto [x, y] = m && m->position ? *m->position : std::pair<int32_t, int32_t>{0, 0};
  texts.position = fmt::format("位置 ({}, {})", x, y);
  for (const uint64_t i : row) {
    if (i >= monitors.size()) continue;
    if (!texts.connections.empty()) texts.connections += '\n';
    texts.connections += connection_line(monitors[i]);
  }
  return texts;
}

GreyRowTexts grey_row_texts(const MonitorInfo& monitor) {
  GreyRowTexts texts;
  texts.number = std::to_string(monitor.number);
  texts.name = display::monitor_display_name(monitor.friendly_name);
  texts.connection = display::connector_text(monitor.output_technology);
  return texts;
}

std::vector<TableRowTexts> table_row_texts(const std::vector<MonitorInfo>& monitors,
                                           const std::vector<MonitorGroup>& rows) {
  std::vector<TableRowTexts> table;
  for (const MonitorGroup& row : rows) table.emplace_back(picture_row_texts(monitors, row));
  for (const MonitorInfo& m : monitors)
    if (!m.gdi_name) table.emplace_back(grey_row_texts(m));
  return table;
}

// [SECTION] Row layout helpers

std::vector<float> right_to_left_lefts(float right, const std::vector<float>& widths, float spacing) {
  std::vector<float> lefts;
  float edge = right;
  for (const float w : widths) {
    lefts.push_back(edge - w);
    edge = edge - w - spacing;
  }
  return lefts;
}

std::vector<WrapPlace> wrap_row(const std::vector<float>& widths, float available, float spacing) {
  std::vector<WrapPlace> places;
  std::size_t line = 0;
  float end = 0;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    if (i == 0) {
      places.push_back({0, 0});
      end = widths[i];
    } else if (end + spacing + widths[i] <= available) {
      places.push_back({line, end + spacing});
      end += spacing + widths[i];
    } else {
      places.push_back({++line, 0});
      end = widths[i];
    }
  }
  return places;
}

// [SECTION] Drawing: heading and buttons

namespace {

struct OverviewButton {
  const char* label;
  const char* hover;
};

// In placement order: the first stands at the right end.
constexpr OverviewButton kButtons[] = {
    {"再検出", "モニターを接続し直したときに押します"},
    {"番号を表示", "各モニターの画面に番号を表示します"},
    {"ディスプレイ設定を開く", "Windows の「ディスプレイ」設定で、解像度・配置・拡張/複製を変更します"},
};

void show_monitor_numbers(const IconApp& app) {
  std::vector<IdentifyItem> items;
  for (const MonitorGroup& row : app.rows)
    if (auto item = identify_item(app.monitors, row)) items.push_back(std::move(*item));
  // std::thread throws when the system refuses a thread; the window carries on without numbers.
  try {
    start_identify_thread(std::move(items));
  } catch (const std::exception&) {
  }
}

void open_display_settings() {
#ifdef _WIN32
  // Nothing to tell the operator when the page does not open (Wine has no handler for it).
  (void)start_program("ms-settings:display");
#endif
}

}  // namespace

void monitor_buttons(IconApp& app) {
  ImGui::PushFont(font_of_size(kButtonText));
  const ImGuiStyle& style = ImGui::GetStyle();
  std::vector<float> widths;
  for (const OverviewButton& b : kButtons) widths.push_back(ImGui::CalcTextSize(b.label).x + style.FramePadding.x * 2);
  const float top = ImGui::GetCursorPosY();
  const float right = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x;
  const std::vector<float> lefts = right_to_left_lefts(right, widths, style.ItemSpacing.x);

  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    ImGui::SetCursorPos(ImVec2(lefts[i], top));
    const bool clicked = ImGui::Button(kButtons[i].label);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", kButtons[i].hover);
    if (!clicked) continue;
    switch (i) {
      case 0: refresh_monitors(app); break;
      case 1: show_monitor_numbers(app); break;
      default: open_display_settings(); break;
    }
  }
  ImGui::PopFont();
}

void heading_row(IconApp& app) {
  const ImVec2 start = ImGui::GetCursorPos();
  const char* heading = "現在のモニター";

  ImGui::PushFont(font_of_size(kHeadingText));
  const ImVec2 heading_size = ImGui::CalcTextSize(heading);
  ImGui::PopFont();
  ImGui::PushFont(font_of_size(kButtonText));
  const float button_height = ImGui::GetFrameHeight();
  ImGui::PopFont();
  const float row_height = std::max(heading_size.y, button_height);

  // Both the heading and the buttons sit centred on the row's middle.
  ImGui::SetCursorPos(ImVec2(start.x, start.y + (row_height - heading_size.y) / 2));
  text_in(heading, kHeadingText);
  ImGui::SetCursorPos(ImVec2(start.x + heading_size.x, start.y + (row_height - button_height) / 2));
  monitor_buttons(app);
  ImGui::SetCursorPos(ImVec2(start.x, start.y + row_height + ImGui::GetStyle().ItemSpacing.y));
}

// [SECTION] Drawing: arrangement row and preview

void display_form_row(const std::vector<MonitorInfo>& monitors, const std::vector<MonitorGroup>& rows) {
  struct Label {
    std::string text;
    std::optional<Rgb> colour;
  };
  const Label labels[] = {
      {"表示形式:", kGreyText},
      {display::describe_display_form(monitors, rows), std::nullopt},
      {"Windows の「ディスプレイ」設定で表示を整えてから、アイコンを作成してください。", kGreyText},
  };

  ImGui::PushFont(font_of_size(kSmallText));
  std::vector<float> widths;
  for (const Label& l : labels) widths.push_back(ImGui::CalcTextSize(l.text.c_str()).x);
  const std::vector<WrapPlace> places =
      wrap_row(widths, ImGui::GetContentRegionAvail().x, ImGui::GetStyle().ItemSpacing.x);
  // A label wider than a whole line wraps inside it.
  ImGui::PushTextWrapPos(0.0f);
  for (std::size_t i = 0; i < std::size(labels); ++i) {
    if (i > 0 && places[i].line == places[i - 1].line) ImGui::SameLine();
    text_in(labels[i].text, kSmallText, labels[i].colour);
  }
  ImGui::PopTextWrapPos();
  ImGui::PopFont();
}

namespace {

void centred_text(ImDrawList* list, int points, const std::string& text, PreviewPoint centre, ImVec2 at) {
  ImFont* font = font_of_size(points);
  const float size = pt(static_cast<float>(points));  // also where the atlas is stretched
  const ImVec2 extent = font->CalcTextSizeA(size, std::numeric_limits<float>::max(), 0.0f, text.c_str());
  const ImVec2 pos(at.x + centre.x - extent.x / 2, at.y + centre.y - extent.y / 2);
  list->AddText(font, size, pos, im_colour(kWhite), text.c_str());
}

void draw_preview(const IconApp& app) {
  const std::optional<PreviewLayout> layout = layout_preview(
      app.monitors, app.rows, preview_entries(app.monitors, app.rows), ImGui::GetContentRegionAvail().x, pt(1.0f));
  if (!layout) return;

  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(layout->width, layout->height));  // takes the place, reacts to nothing
  ImDrawList* list = ImGui::GetWindowDrawList();
  for (const PreviewShape& s : layout->shapes) {
    // A picture scaled below the 6 points of the insets would turn inside out; only its label shows.
    if (s.right > s.left && s.bottom > s.top) {
      const ImVec2 min(at.x + s.left, at.y + s.top), max(at.x + s.right, at.y + s.bottom);
      list->AddRectFilled(min, max, im_colour(s.fill), pt(4.0f));
      // AddRect strokes half its width inside the edges: the line lies inside the rectangle.
      list->AddRect(min, max, im_colour(kOutline), pt(4.0f), 0, pt(1.0f));
    }
    centred_text(list, 30, s.label, s.label_centre, at);
    if (s.detail) centred_text(list, 13, *s.detail, s.detail_centre, at);
  }
}

}  // namespace

// [SECTION] Drawing: table

void monitor_names_cell(const MonitorGroup& row, const std::vector<MonitorInfo>& monitors, bool several,
                        const MonitorInfo& first) {
  const float start_x = ImGui::GetCursorPosX();
  const float top = ImGui::GetCursorPosY();
  const std::string names = names_text(row, monitors, several);
  ImGui::PushFont(font_of_size(kBodyText));
  const float names_height = ImGui::CalcTextSize(names.c_str()).y;
  ImGui::PopFont();
  text_in(names, kBodyText);

  // Tags stand beside the names, centred on their height.
  const auto tag = [&](const char* text) {
    ImGui::SameLine();
    ImGui::PushFont(font_of_size(kSmallText));
    ImGui::SetCursorPosY(top + std::max(0.0f, (names_height - ImGui::GetTextLineHeight()) / 2));
    ImGui::PopFont();
    text_in(text, kSmallText, kAccentBlue);
  };
  if (display::is_main_monitor(first)) tag("メイン");
  if (several) tag("複製");

  // The column is at least 250 points wide.
  ImGui::SameLine(0.0f, 0.0f);
  ImGui::Dummy(ImVec2(std::max(0.0f, start_x + pt(250.0f) - ImGui::GetCursorPosX()), 0.0f));
}

void monitor_table_rows(const IconApp& app, const std::vector<MonitorGroup>& rows) {
  static const MonitorInfo kNoMonitor;
  const std::vector<TableRowTexts> table = table_row_texts(app.monitors, rows);
  for (std::size_t i = 0; i < table.size(); ++i) {
    ImGui::TableNextRow();
    if (const auto* picture = std::get_if<PictureRowTexts>(&table[i])) {
      const MonitorGroup& row = rows[i];  // picture rows come first, one per row
      const MonitorInfo* first = first_member(app.monitors, row);
      ImGui::TableNextColumn();
      text_in(picture->label, 22, kAccentBlue);
      ImGui::TableNextColumn();
      monitor_names_cell(row, app.monitors, row.size() > 1, first ? *first : kNoMonitor);
      ImGui::TableNextColumn();
      text_in(picture->size, 19);
      ImGui::TableNextColumn();
      text_in(picture->position, kSmallText, kGreyText);
      ImGui::TableNextColumn();
      text_in(picture->connections, kSmallText, kGreyText);
    } else {
      const auto& grey = std::get<GreyRowTexts>(table[i]);
      ImGui::TableNextColumn();
      text_in(grey.number, 22, kGreyText);
      ImGui::TableNextColumn();
      text_in(grey.name, kBodyText, kGreyText);
      ImGui::TableNextColumn();
      text_in(grey.size, kBodyText, kGreyText);
      ImGui::TableNextColumn();
      text_in(grey.position, kSmallText, kGreyText);
      ImGui::TableNextColumn();
      text_in(grey.connection, kSmallText, kGreyText);
    }
  }
}

// [SECTION] Drawing: the overview and the central panel

void monitor_overview(IconApp& app) {
  heading_row(app);
  display_form_row(app.monitors, app.rows);
  if (app.rows.empty()) {
    // rows_changed stays set, so the first frame that shows a table again asks for the redraw.
    text_in("使用中のモニターがありません。", kBodyText, kNoMonitorRed);
    return;
  }
  add_space(2);
  draw_preview(app);
  add_space(6);

  // Table padding applies on both sides of a cell: 9 + 9 points between columns, 3 + 3 between rows.
  ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(pt(9.0f), pt(3.0f)));
  constexpr ImGuiTableFlags kFlags =
      ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_NoHostExtendX;
  if (ImGui::BeginTable("monitor_table", 5, kFlags)) {
    monitor_table_rows(app, app.rows);
    ImGui::EndTable();
  }
  ImGui::PopStyleVar();

  // Columns fit what the previous frame measured: draw again at once so new rows look right.
  if (app.rows_changed) {
    app.rows_changed = false;
    request_redraw_now("monitor rows changed");
  }
}

void central_panel(IconApp& app) {
  // Fills the rest of the central region whatever the content; scrolls vertically only.
  if (ImGui::BeginChild("monitor_overview", ImVec2(0.0f, 0.0f), false)) monitor_overview(app);
  ImGui::EndChild();
}

}  // namespace zel::gui
