#include "platform/engine/webview2/webview_host.h"

#include "platform/request_route_match.h"
#include "platform/engine/webview2/com_object.h"
#include "platform/engine/webview2/environment_options.h"
#include "platform/engine/webview2/message_sender.h"
#include "platform/engine/webview2/request_channel_arrival.h"
#include "platform/engine/webview2/script_execution.h"
#include "platform/os/win32/system_error_text.h"
#include "platform/engine/webview2/web_resource_conversion.h"
#include "platform/os/win32/wide_text.h"
#include "support/fatal_stop.h"
#include "support/ascii_case.h"

namespace orvanta::windows_backend {
namespace {

// Developer tools are for development builds unless a window's definition says otherwise.
#ifdef NDEBUG
constexpr bool kDevtoolsByDefault = false;
#else
constexpr bool kDevtoolsByDefault = true;
#endif

std::string failure_text(const std::string& what, HRESULT result) {
  return what + ": " + os_error_text(static_cast<DWORD>(result));
}

// The user's display language, so that the runtime's menus, dialogs and Accept-Language speak it;
// the formats locale (dates, numbers) may well be another.
std::wstring user_language() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  const LCID display = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  return LCIDToLocaleName(display, name, LOCALE_NAME_MAX_LENGTH, 0) > 0 ? std::wstring(name) : std::wstring();
}

// A renderer that fails again and again is not reloaded for ever: after this many reloads within
// a minute of each other the page stays as it is.
constexpr int kMostReloads = 3;
constexpr ULONGLONG kFailuresApartMs = 60'000;

// WebView2 cannot fail a request: a deferral completed without a response sends it on to the
// network. What stands in for the failure is an answer no page of another origin can read (no
// Access-Control-Allow-Origin), with nothing in it.
WebResponse refusal_response() {
  WebResponse response;
  response.status = 403;
  response.reason = "Forbidden";
  return response;
}

const std::string* header_value(const WebRequest& request, std::string_view name) {
  for (const auto& header : request.headers) {
    if (ascii_equal_ignoring_case(header.name, name)) return &header.value;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<WebViewHost> WebViewHost::create(WebView2Provider& provider, EventLoop& loop, HWND parent,
                                                 std::shared_ptr<const platform::WindowRequest> request,
                                                 std::function<void(Result<void>)> done) {
  std::shared_ptr<WebViewHost> host(new WebViewHost(loop, parent, std::move(request), std::move(done)));
  host->start(provider);
  return host;
}

WebViewHost::WebViewHost(EventLoop& loop, HWND parent, std::shared_ptr<const platform::WindowRequest> request,
                         std::function<void(Result<void>)> done)
    : loop_(loop), parent_(parent), request_(std::move(request)), done_(std::move(done)) {}

WebViewHost::~WebViewHost() { close(); }

void WebViewHost::start(WebView2Provider& provider) {
  const auto options = make_environment_options(
      {to_wide(request_->browser_arguments), user_language(), request_->definition.browser_extensions_enabled});
  const std::wstring folder = request_->data_folder ? request_->data_folder->wstring() : std::wstring();
  auto handler = callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
      [weak = weak_from_this()](HRESULT result, ICoreWebView2Environment* environment) {
        if (auto self = weak.lock()) return self->on_environment(result, environment);
        return S_OK;
      });
  const HRESULT started = provider.create_environment(folder.empty() ? nullptr : folder.c_str(),
                                                      options.Get(), handler.Get());
  if (FAILED(started)) fail(failure_text("the WebView2 environment could not be created", started));
}

HRESULT WebViewHost::on_environment(HRESULT result, ICoreWebView2Environment* environment) {
  if (closed_) return S_OK;
  if (FAILED(result) || !environment) {
    fail(failure_text("the WebView2 environment could not be created", FAILED(result) ? result : E_POINTER));
    return S_OK;
  }
  environment_ = environment;
  auto handler = callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
      [weak = weak_from_this()](HRESULT made, ICoreWebView2Controller* controller) {
        if (auto self = weak.lock()) return self->on_controller(made, controller);
        return S_OK;
      });
  // A private session needs a runtime that takes controller options; older ones get a normal one.
  ComPtr<ICoreWebView2Environment10> with_options;
  ComPtr<ICoreWebView2ControllerOptions> options;
  HRESULT started = E_NOINTERFACE;
  if (request_->definition.incognito && SUCCEEDED(environment_.As(&with_options)) &&
      SUCCEEDED(with_options->CreateCoreWebView2ControllerOptions(&options)) && options) {
    options->put_IsInPrivateModeEnabled(TRUE);
    started = with_options->CreateCoreWebView2ControllerWithOptions(parent_, options.Get(), handler.Get());
  } else {
    started = environment_->CreateCoreWebView2Controller(parent_, handler.Get());
  }
  if (FAILED(started)) fail(failure_text("the WebView2 controller could not be created", started));
  return S_OK;
}

HRESULT WebViewHost::on_controller(HRESULT result, ICoreWebView2Controller* controller) {
  if (closed_) return S_OK;
  if (FAILED(result) || !controller) {
    fail(failure_text("the WebView2 controller could not be created", FAILED(result) ? result : E_POINTER));
    return S_OK;
  }
  controller_ = controller;
  if (FAILED(controller_->get_CoreWebView2(&webview_)) || !webview_) {
    fail("the WebView2 controller has no web view");
    return S_OK;
  }
  if (auto prepared = prepare(); !prepared) {
    fail(prepared.error());
    return S_OK;
  }
  add_document_scripts();
  return S_OK;
}

// Everything the first document must find in place: size, colour, settings, handlers, filters.
Result<void> WebViewHost::prepare() {
  const WindowDefinition& definition = request_->definition;
  fit_to_parent();
  controller_->put_IsVisible(TRUE);
  ComPtr<ICoreWebView2Controller2> with_colour;
  // A window's backdrop effect shows through a page without a background of its own.
  const bool see_through = definition.transparent || definition.window_effects;
  if ((see_through || definition.background_color) && SUCCEEDED(controller_.As(&with_colour))) {
    COREWEBVIEW2_COLOR colour{0, 0, 0, 0};
    if (!see_through) {
      const Color& wanted = *definition.background_color;
      colour = COREWEBVIEW2_COLOR{wanted.alpha, wanted.red, wanted.green, wanted.blue};
    }
    with_colour->put_DefaultBackgroundColor(colour);
  }
  // When the shell owns drops it replaces the runtime's drop targets once the web view exists; a
  // target the runtime registers later still hands the page nothing.
  ComPtr<ICoreWebView2Controller4> with_drop;
  if (definition.drag_drop_enabled && SUCCEEDED(controller_.As(&with_drop))) with_drop->put_AllowExternalDrop(FALSE);
  apply_settings();
  if (auto handlers = add_handlers(); !handlers) return handlers;
  return add_filters();
}

void WebViewHost::apply_settings() {
  const WindowDefinition& definition = request_->definition;
  ComPtr<ICoreWebView2Settings> settings;
  if (FAILED(webview_->get_Settings(&settings)) || !settings) return;
  devtools_enabled_ = definition.devtools.value_or(kDevtoolsByDefault);
  settings->put_IsScriptEnabled(!definition.javascript_disabled);
  settings->put_IsWebMessageEnabled(TRUE);
  settings->put_AreDevToolsEnabled(devtools_enabled_);
  settings->put_IsZoomControlEnabled(definition.zoom_hotkeys_enabled);
  ComPtr<ICoreWebView2Settings2> with_agent;
  if (definition.user_agent && SUCCEEDED(settings.As(&with_agent))) {
    with_agent->put_UserAgent(to_wide(*definition.user_agent).c_str());
  }
}

Result<void> WebViewHost::add_handlers() {
  const auto weak = weak_from_this();
  HRESULT added = webview_->add_WebResourceRequested(
      callback<ICoreWebView2WebResourceRequestedEventHandler>(
          [weak](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
            auto self = weak.lock();
            return self && args ? self->on_request(args) : S_OK;
          }).Get(),
      &request_token_);
  if (FAILED(added)) return make_error(failure_text("the request handler could not be added", added));
  added = webview_->add_WebMessageReceived(
      callback<ICoreWebView2WebMessageReceivedEventHandler>(
          [weak](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
            auto self = weak.lock();
            return self && args ? self->on_message(args) : S_OK;
          }).Get(),
      &message_token_);
  if (FAILED(added)) return make_error(failure_text("the message handler could not be added", added));
  // ContentLoading comes before any script of the new document runs, the shell's own included.
  added = webview_->add_ContentLoading(
      callback<ICoreWebView2ContentLoadingEventHandler>(
          [weak](ICoreWebView2*, ICoreWebView2ContentLoadingEventArgs*) {
            if (auto self = weak.lock()) self->open_document();
            return S_OK;
          }).Get(),
      &content_token_);
  if (FAILED(added)) return make_error(failure_text("the document handler could not be added", added));
  // A script executed once NavigationStarting has been raised runs in the next document, so the
  // current one ends here, before anything meant for it can reach its successor.
  added = webview_->add_NavigationStarting(
      callback<ICoreWebView2NavigationStartingEventHandler>(
          [weak](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs*) {
            if (auto self = weak.lock()) self->end_document();
            return S_OK;
          }).Get(),
      &starting_token_);
  if (FAILED(added)) return make_error(failure_text("the navigation handler could not be added", added));
  // A navigation that brought no document (cancelled, a download, a 204) leaves the page in place:
  // it gets a document anew, and what was meant for the old one stays lost.
  added = webview_->add_NavigationCompleted(
      callback<ICoreWebView2NavigationCompletedEventHandler>(
          [weak](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs*) {
            auto self = weak.lock();
            if (self && !self->document_.alive()) self->open_document();
            return S_OK;
          }).Get(),
      &completed_token_);
  if (FAILED(added)) return make_error(failure_text("the navigation handler could not be added", added));
  added = webview_->add_ProcessFailed(
      callback<ICoreWebView2ProcessFailedEventHandler>(
          [weak](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
            auto self = weak.lock();
            return self && args ? self->on_process_failed(args) : S_OK;
          }).Get(),
      &process_token_);
  if (FAILED(added)) return make_error(failure_text("the process failure handler could not be added", added));
  // Only the program makes windows. A window the page asks for would be the runtime's own popup,
  // with none of the scripts, filters and handlers above, so it is refused: window.open answers
  // null and a link with a target opens nothing.
  added = webview_->add_NewWindowRequested(
      callback<ICoreWebView2NewWindowRequestedEventHandler>(
          [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
            return args ? args->put_Handled(TRUE) : S_OK;
          }).Get(),
      &new_window_token_);
  if (FAILED(added)) return make_error(failure_text("the new-window handler could not be added", added));
  // A child frame of another site meets the filters only on runtimes that filter by request
  // source (the older filter misses its requests, which then go to the network): elsewhere no
  // frame's document counts as the program's.
  frames_ = FrameDocuments::watch(*webview_.Get(), loop_, labels(), request_->webview.on_message,
                                  [weak = weak_from_this()](const std::string& url) {
                                    auto self = weak.lock();
                                    return self && self->filters_every_frame_ && self->serves_local_content(url);
                                  });
  return {};
}

// Every URL that names a route's host anywhere; which route, if any, takes it is decided for each
// request. Runtimes that can filter by the kind of request source are asked for documents'
// requests here (frames of other sites included), and for workers' on one web view of the profile
// only.
Result<void> WebViewHost::add_filters() {
  ComPtr<ICoreWebView2_22> with_sources;
  const bool by_source = SUCCEEDED(webview_.As(&with_sources));
  filters_every_frame_ = by_source;
  for (const auto& filter : platform::route_filter_patterns(request_->webview.routes)) {
    const std::wstring pattern = to_wide(filter);
    const HRESULT added =
        by_source ? with_sources->AddWebResourceRequestedFilterWithRequestSourceKinds(
                        pattern.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL,
                        COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT)
                  : webview_->AddWebResourceRequestedFilter(pattern.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
    if (FAILED(added)) return make_error(failure_text("the request filter " + filter + " could not be added", added));
  }
  if (by_source) {
    const std::wstring folder = request_->data_folder ? request_->data_folder->wstring() : std::wstring();
    const std::wstring profile = (request_->definition.incognito ? L"private:" : L"profile:") + folder;
    worker_requests_ = WorkerRequestTaker::join(profile, [weak = weak_from_this()] {
      if (auto self = weak.lock()) self->add_worker_filters();
    });
  }
  return {};
}

// A web view that fails to take them leaves workers' requests to the network, as older runtimes do.
void WebViewHost::add_worker_filters() {
  ComPtr<ICoreWebView2_22> with_sources;
  if (closed_ || !webview_ || FAILED(webview_.As(&with_sources))) return;
  const auto kinds = static_cast<COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS>(
      COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_SHARED_WORKER |
      COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_SERVICE_WORKER);
  for (const auto& filter : platform::route_filter_patterns(request_->webview.routes)) {
    with_sources->AddWebResourceRequestedFilterWithRequestSourceKinds(to_wide(filter).c_str(),
                                                                      COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL, kinds);
  }
}

// The scripts are registered in order; the first navigation waits until the runtime has taken
// every one of them.
void WebViewHost::add_document_scripts() {
  const auto& scripts = request_->webview.document_scripts;
  scripts_pending_ = scripts.size();
  if (scripts.empty()) return navigate();
  for (const auto& script : scripts) {
    const HRESULT added = webview_->AddScriptToExecuteOnDocumentCreated(
        to_wide(script).c_str(),
        callback<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
            [weak = weak_from_this()](HRESULT result, LPCWSTR) {
              auto self = weak.lock();
              if (!self || self->closed_ || !self->done_) return S_OK;
              if (FAILED(result)) {
                self->fail(failure_text("a document script could not be added", result));
              } else if (--self->scripts_pending_ == 0) {
                self->navigate();
              }
              return S_OK;
            })
            .Get());
    if (FAILED(added)) return fail(failure_text("a document script could not be added", added));
  }
}

void WebViewHost::navigate() {
  const HRESULT started = webview_->Navigate(to_wide(request_->start_url).c_str());
  if (FAILED(started)) return fail(failure_text("the first navigation could not start", started));
  if (auto done = std::exchange(done_, nullptr)) done({});
}

// Failures reach the caller from the loop, never from inside create().
void WebViewHost::fail(const std::string& text) {
  if (auto done = std::exchange(done_, nullptr)) {
    loop_.post([done = std::move(done), text] { done(make_error(text)); });
  }
}

void WebViewHost::fit_to_parent() {
  if (!controller_) return;
  RECT client{};
  GetClientRect(parent_, &client);
  controller_->put_Bounds(client);
}

void WebViewHost::focus_page() {
  if (controller_ && !closed_) controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
}

void WebViewHost::set_minimized(bool minimized) {
  if (!controller_ || closed_) return;
  const auto throttling = request_->definition.background_throttling;
  // Kept visible, a minimised page is not throttled for being hidden.
  if (throttling == BackgroundThrottling::Disabled) return;
  ComPtr<ICoreWebView2_3> suspendable;
  const bool suspend = throttling == BackgroundThrottling::Suspend && SUCCEEDED(webview_.As(&suspendable));
  if (minimized) {
    controller_->put_IsVisible(FALSE);
    if (suspend) {
      suspendable->TrySuspend(
          callback<ICoreWebView2TrySuspendCompletedHandler>([](HRESULT, BOOL) { return S_OK; }).Get());
    }
  } else {
    if (suspend) suspendable->Resume();
    controller_->put_IsVisible(TRUE);
  }
}

// A renderer that exited or hung leaves the page blank for good unless it is loaded again. The
// browser process going takes every web view with it: the program cannot go on.
HRESULT WebViewHost::on_process_failed(ICoreWebView2ProcessFailedEventArgs* args) {
  COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
  if (closed_ || FAILED(args->get_ProcessFailedKind(&kind))) return S_OK;
  if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED) {
    browser_gone_ = true;
    fatal_stop("the web view runtime stopped unexpectedly (the WebView2 browser process of the window " +
               request_->definition.label + " exited)");
  }
  if (kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED &&
      kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE) {
    return S_OK;  // the runtime brings its other processes (GPU, utilities, a frame's) back itself
  }
  const ULONGLONG now = GetTickCount64();
  if (last_failure_ != 0 && now - last_failure_ > kFailuresApartMs) reloads_ = 0;
  last_failure_ = now;
  if (reloads_ >= kMostReloads) return S_OK;
  ++reloads_;
  webview_->Reload();
  return S_OK;
}

