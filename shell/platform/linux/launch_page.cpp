/*
 * Builds a window's first page as a self-contained data URL. The title is escaped for HTML first,
 * then the whole page is percent-encoded, so a title A&B becomes A&amp;B and ends up as
 * A%26amp%3BB.
 */
#include "platform/linux/launch_page.h"

namespace orvanta::linux_backend {
namespace {

std::string escape_html(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// Everything but unreserved characters is percent-encoded, so the URL survives a command line.
std::string percent_encode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so bytes of 0x80 and above index the hex table correctly; a multi-byte character
  // becomes one escape per byte.
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 0xF]);
    }
  }
  return out;
}

}  // namespace

std::string launch_page_url(const std::string& title, unsigned window_number) {
  // The number makes URLs differ even between windows with equal titles.
  const std::string page = "<!doctype html><meta charset=\"utf-8\"><title>" + escape_html(title) +
                           "</title><!-- orvanta window " + std::to_string(window_number) + " -->";
  return "data:text/html;charset=utf-8," + percent_encode(page);
}

}  // namespace orvanta::linux_backend
