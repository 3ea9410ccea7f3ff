#pragma once
// The page scripts as written in shell/bridge/scripts, embedded at build time. Their `$$name$$`
// slots are filled by page_scripts.cpp; none of these texts is placed in a page as it stands.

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
extern const std::string_view global_api;
extern const std::string_view opener_click;
extern const std::string_view opener_global_api;

}  // namespace orvanta::page_script_sources