void WebViewHost::parent_moved() {
  if (controller_) controller_->NotifyParentWindowPositionChanged();
}

Result<void> WebViewHost::open_devtools() {
  if (!webview_) return make_error("the web view is not ready yet");
  if (!devtools_enabled_) return make_error("the developer tools are turned off for this web view");
  const HRESULT opened = webview_->OpenDevToolsWindow();
  if (FAILED(opened)) return make_error(failure_text("the developer tools could not be opened", opened));
  return {};
}

void WebViewHost::close() {
  if (closed_) return;
  closed_ = true;
  // A window closed while its web view was still being made: whoever waits for it learns so,
  // rather than waiting for good.
  fail("the window was closed before its web view was ready");
  // After the browser process has gone, the runtime's objects answer nothing; they are let go.
  if (browser_gone_) {
    pending_.clear();
  }
  if (webview_ && !browser_gone_) {
    webview_->remove_ProcessFailed(process_token_);
    webview_->remove_WebResourceRequested(request_token_);
    webview_->remove_WebMessageReceived(message_token_);
    webview_->remove_ContentLoading(content_token_);
    webview_->remove_NavigationStarting(starting_token_);
    webview_->remove_NavigationCompleted(completed_token_);
    webview_->remove_NewWindowRequested(new_window_token_);
  }
  // Another web view of the profile takes the workers' requests from here on.
  worker_requests_.reset();
  // A request still waiting for its route is refused rather than let go to the network.
  for (auto& [id, pending] : pending_) {
    if (auto refused = web_resource_response(environment_.Get(), refusal_response())) {
      pending.args->put_Response(refused->Get());
    }
    pending.deferral->Complete();
  }
  pending_.clear();
  document_.close();
  if (frames_ && !browser_gone_) frames_->close();
  if (controller_ && !browser_gone_) controller_->Close();
  webview_.Reset();
  controller_.Reset();
  environment_.Reset();
}

