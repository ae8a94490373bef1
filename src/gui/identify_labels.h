// The labels of the monitor-number windows, shared by every worker thread of the process: a
// map from window handle to label text behind one mutex whose failure mark says that a thread
// was unwound by an exception while holding it (the map may then be half-changed, so it is
// no longer trusted). Each label also keeps the worker that made its window, so that a worker
// knows when the last of its own windows is gone even while another worker's are still open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace zel::gui {

using WindowKey = std::uintptr_t;  // an HWND's value; only compared
using WorkerId = std::uint64_t;    // the creating thread's id

class LabelRegistry {
 public:
  // The held lock. Released by its destructor, which sets the failure mark when the holder is
  // being unwound by an exception thrown after the lock was taken.
  class Held {
   public:
    Held(Held&&) noexcept = default;
    Held& operator=(Held&&) = delete;
    Held(const Held&) = delete;
    ~Held();

    [[nodiscard]] bool failed() const { return registry_->failed_; }
    // Creates the map when needed; a label already stored for the window is replaced.
    void insert(WindowKey window, std::string label, WorkerId worker);
    // A copy of the window's label; empty when there is none or no map yet.
    [[nodiscard]] std::string lookup(WindowKey window) const;
    // Creates the map when needed and removes the window (an unknown one changes nothing);
    // returns how many labels of `worker` are left.
    std::size_t remove(WindowKey window, WorkerId worker);
    [[nodiscard]] std::size_t size() const;
    [[nodiscard]] bool map_exists() const { return registry_->labels_.has_value(); }

   private:
    friend class LabelRegistry;
    explicit Held(LabelRegistry& registry);
    LabelRegistry* registry_;
    int unwinding_at_start_;
    std::unique_lock<std::mutex> lock_;
  };

  // Waits while another thread holds the lock.
  [[nodiscard]] Held lock() { return Held(*this); }

 private:
  struct Entry {
    std::string label;
    WorkerId worker = 0;
  };
  std::mutex mutex_;
  bool failed_ = false;                                           // never cleared
  std::optional<std::unordered_map<WindowKey, Entry>> labels_;  // made on first change
};

// What the windows do with the registry; each takes the lock for one step only.

// Stores the new window's label; false (nothing stored) when the mark is set.
bool store_identify_label(LabelRegistry& registry, WindowKey window, std::string label,
                          WorkerId worker);
// The label to paint: empty when the mark is set or the window has none.
std::string identify_label_to_paint(LabelRegistry& registry, WindowKey window);
// Forgets a destroyed window's label; true when its worker should end its message loop: none
// of that worker's labels is left, or the mark is set.
bool forget_identify_label(LabelRegistry& registry, WindowKey window, WorkerId worker);

}  // namespace zel::gui
