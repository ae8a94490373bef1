// The parts of the monitor-number windows that need no Windows: the item of a picture, where
// its window goes, and the shared label registry.
#include "gui/identify.h"

#include <algorithm>
#include <exception>

#include "gui/identify_labels.h"
#include "gui/identify_layout.h"
#include "support/text.h"

namespace zel::gui {

std::optional<IdentifyItem> identify_item(const std::vector<display::MonitorInfo>& monitors,
                                          const display::MonitorGroup& row) {
  // Rows from group_monitors are never empty and index the list; anything else gives nothing.
  if (row.empty() || row.front() >= monitors.size()) return std::nullopt;
  const display::MonitorInfo& first = monitors[row.front()];
  if (!first.gdi_name) return std::nullopt;
  return IdentifyItem{*first.gdi_name, display::group_label(monitors, row)};
}

namespace {

// Monitor rectangles are small, but a hostile or broken one must not overflow 32 bits.
int32_t clamp_to_int32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

WindowPlacement identify_window_placement(const ScreenRect& monitor) {
  // C++ division truncates toward zero, as the sizes ask.
  const int64_t width = (int64_t{monitor.right} - monitor.left) / 4;
  const int64_t height = (int64_t{monitor.bottom} - monitor.top) / 4;
  return {clamp_to_int32(int64_t{monitor.left} + kIdentifyInset),
          clamp_to_int32(int64_t{monitor.top} + kIdentifyInset),
          clamp_to_int32(std::max<int64_t>(width, kIdentifyMinWidth)),
          clamp_to_int32(std::max<int64_t>(height, kIdentifyMinHeight))};
}

int32_t identify_font_height(const ScreenRect& client) {
  return clamp_to_int32((int64_t{client.bottom} - client.top) / 2);
}

bool device_names_match(std::string_view a, std::string_view b) { return ascii_iequals(a, b); }

const IdentifyMonitor* find_identify_monitor(const std::vector<IdentifyMonitor>& monitors,
                                             std::string_view device_name) {
  for (const IdentifyMonitor& m : monitors)
    if (device_names_match(m.device_name, device_name)) return &m;
  return nullptr;
}

// [SECTION] Label registry

LabelRegistry::Held::Held(LabelRegistry& registry)
    : registry_(&registry),
      unwinding_at_start_(std::uncaught_exceptions()),
      lock_(registry.mutex_) {}

LabelRegistry::Held::~Held() {
  // A holder that is itself running during an earlier unwind (a destructor taking the lock)
  // did not fail here; only an exception that began while the lock was held counts.
  if (lock_.owns_lock() && std::uncaught_exceptions() > unwinding_at_start_)
    registry_->failed_ = true;
}

void LabelRegistry::Held::insert(WindowKey window, std::string label, WorkerId worker) {
  auto& labels = registry_->labels_;
  if (!labels) labels.emplace();
  labels->insert_or_assign(window, Entry{std::move(label), worker});
}

std::string LabelRegistry::Held::lookup(WindowKey window) const {
  const auto& labels = registry_->labels_;
  if (!labels) return {};
  const auto it = labels->find(window);
  return it == labels->end() ? std::string() : it->second.label;
}

std::size_t LabelRegistry::Held::remove(WindowKey window, WorkerId worker) {
  auto& labels = registry_->labels_;
  if (!labels) labels.emplace();
  labels->erase(window);
  return static_cast<std::size_t>(std::count_if(
      labels->begin(), labels->end(), [worker](const auto& kv) { return kv.second.worker == worker; }));
}

std::size_t LabelRegistry::Held::size() const {
  return registry_->labels_ ? registry_->labels_->size() : 0;
}

bool store_identify_label(LabelRegistry& registry, WindowKey window, std::string label,
                          WorkerId worker) {
  LabelRegistry::Held held = registry.lock();
  if (held.failed()) return false;
  held.insert(window, std::move(label), worker);
  return true;
}

std::string identify_label_to_paint(LabelRegistry& registry, WindowKey window) {
  LabelRegistry::Held held = registry.lock();
  if (held.failed()) return {};
  return held.lookup(window);
}

bool forget_identify_label(LabelRegistry& registry, WindowKey window, WorkerId worker) {
  LabelRegistry::Held held = registry.lock();
  if (held.failed()) return true;
  return held.remove(window, worker) == 0;
}

#if !defined(_WIN32)
// There are no number windows off Windows.
void start_identify_thread(std::vector<IdentifyItem>) {}
#endif

}  // namespace zel::gui