HRESULT WebViewHost::on_request(ICoreWebView2WebResourceRequestedEventArgs* args) {
  ComPtr<ICoreWebView2WebResourceRequest> record;
  if (closed_ || FAILED(args->get_Request(&record)) || !record) return S_OK;
  WebRequest request = web_request_from(record.Get());
  const platform::RouteDecision decision = platform::route_for(request_->webview.routes, request.url);
  // Without a response the runtime sends the request on to the network.
  if (decision.kind == platform::RouteDecision::Kind::network) return S_OK;
  const platform::RequestRoute* route = decision.route;
  if (!route) {
    if (auto refused = web_resource_response(environment_.Get(), refusal_response())) args->put_Response(refused->Get());
    return S_OK;
  }
  ComPtr<IStream> content;
  const bool content_missing = SUCCEEDED(record->get_Content(&content)) && !content;
  if (arrived_incomplete(request, content_missing)) {
    if (auto made = web_resource_response(environment_.Get(), message_channel_fallback())) {
      args->put_Response(made->Get());
    }
    return S_OK;
  }
  ComPtr<ICoreWebView2Deferral> deferral;
  if (FAILED(args->GetDeferral(&deferral)) || !deferral) {
    if (auto refused = web_resource_response(environment_.Get(), refusal_response())) args->put_Response(refused->Get());
    return S_OK;
  }
  request.document = document_for(request);
  const std::uint64_t id = next_request_id_++;
  pending_.emplace(id, PendingRequest{args, deferral});
  // The route runs commands, and a command may show modal UI; neither belongs inside the
  // runtime's handler, so the request is routed from the loop.
  loop_.post([weak = weak_from_this(), route, request = std::move(request), id]() mutable {
    if (auto self = weak.lock(); self && !self->closed_) self->route(*route, std::move(request), id);
  });
  return S_OK;
}

