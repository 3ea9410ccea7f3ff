#pragma once
// The page scripts as written in shell/bridge/page_scripts/scripts, embedded at build time. Their
// `$$name$$` slots are filled by page_scripts.cpp; none of these texts is placed in a page as it
// stands.

#include <string_view>

namespace orvanta::page_script_sources {

extern const std::string_view message_channel;
extern const std::string_view bootstrap;
extern const std::string_view invoke;
extern const std::string_view metadata;
extern const std::string_view pattern;
extern const std::string_view ipc;
extern const std::string_view core;
extern const std::string_view event;
extern const std::string_view path_group;
extern const std::string_view event_group;
extern const std::string_view drag_region;
extern const std::string_view opener_click;
extern const std::string_view opener_global_api;
// The global API object's parts, in the order they run inside its one function.
extern const std::string_view api_core;
extern const std::string_view api_image;
extern const std::string_view api_app;
extern const std::string_view api_path;
extern const std::string_view api_event;
extern const std::string_view api_dpi;
extern const std::string_view api_window;
extern const std::string_view api_webview;
extern const std::string_view api_menu;
extern const std::string_view api_tray;
extern const std::string_view api_mocks;
extern const std::string_view api_object;

}  // namespace orvanta::page_script_sources
