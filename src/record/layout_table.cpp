/*
 * Writes a layout as TOML tables and reads it back through one generic reader. A RecordShape
 * describes each record type: its keys in position order, the words for error messages, a field
 * that may be missing and a function that stores one field. read_record does the walking and the
 * missing-field checks and calls that function, so read_layout reaches read_layout_monitors and
 * read_ccd, which lead back to read_record for the nested records. Key arrays, field enums and
 * switch cases are tied by position; moving a key in one of them alone would put values into the
 * wrong field.
 */
#include "record/layout_table.h"

#include <array>
#include <cstddef>

namespace zel::record {
namespace {

using display::Ccd;
using display::Layout;
using display::LayoutMonitor;

constexpr std::array<std::string_view, 3> kLayoutKeys = {"mode", "monitor", "ccd"};
constexpr std::array<std::string_view, 8> kMonitorKeys = {"number", "name", "path", "group",
                                                          "width",  "height", "x",  "y"};
constexpr std::array<std::string_view, 3> kCcdKeys = {"targets", "paths", "modes"};

template <std::size_t N>
std::optional<std::size_t> position_of(const std::array<std::string_view, N>& keys, std::string_view key) {
  for (std::size_t i = 0; i < N; ++i)
    if (keys[i] == key) return i;
  return std::nullopt;
}

// The cast holds only while `keys` lists its names in the order of Field's enumerators, counted
// from 0.
template <class Field, std::size_t N>
std::optional<Field> field_of(const std::array<std::string_view, N>& keys, std::string_view key) {
  const auto position = position_of(keys, key);
  if (!position) return std::nullopt;
  return static_cast<Field>(*position);
}

// What the generic reader needs to know of one record.
template <class Record, std::size_t N>
struct RecordShape {
  std::string_view description;        // "struct Layout"
  std::string_view array_description;  // "struct Layout with 3 elements"
  // Held by reference, so the array has to outlive the shape; the shapes below are static and
  // refer to constants of this namespace.
  const std::array<std::string_view, N>& keys;
  std::optional<std::size_t> may_be_absent;  // a field that keeps its default when not given
  // A plain function pointer, so the lambdas given here cannot capture anything and get the record
  // as an argument. `position` is always below N: it comes from position_of or from a loop up to
  // N.
  ReadResult<void> (*read_field)(std::size_t position, const toml::node& value, Record& record);
};

// Reads one record from a table (keys in byte order; faults in given fields before missing
// ones), from an array (fields by position), or fails by the value's kind.
template <class Record, std::size_t N>
ReadResult<Record> read_record(const toml::node& value, const RecordShape<Record, N>& shape) {
  // Value-initialized, so a field that may be absent has a defined default when nothing is read
  // into it.
  Record record{};
  if (const toml::table* table = value.as_table()) {
    std::array<bool, N> given{};
    for (const auto& [key, field_value] : sorted_entries(*table)) {
      const auto position = position_of(shape.keys, key);
      if (!position) continue;  // not one of ours: passed over unread
      ZEL_TRY(at(*field_value, shape.read_field(*position, *field_value, record)));
      given[*position] = true;
    }
    // An empty may_be_absent compares unequal to every i, which makes all fields required. The
    // missing field reported is the first in position order, and the error points at the whole
    // table.
    for (std::size_t i = 0; i < N; ++i)
      if (!given[i] && shape.may_be_absent != i) return Err{at(value, missing_field(shape.keys[i]))};
    return record;
  }
  if (const toml::array* array = value.as_array()) {
    for (std::size_t i = 0; i < N; ++i) {
      // The length in the message is the first required position without an element: a monitor
      // given as an array of three values fails with "invalid length 3, expected struct
      // LayoutMonitor with 8 elements". A position that may be absent is stepped over, so a layout
      // array with only a mode fails at `ccd`, position 2.
      if (i >= array->size()) {
        if (shape.may_be_absent == i) continue;
        return Err{at(value, invalid_length(i, shape.array_description))};
      }
      const toml::node& element = *array->get(i);
      ZEL_TRY(at(element, shape.read_field(i, element, record)));
    }
    return record;  // elements past the last field are dropped unread
  }
  // A date-time reads as a table whose only key names no field.
  if (value.is_date() || value.is_time() || value.is_date_time()) {
    // Reports the first required field, so a date in place of a layout gives "missing field
    // `mode`" instead of an invalid type.
    for (std::size_t i = 0; i < N; ++i)
      if (shape.may_be_absent != i) return Err{at(value, missing_field(shape.keys[i]))};
  }
  return Err{invalid_type(value, shape.description)};
}

ReadResult<LayoutMonitor> read_monitor(const toml::node& value) {
  // Built once, on the first call, and shared by all later ones.
  static const RecordShape<LayoutMonitor, 8> shape{
      "struct LayoutMonitor", "struct LayoutMonitor with 8 elements", kMonitorKeys, std::nullopt,
      [](std::size_t position, const toml::node& v, LayoutMonitor& m) -> ReadResult<void> {
        // The integer kinds set the ranges: x and y are signed, so x = -1920 reads, while width =
        // -1 fails with "invalid value: integer `-1`, expected u32".
        switch (static_cast<LayoutMonitorField>(position)) {
          case LayoutMonitorField::number: m.number = ZEL_TRY(read_u64(v)); break;
          case LayoutMonitorField::name: m.name = ZEL_TRY(read_text(v)); break;
          case LayoutMonitorField::path: m.path = ZEL_TRY(read_text(v)); break;
          case LayoutMonitorField::group: m.group = ZEL_TRY(read_u64(v)); break;
          case LayoutMonitorField::width: m.width = ZEL_TRY(read_u32(v)); break;
          case LayoutMonitorField::height: m.height = ZEL_TRY(read_u32(v)); break;
          case LayoutMonitorField::x: m.x = ZEL_TRY(read_i32(v)); break;
          case LayoutMonitorField::y: m.y = ZEL_TRY(read_i32(v)); break;
        }
        return {};
      }};
  return read_record(value, shape);
}

}  // namespace

std::optional<LayoutField> layout_field(std::string_view key) { return field_of<LayoutField>(kLayoutKeys, key); }
std::optional<LayoutMonitorField> layout_monitor_field(std::string_view key) {
  return field_of<LayoutMonitorField>(kMonitorKeys, key);
}
std::optional<CcdField> ccd_field(std::string_view key) { return field_of<CcdField>(kCcdKeys, key); }

// A refused text ends the writing midway and leaves the lines before it in `document`, so after an
// error the caller has to drop the document, as icon_settings_document does.
Result<void> write_layout(TomlDocument& document, const Layout& layout) {
  document.begin_table("layout");
  ZEL_TRY(document.string("mode", layout.mode));
  // Without monitors there is no [[layout.monitor]] header to show the list, so the key is written
  // as an empty array. It has to stand here, before any sub-table header, to belong to [layout].
  if (layout.monitor.empty()) ZEL_TRY(document.string_array("monitor", {}));
  for (const LayoutMonitor& m : layout.monitor) {
    document.begin_array_table("layout.monitor");
    document.unsigned_integer("number", m.number);
    ZEL_TRY(document.string("name", m.name));
    ZEL_TRY(document.string("path", m.path));
    document.unsigned_integer("group", m.group);
    document.unsigned_integer("width", m.width);
    document.unsigned_integer("height", m.height);
    document.integer("x", m.x);
    document.integer("y", m.y);
  }
  // The full dotted name places this table under layout itself, not under the monitor written
  // last.
  document.begin_table("layout.ccd");
  ZEL_TRY(document.string_array("targets", layout.ccd.targets));
  ZEL_TRY(document.string("paths", layout.ccd.paths));
  ZEL_TRY(document.string("modes", layout.ccd.modes));
  return {};
}

ReadResult<Layout> read_layout(const toml::node& value) {
  static const RecordShape<Layout, 3> shape{
      "struct Layout", "struct Layout with 3 elements", kLayoutKeys,
      static_cast<std::size_t>(LayoutField::monitor),  // no monitor section: no monitors
      [](std::size_t position, const toml::node& v, Layout& layout) -> ReadResult<void> {
        switch (static_cast<LayoutField>(position)) {
          case LayoutField::mode: layout.mode = ZEL_TRY(read_text(v)); break;
          case LayoutField::monitor: layout.monitor = ZEL_TRY(read_layout_monitors(v)); break;
          case LayoutField::ccd: layout.ccd = ZEL_TRY(read_ccd(v)); break;
        }
        return {};
      }};
  return read_record(value, shape);
}

ReadResult<std::vector<LayoutMonitor>> read_layout_monitors(const toml::node& value) {
  // toml++ holds repeated [[layout.monitor]] tables and an inline list as the same kind of array,
  // so both forms read here. A single [layout.monitor] table fails with "invalid type: map,
  // expected a sequence".
  const toml::array* array = value.as_array();
  if (array == nullptr) return Err{invalid_type(value, "a sequence")};
  std::vector<LayoutMonitor> monitors;
  monitors.reserve(array->size());
  for (const toml::node& element : *array) monitors.push_back(ZEL_TRY(at(element, read_monitor(element))));
  return monitors;
}

ReadResult<Ccd> read_ccd(const toml::node& value) {
  // Nothing may be absent here: a ccd table needs all three keys, even when their values are
  // empty.
  static const RecordShape<Ccd, 3> shape{
      "struct Ccd", "struct Ccd with 3 elements", kCcdKeys, std::nullopt,
      [](std::size_t position, const toml::node& v, Ccd& ccd) -> ReadResult<void> {
        switch (static_cast<CcdField>(position)) {
          case CcdField::targets: ccd.targets = ZEL_TRY(read_text_list(v)); break;
          case CcdField::paths: ccd.paths = ZEL_TRY(read_text(v)); break;
          case CcdField::modes: ccd.modes = ZEL_TRY(read_text(v)); break;
        }
        return {};
      }};
  return read_record(value, shape);
}

}  // namespace zel::record
