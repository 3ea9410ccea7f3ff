#pragma once
// Header collections of requests and responses, and the iterator over them, keeping the order the
// headers came in. Names compare without regard to case, as HTTP's do.

#include <cstddef>
#include <string>
#include <string_view>

#include "journal.h"
#include "platform/engine/webview2/com_object.h"

namespace orvanta::windows_backend::webview2_double {

// "Name: value" lines separated by CRLF, the text CreateWebResourceResponse takes. A line without
// a colon becomes a name with an empty value, so a malformed text shows in the recorded headers.
HeaderList parse_header_text(std::string_view text);

class FakeHeaderIterator final : public ComObject<ICoreWebView2HttpHeadersCollectionIterator> {
 public:
  explicit FakeHeaderIterator(HeaderList headers) : headers_(std::move(headers)) {}

  HRESULT STDMETHODCALLTYPE GetCurrentHeader(LPWSTR* name, LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_HasCurrentHeader(BOOL* has_current) override;
  HRESULT STDMETHODCALLTYPE MoveNext(BOOL* has_next) override;

 private:
  HeaderList headers_;
  std::size_t current_ = 0;
};

class FakeRequestHeaders final : public ComObject<ICoreWebView2HttpRequestHeaders> {
 public:
  explicit FakeRequestHeaders(HeaderList headers) : headers_(std::move(headers)) {}

  // A missing name answers HRESULT_FROM_WIN32(ERROR_NOT_FOUND); ask Contains first.
  HRESULT STDMETHODCALLTYPE GetHeader(LPCWSTR name, LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE GetHeaders(LPCWSTR name, ICoreWebView2HttpHeadersCollectionIterator** value) override;
  HRESULT STDMETHODCALLTYPE Contains(LPCWSTR name, BOOL* value) override;
  HRESULT STDMETHODCALLTYPE SetHeader(LPCWSTR, LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RemoveHeader(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIterator(ICoreWebView2HttpHeadersCollectionIterator** value) override;

 private:
  HeaderList headers_;
};

class FakeResponseHeaders final : public ComObject<ICoreWebView2HttpResponseHeaders> {
 public:
  explicit FakeResponseHeaders(HeaderList headers) : headers_(std::move(headers)) {}

  HRESULT STDMETHODCALLTYPE AppendHeader(LPCWSTR name, LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE Contains(LPCWSTR name, BOOL* value) override;
  HRESULT STDMETHODCALLTYPE GetHeader(LPCWSTR name, LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE GetHeaders(LPCWSTR name, ICoreWebView2HttpHeadersCollectionIterator** value) override;
  HRESULT STDMETHODCALLTYPE GetIterator(ICoreWebView2HttpHeadersCollectionIterator** value) override;

 private:
  HeaderList headers_;
};

}  // namespace orvanta::windows_backend::webview2_double
