// The frame of the window and its two own panels.
//
// [SECTION] Layout helpers
// [SECTION] Top band
// [SECTION] Settings panel
// [SECTION] Frame
#include <imgui.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "app/diagnostics.h"
#include "gui/create_icon.h"
#include "gui/frame.h"
#include "gui/frame_panels.h"
#include "gui/panels.h"
#include "gui/settings.h"
#include "gui/window_look.h"

namespace zel::gui {
namespace {

//-----------------------------------------------------------------------------
// [SECTION] Layout helpers
//-----------------------------------------------------------------------------

// Sizes in points; pt() turns them into pixels of the window's DPI where they are used.
constexpr float kWidgetHeight = 30.0f;  // minimum height of buttons, text fields, drag fields
const ImVec2 kPanelMargin{8.0f, 2.0f};
constexpr float kCentralMargin = 8.0f;

ImVec2 pt_pair(ImVec2 points) { return {pt(points.x), pt(points.y)}; }

ImVec2 operator+(ImVec2 a, ImVec2 b) { return {a.x + b.x, a.y + b.y}; }

// Space before the next item, in addition to the item spacing.
void add_space(float points) { ImGui::SetCursorPosY(ImGui::GetCursorPosY() + pt(points)); }

// Leaves the cursor under a block that was placed by hand, as if it were one item.
void end_block(float left, float bottom) {
  ImGui::SetCursorScreenPos(ImVec2(left, bottom));
  ImGui::Dummy(ImVec2(0.0f, 0.0f));
}

// Frames of the body font are already 30 high; any other font gets the margin that makes it so.
struct WidgetHeight {
  WidgetHeight() {
    const float margin = std::max(0.0f, (pt(kWidgetHeight) - ImGui::GetFontSize()) / 2.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, margin));
  }
  ~WidgetHeight() { ImGui::PopStyleVar(); }
  WidgetHeight(const WidgetHeight&) = delete;
  WidgetHeight& operator=(const WidgetHeight&) = delete;
};

int grow_string(ImGuiInputTextCallbackData* data) {
  if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
    auto* text = static_cast<std::string*>(data->UserData);
    text->resize(static_cast<std::size_t>(data->BufTextLen));
    data->Buf = text->data();
  }
  return 0;
}

// A single-line text field bound to `text`, of the given width and 30 high.
bool sized_text_field(const char* id, float width, std::string& text) {
  const WidgetHeight height;
  // A width of zero or less would mean "up to the right edge" to the toolkit.
  ImGui::SetNextItemWidth(std::max(width, 1.0f));
  return ImGui::InputText(id, text.data(), text.capacity() + 1, ImGuiInputTextFlags_CallbackResize, grow_string,
                          &text);
}

bool sized_button(const char* label, ImVec2 size) {
  const WidgetHeight height;
  return ImGui::Button(label, size);
}

// The hover text of the last item, wrapped like the toolkit's tooltips of 600 points.
void hover_text(const char* text) {
  if (!ImGui::IsItemHovered()) return;
  ImGui::BeginTooltip();
  ImGui::PushTextWrapPos(pt(600.0f));
  ImGui::TextUnformatted(text);
  ImGui::PopTextWrapPos();
  ImGui::EndTooltip();
}

float button_width(const char* label) {
  return ImGui::CalcTextSize(label).x + 2.0f * ImGui::GetStyle().FramePadding.x;
}

//-----------------------------------------------------------------------------
// [SECTION] Top band
//-----------------------------------------------------------------------------

constexpr int kBandTextSize = 15;
const ImVec2 kBandMargin{12.0f, 6.0f};

const std::string& version_text() {
  static const std::string text = fmt::format("バージョン {}", app::kVersion);
  return text;
}

// The band's text is drawn at its size in points, not at its font's: the same, but for an atlas
// that is stretched until a bake at this DPI succeeds.
float band_text_pixels() { return pt(static_cast<float>(kBandTextSize)); }

void version_label(ImDrawList& draw, ImFont* font, ImVec2 right_top, const ImU32& colour) {
  const std::string& text = version_text();
  const float width = font->CalcTextSizeA(band_text_pixels(), FLT_MAX, 0.0f, text.c_str()).x;
  draw.AddText(font, band_text_pixels(), ImVec2(right_top.x - width, right_top.y), colour, text.c_str());
}

