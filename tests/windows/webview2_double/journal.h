#pragma once
// What the double saw, written by its fakes on the web views' thread and read by the test's own
// thread: one lock, and one condition that every change signals and every wait waits on.

#include <windows.h>
#include <WebView2.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "resource_filter.h"

namespace orvanta::windows_backend::webview2_double {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// An environment as the backend asked for it.
struct EnvironmentRecord {
  std::string user_data_folder;
  std::string browser_arguments;  // the options' AdditionalBrowserArguments
  std::string language;           // the options' Language
  std::string target_version;     // the options' TargetCompatibleBrowserVersion
  bool browser_extensions = false;  // ICoreWebView2EnvironmentOptions6, where the options have it
  HRESULT result = S_OK;          // what the creation completed with
};

// How the backend answered one WebResourceRequested.
struct RecordedResponse {
  bool raised = false;    // a filter matched the request, so the event was raised
  std::size_t raised_on = 0;  // on how many web views (a worker's request may reach several)
  bool answered = false;  // a response was put, and the deferral taken (if any) completed, in time
  // The handlers returned, and every deferral completed, without a response: the runtime sends the
  // request on to the network (icorewebview2webresourcerequestedeventargs#getdeferral).
  bool to_network = false;
  int status = 0;
  std::string reason;
  HeaderList headers;  // in order
  std::vector<std::uint8_t> body;
};

// A child frame of a web view, by the order the driver added it.
struct FrameRecord {
  std::string name;
  std::string url;                 // of the frame's current document
  std::vector<std::string> calls;  // every call that changes something, in order
  std::vector<std::string> executed_scripts;
  // Scripts executed before the frame's document had started loading, which ran nowhere.
  std::vector<std::string> unrun_scripts;
  bool destroyed = false;
  std::optional<std::size_t> parent;  // the frame it is nested in; none for a top-level iframe
};

// One controller and its web view, by the order CreateCoreWebView2Controller was called.
struct WebViewRecord {
  HWND parent = nullptr;
  std::vector<std::string> calls;  // every call that changes something, in order
  std::vector<std::string> document_scripts;
  std::vector<ResourceFilter> filters;
  std::vector<std::string> executed_scripts;
  std::vector<std::string> script_documents;  // the URL of the document each of them ran in
  std::vector<std::string> navigation_events;  // the main frame's, in the order they were raised
  std::string user_data_folder;  // of its environment
  RECT bounds{};
  bool visible = true;
  std::optional<COREWEBVIEW2_COLOR> background;
  std::map<std::string, bool, std::less<>> settings;  // only the ones put
  std::optional<std::string> user_agent;
  std::string source;
  int documents_started = 0;
  bool closed = false;
  std::vector<FrameRecord> frames;
  std::vector<std::string> page_drag_calls;  // what the page's own drop targets were called with
  // Windows a page asked for, by URI: those the runtime opened as its own popups (no handler set
  // Handled or gave a NewWindow), and those a handler refused or supplied itself.
  std::vector<std::string> unprepared_popups;
  std::vector<std::string> refused_popups;
};

struct RequestOutcome {
  bool finished = false;
  RecordedResponse response;
};

struct JournalData {
  std::vector<EnvironmentRecord> environments;
  std::vector<WebViewRecord> webviews;
  std::map<std::uint64_t, RequestOutcome> requests;
  std::uint64_t last_request = 0;
  std::vector<std::string> misuses;  // calls the runtime would refuse, such as from another thread
  bool browser_exited = false;       // every object of the double is unusable from then on
  // Plays a runtime older than ICoreWebView2_22, whose filters cannot choose the request source.
  bool without_source_filters = false;
};

class Journal {
 public:
  template <typename Change>
  void change(Change&& apply) {
    {
      std::lock_guard lock(mutex_);
      apply(data_);
    }
    changed_.notify_all();
  }

  template <typename Read>
  auto read(Read&& look) const {
    std::lock_guard lock(mutex_);
    return look(static_cast<const JournalData&>(data_));
  }

  // Waits until done(data) holds; false when the time ran out first.
  template <typename Done>
  bool wait(Done&& done, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return done(static_cast<const JournalData&>(data_)); });
  }

  // A call of the web view with this index.
  void record(std::size_t index, std::string call) {
    change([&](JournalData& data) { data.webviews.at(index).calls.push_back(std::move(call)); });
  }

  // A call of a child frame of that web view.
  void record_frame(std::size_t webview, std::size_t frame, std::string call) {
    change([&](JournalData& data) { data.webviews.at(webview).frames.at(frame).calls.push_back(std::move(call)); });
  }

  void misuse(std::string what) {
    change([&](JournalData& data) { data.misuses.push_back(std::move(what)); });
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  JournalData data_;
};

}  // namespace orvanta::windows_backend::webview2_double