void WebViewHost::route(const platform::RequestRoute& route, WebRequest request, std::uint64_t id) {
  route.handler(std::move(request), [weak = weak_from_this(), &loop = loop_, id](WebResponse response) {
    loop.post([weak, id, response = std::move(response)]() mutable {
      if (auto self = weak.lock()) self->respond(id, std::move(response));
    });
  });
}

void WebViewHost::respond(std::uint64_t request_id, WebResponse response) {
  const auto found = pending_.find(request_id);
  if (found == pending_.end()) return;
  const PendingRequest pending = std::move(found->second);
  pending_.erase(found);
  if (response.refused) response = refusal_response();
  if (auto made = web_resource_response(environment_.Get(), response)) {
    pending.args->put_Response(made->Get());
  } else {
    WebResponse failure;
    failure.status = 500;
    failure.reason = "Internal Server Error";
    failure.headers.push_back({"Content-Type", "text/plain"});
    failure.body = std::string(made.error());
    if (auto fallback = web_resource_response(environment_.Get(), failure)) pending.args->put_Response(fallback->Get());
  }
  pending.deferral->Complete();
}

// The runtime does not say which frame made a request, so its Origin header tells: the main frame's
// document when the origins match, else the one child frame of that origin, else no document.
Document WebViewHost::document_for(const WebRequest& request) const {
  const std::string* origin = header_value(request, "Origin");
  // An opaque origin ("null") names no document: two of them are never the same origin.
  if (!origin || *origin == "null") return {};
  if (document_.alive() && *origin == document_.facts().origin) return document_;
  return frames_ ? frames_->by_origin(*origin) : Document{};
}