// The notice on the left; the version at the right end, on the same line.
void notice_row(ImDrawList& draw, ImVec2 min, ImVec2 max, const ImU32& colour) {
  ImFont* font = font_of_size(kBandTextSize);
  const std::string notice = std::string("ⓘ ") + kNoticeText;
  const float version_width = font->CalcTextSizeA(band_text_pixels(), FLT_MAX, 0.0f, version_text().c_str()).x;
  // A narrow window cuts the notice rather than writing it over the version.
  const ImVec4 clip(min.x, min.y, std::max(min.x, max.x - version_width - ImGui::GetStyle().ItemSpacing.x), max.y);
  draw.AddText(font, band_text_pixels(), min, colour, notice.data(), notice.data() + notice.size(), 0.0f, &clip);
  version_label(draw, font, ImVec2(max.x, min.y), colour);
}

// The framed band across the whole width.
void notice_band() {
  const ImVec2 min = ImGui::GetCursorScreenPos();
  const ImVec2 size(ImGui::GetContentRegionAvail().x, pt(kBandMargin.y) * 2.0f + band_text_pixels());
  ImGui::Dummy(size);
  const ImVec2 max = min + size;
  ImDrawList& draw = *ImGui::GetWindowDrawList();
  draw.AddRectFilled(min, max, kBandFill, pt(4.0f));
  draw.AddRect(min, max, kBandBorder, pt(4.0f), 0, pt(1.0f));
  const ImU32 colour = kBandText;
  const ImVec2 margin = pt_pair(kBandMargin);
  notice_row(draw, min + margin, ImVec2(max.x - margin.x, max.y - margin.y), colour);
}

//-----------------------------------------------------------------------------
// [SECTION] Settings panel
//-----------------------------------------------------------------------------

constexpr float kGridSpacingX = 10.0f;
constexpr float kGridSpacingY = 8.0f;
constexpr float kCreateMinWidth = 150.0f;
constexpr float kCreateHeight = 36.0f;
constexpr const char* kWarning = "⚠ ランチャーのファイルが見つかりません";
constexpr const char* kWaitLabel = "解像度変更後の待機時間:";
constexpr const char* kCreateLabel = "アイコン作成";

void label_at(ImVec2 cell, float row_height, const char* text) {
  ImGui::SetCursorScreenPos(ImVec2(cell.x, cell.y + (row_height - ImGui::GetTextLineHeight()) / 2.0f));
  ImGui::TextUnformatted(text);
}

float drag_width() { return button_width("60 秒"); }

// The waiting time and, when the launcher names nothing, the warning after it.
void wait_time_cell(ImVec2 cell, float row_height, bool warn, uint32_t& wait_secs) {
  static constexpr uint32_t kMin = 0, kMax = 60;
  ImGui::SetCursorScreenPos(ImVec2(cell.x, cell.y + (row_height - pt(kWidgetHeight)) / 2.0f));
  {
    const WidgetHeight height;
    ImGui::SetNextItemWidth(drag_width());
    ImGui::DragScalar("##wait_secs", ImGuiDataType_U32, &wait_secs, 0.25f, &kMin, &kMax, "%u 秒",
                      ImGuiSliderFlags_AlwaysClamp);
  }
  if (warn) {
    ImGui::PushStyleColor(ImGuiCol_Text, kWarningText);
    label_at(ImVec2(cell.x + drag_width() + pt(kGridSpacingX), cell.y), row_height, kWarning);
    ImGui::PopStyleColor();
  }
}

float wait_time_cell_width(bool warn) {
  return drag_width() + (warn ? pt(kGridSpacingX) + ImGui::CalcTextSize(kWarning).x : 0.0f);
}

float create_button_width() { return std::max(pt(kCreateMinWidth), button_width(kCreateLabel)); }

