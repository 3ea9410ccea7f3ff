#include "platform/engine/chromium/launch_page.h"

#include "platform/os/linux/percent_encode.h"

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

}  // namespace

std::string launch_page_url(const std::string& title, unsigned window_number) {
  const std::string page = "<!doctype html><meta charset=\"utf-8\"><title>" + escape_html(title) +
                           "</title><!-- orvanta window " + std::to_string(window_number) + " -->";
  // Everything but unreserved characters is encoded, so the URL survives a command line.
  return "data:text/html;charset=utf-8," + percent_encode(page);
}

// The trailing space keeps window 1 from matching window 10.
std::string launch_page_marker(unsigned window_number) {
  return "orvanta%20window%20" + std::to_string(window_number) + "%20";
}

}  // namespace orvanta::linux_backend