HRESULT WebViewHost::on_message(ICoreWebView2WebMessageReceivedEventArgs* args) {
  LPWSTR raw = nullptr;
  // The bridge sends text only; anything else posted to the runtime is not its message.
  if (closed_ || FAILED(args->TryGetWebMessageAsString(&raw))) return S_OK;
  std::string text = take_runtime_text(raw);
  LPWSTR source = nullptr;
  if (FAILED(args->get_Source(&source))) return S_OK;
  if (request_->webview.on_message && sent_by(document_, take_runtime_text(source))) {
    request_->webview.on_message(platform::WebMessage{std::move(text), document_});
  }
  return S_OK;
}

// The runtime names no frame on a request, so a document's own request cannot be told from the
// others; but the main frame's navigations always meet the filters, and where they go is decided
// by URL alone. A document at a URL the local content route takes was served by it.
bool WebViewHost::serves_local_content(const std::string& url) const {
  const platform::RouteDecision decision = platform::route_for(request_->webview.routes, url);
  return decision.route && decision.route->serves_local_content;
}

// What every document of this web view carries: the window's and the web view's labels.
DocumentFacts WebViewHost::labels() const {
  DocumentFacts facts;
  facts.window_label = request_->definition.label;
  facts.webview_label = request_->definition.label;
  return facts;
}

void WebViewHost::end_document() {
  document_.close();
  ++document_generation_;
}

void WebViewHost::open_document() {
  document_.close();
  if (closed_ || !webview_) return;
  LPWSTR source = nullptr;
  webview_->get_Source(&source);
  std::string url = take_runtime_text(source);
  const bool served = serves_local_content(url);
  DocumentFacts facts = document_facts(labels(), std::move(url), true, served);
  const std::uint64_t generation = ++document_generation_;
  CheckedEvaluator evaluate = [weak = weak_from_this(), &loop = loop_, generation](std::string script,
                                                                                    EvaluationDone done) {
    loop.post([weak, generation, script = std::move(script), done = std::move(done)]() mutable {
      if (auto self = weak.lock()) return self->execute(generation, std::move(script), std::move(done));
      if (done) done(make_error("the document is gone"));
    });
  };
  document_ = Document::open(std::move(facts), std::move(evaluate));
}

void WebViewHost::execute(std::uint64_t generation, std::string script, EvaluationDone done) {
  if (closed_ || !webview_ || generation != document_generation_) {
    if (done) done(make_error("the document is gone"));
    return;
  }
  execute_script(*webview_.Get(), script, std::move(done));
}

}  // namespace orvanta::windows_backend
