#pragma once
// COM objects of the backend's own: reference counting and QueryInterface for a list of
// interfaces, and handlers made from a function for the WebView2 callbacks, which all have one
// Invoke method. Objects start with one reference that the ComPtr made for them takes over.

#include <atomic>
#include <functional>
#include <tuple>
#include <utility>

#include "platform/engine/webview2/webview2_api.h"

namespace orvanta::windows_backend {

// COM interfaces have no virtual destructor by design: objects end themselves in Release, through
// the destructor of their own class.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
template <typename... Interfaces>
class ComObject : public Interfaces... {
 public:
  ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (id == IID_IUnknown) {
      *out = static_cast<IUnknown*>(static_cast<first_interface*>(this));
    } else {
      ((id == __uuidof(Interfaces) ? void(*out = static_cast<Interfaces*>(this)) : void()), ...);
    }
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }

 protected:
  virtual ~ComObject() = default;

 private:
  using first_interface = std::tuple_element_t<0, std::tuple<Interfaces...>>;
  std::atomic<ULONG> references_{1};
};
#pragma GCC diagnostic pop

// Makes a COM object and hands its first reference to a ComPtr.
template <typename Object, typename... Arguments>
ComPtr<Object> make_com(Arguments&&... arguments) {
  ComPtr<Object> made;
  made.Attach(new Object(std::forward<Arguments>(arguments)...));
  return made;
}

template <typename Interface, typename Invoke = decltype(&Interface::Invoke)>
class CallbackHandler;

template <typename Interface, typename... Arguments>
class CallbackHandler<Interface, HRESULT (STDMETHODCALLTYPE Interface::*)(Arguments...)> final
    : public ComObject<Interface> {
 public:
  explicit CallbackHandler(std::function<HRESULT(Arguments...)> invoke) : invoke_(std::move(invoke)) {}
  HRESULT STDMETHODCALLTYPE Invoke(Arguments... arguments) override { return invoke_(arguments...); }

 private:
  std::function<HRESULT(Arguments...)> invoke_;
};

// A WebView2 handler (any interface whose one method is Invoke) that calls the function.
template <typename Interface, typename Function>
ComPtr<Interface> callback(Function&& function) {
  ComPtr<Interface> handler;
  handler.Attach(new CallbackHandler<Interface>(std::forward<Function>(function)));
  return handler;
}

}  // namespace orvanta::windows_backend
