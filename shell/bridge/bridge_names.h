#pragma once
// Names that pages see and that the bridge chose. The page scripts and the native side must agree
// on every one of them, so they are written down once, here, and the scripts get them from here.

namespace orvanta::bridge_names {

// The bridge's global object (invoke, transformCallback, runCallback, ipc, ...).
inline constexpr const char* kInternalsObject = "__ORVANTA_INTERNALS__";
// The global API object with its namespaces (core, app, path, ..., opener).
inline constexpr const char* kGlobalApiObject = "__ORVANTA__";
// A property that marks the page as running inside the shell.
inline constexpr const char* kMarkerProperty = "isOrvanta";

// Request-channel headers.
inline constexpr const char* kCallbackHeader = "Orvanta-Callback";
inline constexpr const char* kErrorHeader = "Orvanta-Error";
inline constexpr const char* kInvokeKeyHeader = "Orvanta-Invoke-Key";
inline constexpr const char* kOutcomeHeader = "Orvanta-Response";
inline constexpr const char* kChannelDataHeader = "Orvanta-Channel-Id";

// The invoke-key field of a message-channel message.
inline constexpr const char* kInvokeKeyField = "__ORVANTA_INVOKE_KEY__";
// The plugin name of the channel-fetch command: "plugin:__CHANNEL__|fetch"; channel arguments are
// "__CHANNEL__:" + id.
inline constexpr const char* kChannelPluginName = "__CHANNEL__";
inline constexpr const char* kChannelFetchCommand = "plugin:__CHANNEL__|fetch";
inline constexpr const char* kChannelArgumentPrefix = "__CHANNEL__:";
// The member through which an object says how it is sent to the native side (Channel has it).
inline constexpr const char* kToIpcHook = "__ORVANTA_TO_IPC_KEY__";
// The attribute that marks an element as a window drag region.
inline constexpr const char* kDragRegionAttribute = "data-orvanta-drag-region";
// Event names of the window shell begin with this prefix ("orvanta://close-requested", ...).
inline constexpr const char* kEventPrefix = "orvanta://";
// The hosts that web views answer themselves are named in local_hosts.h.
// The request-channel header with the sending document's token, where the engine gives documents one
// because it cannot tell the sender itself.
inline constexpr const char* kDocumentHeader = "Orvanta-Document";

}  // namespace orvanta::bridge_names
