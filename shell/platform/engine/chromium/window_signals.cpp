/*
 * Supplies the script that reports a window's changes as JSON text, and reads those reports back.
 * The script is completed once per call by filling two markers; each report it sends is an object
 * whose "kind" decides which other fields are expected. Two independent readers take the same
 * payload: one turns it into a window event, the other into the next known client area. Both parse
 * through the same small field readers, which answer with nothing for a bad field instead of
 * throwing. No state is kept here, so the caller must hand the last known client area back in with
 * each report.
 */
#include "platform/engine/chromium/window_signals.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace orvanta::linux_backend {
namespace {

// The window's position has no event in a page, so it is looked at four times a second.
constexpr const char* kScript = R"((() => {
  'use strict';
  if (window !== top) return;
  const signal = window.__orvantaWindowSignal;
  const send = (kind, fields) => signal(JSON.stringify(Object.assign({ kind }, fields)));
  const physical = (css) => Math.round(css * devicePixelRatio);
  const size = () => ({ width: physical(innerWidth), height: physical(innerHeight) });
  let last = size();
  send('start', Object.assign({ scaleFactor: devicePixelRatio }, last));
  addEventListener('resize', (event) => {
    if (!event.isTrusted) return;
    const now = size();
    if (now.width === last.width && now.height === last.height) return;
    last = now;
    send('resize', now);
  });
  for (const kind of ['focus', 'blur']) {
    addEventListener(kind, (event) => {
      if (event.isTrusted && event.target === window) send(kind);
    });
  }
  matchMedia('(prefers-color-scheme: dark)').addEventListener('change', (event) => {
    if (event.isTrusted) send('theme', { dark: event.matches });
  });
  const watch_scale = () => {
    matchMedia('(resolution: ' + devicePixelRatio + 'dppx)').addEventListener('change', () => {
      last = size();
      send('scale', Object.assign({ scaleFactor: devicePixelRatio }, last));
      watch_scale();
    }, { once: true });
  };
  watch_scale();
  // Files dragged in from other programs are the window's, not the page's: every handler of the
  // page misses them, the browser does not open them, and the window reports them instead.
  if (%DRAG_DROP%) {
    const has_files = (event) => event.isTrusted && event.dataTransfer !== null &&
        Array.prototype.includes.call(event.dataTransfer.types, 'Files');
    const at = (event) => ({ position: { x: physical(event.clientX), y: physical(event.clientY) } });
    let inside = false;
    const take = (kind, handle) => addEventListener(kind, (event) => {
      if (!has_files(event)) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      handle(event);
    }, true);
    take('dragenter', (event) => {
      if (!inside) send('drag-enter', at(event));
      inside = true;
    });
    take('dragover', (event) => send('drag-over', at(event)));
    take('dragleave', (event) => {
      if (event.relatedTarget !== null) return;
      inside = false;
      send('drag-leave');
    });
    take('drop', (event) => {
      inside = false;
      send('drop', at(event));
    });
  }
  // Held only while the shell watches the window's close requests: the browser then asks before
  // the page goes, and the shell answers.
  let hold_close = false;
  addEventListener('beforeunload', (event) => {
    if (hold_close) event.preventDefault();
  });
  globalThis.%HOLD_CLOSE% = (hold) => { hold_close = hold === true; };
  let position = [screenX, screenY];
  setInterval(() => {
    if (screenX === position[0] && screenY === position[1]) return;
    position = [screenX, screenY];
    send('move', { x: physical(screenX), y: physical(screenY) });
  }, 250);
})();
)";

// Accepts whole, non-negative numbers that fit an unsigned: 800 passes, while -1 and 800.5 are
// parsed as other number types and give nothing. The range is checked on the 64-bit value, because
// the cast would silently wrap a larger one.
std::optional<unsigned> pixels(const nlohmann::json& report, const char* key) {
  const auto value = report.find(key);
  if (value == report.end() || !value->is_number_unsigned()) return std::nullopt;
  const auto number = value->get<std::uint64_t>();
  if (number > std::numeric_limits<unsigned>::max()) return std::nullopt;
  return static_cast<unsigned>(number);
}

// Unlike a size, a position may be negative: a window at x = -8 lies partly left of the origin. A
// fraction such as 12.5 is refused, not rounded.
std::optional<int> coordinate(const nlohmann::json& report, const char* key) {
  const auto value = report.find(key);
  if (value == report.end() || !value->is_number_integer()) return std::nullopt;
  const auto number = value->get<std::int64_t>();
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(number);
}

// A template because both the window event and the client area take a size. Both numbers are read
// before either is stored, so a report with a good width and a bad height leaves sized untouched.
template <typename Sized>
bool read_size(const nlohmann::json& report, Sized& sized) {
  const auto width = pixels(report, "width");
  const auto height = pixels(report, "height");
  if (!width || !height) return false;
  sized.width = *width;
  sized.height = *height;
  return true;
}

