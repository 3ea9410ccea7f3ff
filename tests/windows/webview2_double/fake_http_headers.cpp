/*
 * Keeps headers as an ordered list of name and value pairs, duplicates included, and serves it
 * through the WebView2 header interfaces. The request and response classes only forward to the
 * shared give_ helpers, so lookup behaves the same for both. Text is turned into such a list by
 * parse_header_text, and iterators walk a copy of their own.
 */
#include "fake_http_headers.h"

#include <algorithm>
#include <cctype>

#include "com_text.h"

namespace orvanta::windows_backend::webview2_double {
namespace {

// E_BOUNDS, which mingw-w64's headers lack.
constexpr HRESULT kOutOfBounds = static_cast<HRESULT>(0x8000000BL);

// The four-iterator std::equal also compares lengths, so a prefix does not match. The casts matter
// because std::tolower is undefined for negative char values.
bool same_name(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// Returns the first match, so with "A: 1" before "a: 2" a lookup of "A" gives "1". The pointer
// aims into the list and holds only while the list is unchanged.
const std::pair<std::string, std::string>* find_header(const HeaderList& headers, LPCWSTR name) {
  const std::string wanted = text_of(name);
  for (const auto& header : headers) {
    if (same_name(header.first, wanted)) return &header;
  }
  return nullptr;
}

// The list is taken by value, so a header appended later does not show up in an iterator already
// given out. Detach hands the single reference to the caller.
HRESULT give_iterator(HeaderList headers, ICoreWebView2HttpHeadersCollectionIterator** out) {
  if (!out) return E_POINTER;
  *out = make_com<FakeHeaderIterator>(std::move(headers)).Detach();
  return S_OK;
}

HRESULT give_header(const HeaderList& headers, LPCWSTR name, LPWSTR* value) {
  if (!name || !value) return E_POINTER;
  const auto* header = find_header(headers, name);
  if (!header) return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
  return give_text(header->second, value);
}

HRESULT give_contains(const HeaderList& headers, LPCWSTR name, BOOL* value) {
  if (!name || !value) return E_POINTER;
  *value = find_header(headers, name) ? TRUE : FALSE;
  return S_OK;
}

// A name without a match yields an empty iterator and S_OK, not ERROR_NOT_FOUND as give_header
// does. A null value is caught in give_iterator.
HRESULT give_named(const HeaderList& headers, LPCWSTR name,
                   ICoreWebView2HttpHeadersCollectionIterator** value) {
  if (!name) return E_POINTER;
  const std::string wanted = text_of(name);
  HeaderList named;
  for (const auto& header : headers) {
    if (same_name(header.first, wanted)) named.push_back(header);
  }
  return give_iterator(std::move(named), value);
}

}  // namespace

HeaderList parse_header_text(std::string_view text) {
  HeaderList headers;
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    // With no CRLF left, end is npos and substr takes the whole rest, so the last line needs no
    // terminator. The view stays valid after remove_prefix, which moves only text.
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
    if (line.empty()) continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      headers.emplace_back(std::string(line), std::string());
      continue;
    }
    // Only the first colon splits and only leading blanks go: "Host: a:80 " gives the name "Host"
    // and the value "a:80 " with its last space.
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
  }
  return headers;
}

HRESULT FakeHeaderIterator::GetCurrentHeader(LPWSTR* name, LPWSTR* value) {
  if (!name || !value) return E_POINTER;
  if (current_ >= headers_.size()) return kOutOfBounds;
  if (const HRESULT result = give_text(headers_[current_].first, name); FAILED(result)) return result;
  // The caller gets both strings or neither: if the value fails, the name already allocated is
  // freed and nulled.
  if (const HRESULT result = give_text(headers_[current_].second, value); FAILED(result)) {
    CoTaskMemFree(*name);
    *name = nullptr;
    return result;
  }
  return S_OK;
}

HRESULT FakeHeaderIterator::get_HasCurrentHeader(BOOL* has_current) {
  if (!has_current) return E_POINTER;
  *has_current = current_ < headers_.size() ? TRUE : FALSE;
  return S_OK;
}

HRESULT FakeHeaderIterator::MoveNext(BOOL* has_next) {
  if (!has_next) return E_POINTER;
  // Stops one past the last header and stays there. With two headers, successive calls answer
  // TRUE, FALSE, FALSE.
  if (current_ < headers_.size()) ++current_;
  *has_next = current_ < headers_.size() ? TRUE : FALSE;
  return S_OK;
}

HRESULT FakeRequestHeaders::GetHeader(LPCWSTR name, LPWSTR* value) {
  return give_header(headers_, name, value);
}
HRESULT FakeRequestHeaders::GetHeaders(LPCWSTR name, ICoreWebView2HttpHeadersCollectionIterator** value) {
  return give_named(headers_, name, value);
}
HRESULT FakeRequestHeaders::Contains(LPCWSTR name, BOOL* value) {
  return give_contains(headers_, name, value);
}
HRESULT FakeRequestHeaders::GetIterator(ICoreWebView2HttpHeadersCollectionIterator** value) {
  return give_iterator(headers_, value);
}

HRESULT FakeResponseHeaders::AppendHeader(LPCWSTR name, LPCWSTR value) {
  if (!name || !value) return E_POINTER;
  // Appends even if the name exists; GetHeader still gives the earlier value, while GetHeaders
  // gives both.
  headers_.emplace_back(text_of(name), text_of(value));
  return S_OK;
}
HRESULT FakeResponseHeaders::Contains(LPCWSTR name, BOOL* value) {
  return give_contains(headers_, name, value);
}
HRESULT FakeResponseHeaders::GetHeader(LPCWSTR name, LPWSTR* value) {
  return give_header(headers_, name, value);
}
HRESULT FakeResponseHeaders::GetHeaders(LPCWSTR name, ICoreWebView2HttpHeadersCollectionIterator** value) {
  return give_named(headers_, name, value);
}
HRESULT FakeResponseHeaders::GetIterator(ICoreWebView2HttpHeadersCollectionIterator** value) {
  return give_iterator(headers_, value);
}

}  // namespace orvanta::windows_backend::webview2_double
