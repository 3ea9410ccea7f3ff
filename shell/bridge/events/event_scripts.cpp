/*
 * Builds JavaScript source as text; running it in the page is left to the caller. Listeners sit in
 * a window-level table keyed first by event name and then by id, so the same name and id must be
 * given to the listen script and to the later unlisten script. Each script is a function called at
 * once, which keeps its helper names out of the page's globals.
 */
#include "bridge/events/event_scripts.h"

#include "bridge/transports/callback_script.h"

namespace orvanta {

std::string listen_script(std::string_view name, std::uint32_t event_id, const EventTarget& target,
                          std::uint32_t handler_id) {
  const std::string table = std::string("window['") + kListenersObject + "']";
  const std::string entry = table + "['" + std::string(name) + "']";
  // A property made by defineProperty can't be assigned to; configurable lets the same id be
  // defined again.
  return "(function () { " + table + " = " + table + " || {}; " + entry + " = " + entry + " || {}; " +
         "Object.defineProperty(" + entry + ", '" + std::to_string(event_id) + "', { value: { target: " +
         event_target_json(target).dump() + ", handlerId: " + std::to_string(handler_id) +
         " }, configurable: true }); })()";
}

std::string unlisten_script(std::string_view name, std::uint32_t event_id) {
  return std::string("(function () { const listeners = (window['") + kListenersObject + "'] || {})['" +
         std::string(name) + "']; const listener = listeners && listeners[" + std::to_string(event_id) +
         "]; if (listener) " + internals_member("unregisterCallback(listener.handlerId)") + "; })()";
}

// The payload is spliced in as it stands, so it must be one complete JSON value. Ids 3 and 7 give
// the list [3,7], and no ids give [].
std::string emit_script(std::string_view name, std::string_view payload_json,
                        const std::vector<std::uint32_t>& ids) {
  std::string list = "[";
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i) list += ",";
    list += std::to_string(ids[i]);
  }
  list += "]";
  return std::string("(function () { const fn = window['") + kListenersFunction + "']; fn && fn({event: '" +
         std::string(name) + "', payload: " + std::string(payload_json) + "}, " + list + ") })()";
}

}  // namespace orvanta
