#pragma once
// What the platform is asked for to open one configured window: its start address, the routes and
// the message channel of its web view, and the scripts its documents run first.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/requests/command_request.h"
#include "bridge/transports/channel_data_queue.h"
#include "context/app_context.h"
#include "context/folder_kind.h"
#include "context/window_definition.h"
#include "platform/platform.h"
#include "support/result.h"

namespace orvanta {

// What every window's web view is wired to; each outlives the windows.
struct WindowWiring {
  const AppContext& context;
  const BaseFolderSource& folders;
  // A view of the process's key, which lives until the process ends.
  std::string_view invoke_key;
  std::shared_ptr<ChannelDataQueue> channel_queue;
  // Hands a page's command to the dispatcher.
  RequestSink dispatch;
  // How the engine's pages address the routes.
  platform::PageAddressing addressing = {};
};

Result<platform::WindowRequest> window_request(const WindowDefinition& definition,
                                               const WindowWiring& wiring,
                                               std::vector<std::string> document_scripts);

}  // namespace orvanta
