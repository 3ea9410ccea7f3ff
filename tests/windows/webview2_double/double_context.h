#pragma once
// What every fake of one double shares: the journal the test reads, and the mailbox of the thread
// the environment was made on, which owns every object of it as the runtime's thread does.

#include <memory>
#include <string>

#include "journal.h"
#include "thread_mailbox.h"

namespace orvanta::windows_backend::webview2_double {

struct DoubleContext {
  std::shared_ptr<Journal> journal;
  std::shared_ptr<ThreadMailbox> mailbox;

  // The runtime refuses calls from any other thread than its objects' own; so does the double,
  // and it writes the call down for the test to see.
  bool on_own_thread(const char* method) const {
    if (mailbox->on_own_thread()) return true;
    journal->misuse(std::string(method) + " called from another thread");
    return false;
  }

  // Whether the runtime would take the call: on the objects' own thread, on an object still open.
  // A refused call is written down, and failure says what the runtime would answer.
  bool usable(const char* method, bool closed, HRESULT& failure) const {
    if (!on_own_thread(method)) {
      failure = RPC_E_WRONG_THREAD;
      return false;
    }
    // icorewebview2#add_processfailed: once the browser process has exited, the controller and
    // the web view are unusable.
    if (journal->read([](const JournalData& data) { return data.browser_exited; })) {
      journal->misuse(std::string(method) + " called after the browser process exited");
      failure = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
      return false;
    }
    if (closed) {
      journal->misuse(std::string(method) + " called after Close");
      failure = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
      return false;
    }
    return true;
  }

  // concepts/threading-model: a nested message loop (a message pump, a modal dialog or message
  // box) inside a handler is not supported. A task of the double's own waits in the thread's queue
  // while the handlers run; it runs among them only if one of them pumps messages, and then it
  // writes the misuse down.
  template <typename Raise>
  void raise_in_handlers(const char* event, Raise&& raise) const {
    const auto inside = std::make_shared<bool>(true);
    mailbox->post([inside, journal = journal, event = std::string(event)] {
      if (*inside) journal->misuse("a message loop ran inside a " + event + " handler");
    });
    raise();
    *inside = false;
  }
};

}  // namespace orvanta::windows_backend::webview2_double