// Whole numbers must pass too, since the page writes a ratio of 2 as 2, without a decimal point.
// Zero and negative factors are refused.
std::optional<double> scale_factor(const nlohmann::json& report) {
  const auto scale = report.find("scaleFactor");
  if (scale == report.end() || !scale->is_number()) return std::nullopt;
  const double factor = scale->get<double>();
  if (!std::isfinite(factor) || factor <= 0) return std::nullopt;
  return factor;
}

// The report's kind; empty for what is not a report.
std::string kind_of(const nlohmann::json& report) {
  // Text that failed to parse arrives here as a discarded value, which is no object, so it gets
  // the empty kind and matches no branch in either reader.
  if (!report.is_object()) return {};
  const auto kind = report.find("kind");
  return kind != report.end() && kind->is_string() ? kind->get<std::string>() : std::string();
}

}  // namespace

// The binding's name is not filled in: the script spells it out, so it has to change together with
// kWindowSignalBinding.
std::string window_signal_script(bool drag_drop) {
  std::string script = kScript;
  // Replaces the first occurrence alone, so a marker may stand just once in the script. One that
  // is absent makes replace throw std::out_of_range.
  const auto fill = [&script](const std::string& marker, const std::string& text) {
    script.replace(script.find(marker), marker.size(), text);
  };
  fill("%DRAG_DROP%", drag_drop ? "true" : "false");
  fill("%HOLD_CLOSE%", kHoldCloseFunction);
  return script;
}

std::optional<platform::WindowEvent> window_event_from_signal(std::string_view payload,
                                                              const std::string& label) {
  // The false turns exceptions off, so malformed text becomes a discarded value.
  const auto report = nlohmann::json::parse(payload, nullptr, false);
  const std::string name = kind_of(report);
  using Kind = platform::WindowEvent::Kind;
  platform::WindowEvent event;
  event.label = label;
  if (name == "resize") {
    event.kind = Kind::Resized;
    if (!read_size(report, event)) return std::nullopt;
  } else if (name == "move") {
    event.kind = Kind::Moved;
    const auto x = coordinate(report, "x");
    const auto y = coordinate(report, "y");
    if (!x || !y) return std::nullopt;
    event.x = *x;
    event.y = *y;
  } else if (name == "focus" || name == "blur") {
    event.kind = name == "focus" ? Kind::Focused : Kind::Blurred;
  } else if (name == "scale") {
    event.kind = Kind::ScaleChanged;
    // The size comes along because the script remembers it when the scale changes; a resize that
    // follows with the same size is then not reported.
    const auto scale = scale_factor(report);
    if (!scale || !read_size(report, event)) return std::nullopt;
    event.scale_factor = *scale;
  } else if (name == "drag-enter" || name == "drag-over" || name == "drop") {
    // DragOver is what remains after the other two names, so a name added to the condition above
    // would also end up as DragOver unless it is tested here.
    event.kind = name == "drag-enter" ? Kind::DragEntered : name == "drop" ? Kind::Dropped : Kind::DragOver;
    const auto position = report.find("position");
    if (position == report.end() || !position->is_object()) return std::nullopt;
    // These are measured from the page's own top left corner, whereas a move gives the window's
    // place on the screen.
    const auto x = coordinate(*position, "x");
    const auto y = coordinate(*position, "y");
    if (!x || !y) return std::nullopt;
    event.x = *x;
    event.y = *y;
  } else if (name == "drag-leave") {
    event.kind = Kind::DragLeft;
  } else if (name == "theme") {
    event.kind = Kind::ThemeChanged;
    const auto dark = report.find("dark");
    // Without a proper boolean there is no event, so a damaged report is not mistaken for a change
    // to the light theme.
    if (dark == report.end() || !dark->is_boolean()) return std::nullopt;
    event.dark = dark->get<bool>();
  } else {
    // A document's "start" ends here as well, since it matters to the client area alone.
    return std::nullopt;
  }
  return event;
}

std::optional<ClientArea> client_area_after_signal(std::string_view payload, const std::optional<ClientArea>& known) {
  const auto report = nlohmann::json::parse(payload, nullptr, false);
  const std::string name = kind_of(report);
  ClientArea area;
  if (name == "start" || name == "scale") {
    const auto scale = scale_factor(report);
    // The new area replaces the old one whole or not at all; a scale without a valid size changes
    // nothing.
    if (!scale || !read_size(report, area)) return known;
    area.scale_factor = *scale;
    return area;
  }
  // A resize carries no scale, so it borrows the known one: 800 by 600 at 2, then a resize to 1000
  // by 700, gives 1000 by 700 at 2. Before any start has been read, the area stays unknown.
  if (name == "resize" && known) {
    area.scale_factor = known->scale_factor;
    return read_size(report, area) ? area : known;
  }
  return known;
}

}  // namespace orvanta::linux_backend
