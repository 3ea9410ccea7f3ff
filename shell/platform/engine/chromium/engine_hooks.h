#pragma once
// What the end-to-end test program adds to the Linux engine: pictures of pages, typed input and
// scripts of its own. The shipped program passes none, and none of this code is in its build.

#include <string>

#include "platform/engine/chromium/devtools_connection.h"
#include "platform/platform.h"

namespace orvanta::linux_backend {

class EngineHooks : public platform::PlatformHooks {
 public:
  // After the shell has prepared a session (a web view's page or one of its child frames).
  virtual void prepare_session(DevToolsConnection& devtools, const std::string& session_id) = 0;
  // A binding call that is not the shell's own; true when the hook took it.
  virtual bool take_binding_call(DevToolsConnection& devtools, const std::string& session_id,
                                 const std::string& name, const std::string& payload) = 0;
  // A window's page finished loading, after the window was ready.
  virtual void page_loaded(DevToolsConnection& devtools, const std::string& session_id,
                           const std::string& label) = 0;
};

}  // namespace orvanta::linux_backend
