#pragma once
// The two messages of every message-channel call, a document's text and its answer, built in
// GVariant's serialised form at once. A variant built from a format string or from parts is a tree
// that WebKit serialises again before sending, and that takes longer to build, serialise and free
// than the rest of the message; these take one allocation and one copy of the text.

#include <glib.h>

#include <cstdint>
#include <cstring>
#include <string_view>

namespace orvanta::webkit_backend::message_parts {

namespace detail {

// A tuple whose one variable-sized item is its last needs no framing offsets: its fixed-sized head,
// then the text and its terminating NUL. An "s" holds UTF-8 only: a text that is not has each
// invalid sequence replaced by U+FFFD, as the engine does with a page's unpaired surrogates.
inline GVariant* head_and_text(const char* type, const void* head, std::size_t head_size, std::string_view text) {
  // Nor may it hold a NUL: the text ends there, as a C string would.
  text = text.substr(0, text.find('\0'));
  char* valid = nullptr;
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    text = valid;
  }
  const std::size_t size = head_size + text.size() + 1;
  auto* serialised = static_cast<char*>(g_malloc(size));
  std::memcpy(serialised, head, head_size);
  if (!text.empty()) std::memcpy(serialised + head_size, text.data(), text.size());
  serialised[size - 1] = '\0';
  g_free(valid);
  GBytes* bytes = g_bytes_new_take(serialised, size);
  GVariant* variant = g_variant_new_from_bytes(G_VARIANT_TYPE(type), bytes, TRUE);
  g_bytes_unref(bytes);
  return variant;
}

}  // namespace detail

// "(tts)": frame, serial, text; the same value as g_variant_new("(tts)", frame, serial, text).
inline GVariant* document_text(std::uint64_t frame, std::uint64_t serial, std::string_view text) {
  const guint64 head[2] = {frame, serial};
  return detail::head_and_text("(tts)", head, sizeof head, text);
}

// "(bus)": whether the text is a script, the callback, text; the same value as
// g_variant_new("(bus)", script, callback, text).
inline GVariant* answer(bool script, std::uint32_t callback, std::string_view text) {
  // The boolean's byte, zeros up to the number's alignment, the number.
  unsigned char head[8] = {};
  head[0] = script ? 1 : 0;
  const guint32 number = callback;
  std::memcpy(head + 4, &number, sizeof number);
  return detail::head_and_text("(bus)", head, sizeof head, text);
}

}  // namespace orvanta::webkit_backend::message_parts