// Returns true when the button was clicked.
bool create_button(ImVec2 cell, const IconApp& app) {
  ImGui::SetCursorScreenPos(cell);
  const bool enabled = create_button_enabled(app);
  ImGui::PushStyleColor(ImGuiCol_Button, kCreateFill);
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, IM_COL32(60, 120, 220, 255));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, IM_COL32(30, 85, 175, 255));
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 255, 255, 255));
  ImGui::BeginDisabled(!enabled);
  const bool clicked = ImGui::Button(kCreateLabel, ImVec2(create_button_width(), pt(kCreateHeight)));
  ImGui::EndDisabled();
  ImGui::PopStyleColor(4);
  hover_text("上の表示構成 (解像度・配置・メイン・拡張/複製) にしてからランチャーを起動するアイコンを、デスクトップに作成します");
  return clicked;
}

// Three rows of label, field and action. Column widths follow the widest cell, as in a grid.
void settings_grid(IconApp& app, float w) {
  const char* labels[] = {"ランチャー:", kWaitLabel, "アイコン名:"};
  float label_width = 0.0f;
  for (const char* label : labels) label_width = std::max(label_width, ImGui::CalcTextSize(label).x);
  // Tested on the text of this frame, so the warning follows every keystroke.
  const bool warn = launcher_warning(app.launcher, path_has_attributes);
  const float left = ImGui::GetCursorScreenPos().x;
  const float right = left + ImGui::GetContentRegionAvail().x;
  const float column2 = left + label_width + pt(kGridSpacingX);
  const float column3_of_grid = column2 + std::max(w, wait_time_cell_width(warn)) + pt(kGridSpacingX);
  // The third column holds only buttons; the waiting time's warning, alone in its row, may
  // reach under it. So in a narrow window the buttons stay inside it, beside their fields.
  const float buttons_width = std::max(button_width("参照…"), create_button_width());
  const float column3 = std::max(column2 + w + pt(kGridSpacingX), std::min(column3_of_grid, right - buttons_width));
  float y = ImGui::GetCursorScreenPos().y;

  // Row 1: the launcher.
  float row_height = pt(kWidgetHeight);
  label_at(ImVec2(left, y), row_height, labels[0]);
  ImGui::SetCursorScreenPos(ImVec2(column2, y));
  sized_text_field("##launcher", w, app.launcher);
  ImGui::SetCursorScreenPos(ImVec2(column3, y));
  if (sized_button("参照…", ImVec2(0.0f, pt(kWidgetHeight)))) choose_launcher(app);
  y += row_height + pt(kGridSpacingY);

  // Row 2: the waiting time.
  label_at(ImVec2(left, y), row_height, labels[1]);
  hover_text("表示構成を変更してからランチャーを起動するまで待つ時間です");
  wait_time_cell(ImVec2(column2, y), row_height, warn, app.wait_secs);
  y += row_height + pt(kGridSpacingY);

  // Row 3: the icon name and the create button.
  row_height = pt(kCreateHeight);
  label_at(ImVec2(left, y), row_height, labels[2]);
  ImGui::SetCursorScreenPos(ImVec2(column2, y + (row_height - pt(kWidgetHeight)) / 2.0f));
  sized_text_field("##icon_name", w, app.icon_name);
  if (create_button(ImVec2(column3, y), app)) create_icon(app);
  y += row_height;

  end_block(left, y);
}

// The status text on the left, "閉じる" at the right end, centred on one line.
void status_row(const std::optional<StatusLine>& status) {
  const ImVec2 min = ImGui::GetCursorScreenPos();
  const float right = min.x + ImGui::GetContentRegionAvail().x;
  const char* close_label = "閉じる";
  const float close_width = button_width(close_label);
  const ImVec2 text_size = status ? ImGui::CalcTextSize(status->text.c_str()) : ImVec2(0.0f, 0.0f);
  const float row_height = std::max(pt(kWidgetHeight), text_size.y);

  if (status) {
    // A long text is cut before the button, which must stay reachable.
    const float text_right = std::max(min.x, right - close_width - ImGui::GetStyle().ItemSpacing.x);
    ImGui::PushClipRect(min, ImVec2(text_right, min.y + row_height), true);
    ImGui::SetCursorScreenPos(ImVec2(min.x, min.y + (row_height - text_size.y) / 2.0f));
    ImGui::PushStyleColor(ImGuiCol_Text, status->is_error ? kErrorText : kSuccessText);
    ImGui::TextUnformatted(status->text.c_str());
    ImGui::PopStyleColor();
    ImGui::PopClipRect();
  }

  ImGui::SetCursorScreenPos(ImVec2(right - close_width, min.y + (row_height - pt(kWidgetHeight)) / 2.0f));
  if (sized_button(close_label, ImVec2(close_width, pt(kWidgetHeight))) && window_hooks().close_window)
    window_hooks().close_window();
  end_block(min.x, min.y + row_height);
}

