/*
 * Gives mingw-w64's __mingw_uuidof template a specialisation for each WebView2 interface in the
 * list, and brings ComPtr into the backend's namespace. Code that uses these interfaces should
 * include this header rather than WebView2.h alone, since a specialisation has to be declared
 * before the first use that would instantiate the template. The numbered interfaces are separate
 * types with ids of their own: ComPtr::As asks an object for one by that id, and the call fails on
 * a runtime that does not offer it, which is how WebViewHost detects optional features.
 */
#pragma once
// Microsoft's WebView2 interfaces with what mingw-w64 needs to use them like MSVC does: every
// interface the backend asks for by type gets its interface id, so ComPtr::As and __uuidof work.
// The ids themselves come from the SDK header.

#include <windows.h>
#include <WebView2.h>
#include <wrl/client.h>

// The type name is pasted onto IID_, so ICoreWebView2Frame yields IID_ICoreWebView2Frame, and a
// name the SDK header does not declare stops the build. The pointer form answers __uuidof applied
// to something of pointer type. A full specialisation is not inline by itself; the keyword lets
// several source files include this header without duplicate definitions at link time. Templates
// cannot have C linkage, hence the extern "C++" block.
#define ORVANTA_WEBVIEW2_INTERFACE_ID(type)                                                \
  extern "C++" {                                                                           \
  template <> inline const GUID& __mingw_uuidof<type>() { return IID_##type; }             \
  template <> inline const GUID& __mingw_uuidof<type*>() { return IID_##type; }            \
  }

// The list stands at global scope because the template it specialises lives there; inside the
// backend's namespace it would not compile. An interface newly asked for by type needs a line
// here, and just one, since a repeated line would define the same specialisation twice. The macro
// is undefined after the list, so it does not reach the files that include this one.
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2_3)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2_4)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2_22)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2Controller)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2Controller2)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2Controller4)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2ControllerOptions)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2Environment)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2Environment10)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2EnvironmentOptions)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2EnvironmentOptions6)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2Settings)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2Settings2)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2Frame)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2Frame2)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2Frame7)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2WebResourceRequest)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2WebResourceResponse)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2WebResourceRequestedEventArgs)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2WebMessageReceivedEventArgs)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2HttpRequestHeaders)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2HttpResponseHeaders)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2HttpHeadersCollectionIterator)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2Deferral)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2ContentLoadingEventArgs)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2NavigationCompletedEventArgs)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2NavigationStartingEventArgs)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2SourceChangedEventArgs)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2DOMContentLoadedEventArgs)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2FrameCreatedEventArgs)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2ExecuteScriptCompletedHandler)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2WebResourceRequestedEventHandler)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2WebMessageReceivedEventHandler)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2ContentLoadingEventHandler)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2NavigationCompletedEventHandler)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2FrameCreatedEventHandler)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2FrameChildFrameCreatedEventHandler)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2NavigationStartingEventHandler)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2ProcessFailedEventHandler)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2ProcessFailedEventArgs)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2TrySuspendCompletedHandler)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2NewWindowRequestedEventArgs)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2NewWindowRequestedEventHandler)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2FrameDestroyedEventHandler)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2FrameNavigationStartingEventHandler)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2FrameContentLoadingEventHandler)
ORVANTA_WEBVIEW2_INTERFACE_ID(ICoreWebView2FrameWebMessageReceivedEventHandler)

#undef ORVANTA_WEBVIEW2_INTERFACE_ID

namespace orvanta::windows_backend {
using Microsoft::WRL::ComPtr;
}  // namespace orvanta::windows_backend