// Draws one panel of the frame at a fixed place and returns the height its content needs.
template <typename Content>
float framed_panel(const char* id, ImVec2 pos, ImVec2 size, ImVec2 margin_points, Content content) {
  const ImVec2 margin = pt_pair(margin_points);
  ImGui::SetCursorScreenPos(pos);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, margin);
  ImGui::BeginChild(id, size, false,
                    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                        ImGuiWindowFlags_AlwaysUseWindowPadding);
  ImGui::PopStyleVar();
  content();
  const float needed = ImGui::GetCursorPosY() - ImGui::GetStyle().ItemSpacing.y + margin.y;
  ImGui::EndChild();
  return needed;
}

}  // namespace

void top_panel() {
  add_space(6.0f);
  notice_band();
  add_space(4.0f);
}

void bottom_panel(IconApp& app) {
  add_space(6.0f);
  const float w = ImGui::GetContentRegionAvail().x - pt(360.0f);
  settings_grid(app, w);
  ImGui::Separator();
  status_row(app.status);
  add_space(6.0f);
}

//-----------------------------------------------------------------------------
// [SECTION] Frame
//-----------------------------------------------------------------------------

void update(IconApp& app) {
  if (refresh_due(app)) refresh_monitors(app);
  request_repaint_after(std::chrono::milliseconds(2000));

  // The top and bottom panels take the height of their content, known from the frame before
  // (the toolkit's memory of this window); the central panel takes the rest. When a height
  // changed, this frame is drawn again at once with the new one.
  ImGuiStorage& memory = *ImGui::GetStateStorage();
  const ImGuiID top_id = ImGui::GetID("##top_panel_height");
  const ImGuiID bottom_id = ImGui::GetID("##bottom_panel_height");
  const float top_height = memory.GetFloat(top_id, pt(50.0f));
  const float bottom_height = memory.GetFloat(bottom_id, pt(190.0f));

  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const ImVec2 area = ImGui::GetContentRegionAvail();
  const float bottom_top = origin.y + std::max(top_height, area.y - bottom_height);

  const float top_needed =
      framed_panel("##top_panel", origin, ImVec2(area.x, top_height), kPanelMargin, [] { top_panel(); });
  const float bottom_needed = framed_panel("##bottom_panel", ImVec2(origin.x, bottom_top),
                                           ImVec2(area.x, bottom_height), kPanelMargin, [&] { bottom_panel(app); });
  const float central_height = std::max(1.0f, bottom_top - origin.y - top_height);
  framed_panel("##central_panel", ImVec2(origin.x, origin.y + top_height), ImVec2(area.x, central_height),
               ImVec2(kCentralMargin, kCentralMargin), [&] { central_panel(app); });

  ImDrawList& draw = *ImGui::GetWindowDrawList();
  const ImU32 line = ImGui::GetColorU32(ImGuiCol_Separator);
  draw.AddLine(ImVec2(origin.x, origin.y + top_height - 0.5f), ImVec2(origin.x + area.x, origin.y + top_height - 0.5f),
               line);
  draw.AddLine(ImVec2(origin.x, bottom_top + 0.5f), ImVec2(origin.x + area.x, bottom_top + 0.5f), line);

  if (std::abs(top_needed - top_height) > 0.5f || std::abs(bottom_needed - bottom_height) > 0.5f) {
    memory.SetFloat(top_id, top_needed);
    memory.SetFloat(bottom_id, bottom_needed);
    request_redraw_now("panel heights changed");
  }
}

void root_frame(IconApp& app) {
  const ImGuiViewport& viewport = *ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport.WorkPos);
  ImGui::SetNextWindowSize(viewport.WorkSize);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::Begin("##zel-icon", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse);
  ImGui::PopStyleVar(3);
  update(app);
  ImGui::End();
}

}  // namespace zel::gui
