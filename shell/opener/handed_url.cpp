#include "opener/handed_url.h"

#include <algorithm>

#include "support/ascii_case.h"
#include "support/url.h"

namespace orvanta {
namespace {

bool is_control(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_hex_digit(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The URL Standard's percent-encode sets, over bytes: every byte outside printable ASCII is
// encoded in all of them, and each set adds its own characters.
enum class Part { OpaquePath, Path, Query, SpecialQuery, Fragment };

bool encoded_in(Part part, char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte < 0x20 || byte > 0x7E) return true;
  // A raw space in an opaque path is the URL Standard's, but no handler should have to tell it
  // from the end of the URL.
  if (c == ' ') return true;
  const auto among = [c](std::string_view set) { return set.find(c) != std::string_view::npos; };
  switch (part) {
    case Part::OpaquePath:
      return false;
    case Part::Fragment:
      return among("\"<>`");
    case Part::Query:
      return among("\"#<>");
    case Part::SpecialQuery:
      return among("\"#<>'");
    case Part::Path:
      return among("\"#<>?^`{}");
  }
  return true;
}

std::string percent_encoded(std::string_view text, Part part) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (!encoded_in(part, c)) {
      out.push_back(c);
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    out.push_back('%');
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0x0F]);
  }
  return out;
}

// A label the URL Standard reads as a number: decimal digits, or "0x" and hex digits.
bool is_number_label(std::string_view label) {
  if (label.size() >= 2 && label[0] == '0' && (label[1] == 'x' || label[1] == 'X')) {
    return std::all_of(label.begin() + 2, label.end(), is_hex_digit);
  }
  return !label.empty() && std::all_of(label.begin(), label.end(), is_digit);
}

// A host that ends in a number is an IPv4 address to the engine, which reads "0x7f.1" or "2130706433"
// as 127.0.0.1; only the form that every reader agrees on, four decimal parts of 0 to 255 without
// leading zeros, is handed on.
bool is_plain_ipv4(std::string_view host) {
  int parts = 0;
  while (true) {
    const auto dot = host.find('.');
    const std::string_view label = host.substr(0, dot);
    if (label.empty() || label.size() > 3 || !std::all_of(label.begin(), label.end(), is_digit)) return false;
    if (label.size() > 1 && label[0] == '0') return false;
    int value = 0;
    for (const char c : label) value = value * 10 + (c - '0');
    if (value > 255) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    host.remove_prefix(dot + 1);
  }
  return parts == 4;
}

bool ends_in_number(std::string_view host) {
  if (!host.empty() && host.back() == '.') host.remove_suffix(1);
  const auto dot = host.rfind('.');
  return is_number_label(dot == std::string_view::npos ? host : host.substr(dot + 1));
}

Result<void> check_host(const std::string& host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    const bool address_text = std::all_of(host.begin() + 1, host.end() - 1,
                                          [](char c) { return is_hex_digit(c) || c == ':' || c == '.'; });
    if (!address_text) return make_error("not an IPv6 address");
    return {};
  }
  const bool plain = std::all_of(host.begin(), host.end(), [](char c) {
    return is_digit(c) || (ascii_lower(c) >= 'a' && ascii_lower(c) <= 'z') || c == '-' || c == '_' || c == '.';
  });
  // International names would need their ASCII form; the engine's own links already have it.
  if (!plain) return make_error("the host is not plain ASCII");
  if (ends_in_number(host) && !is_plain_ipv4(host)) return make_error("a host written as an unusual number");
  return {};
}

int hex_value(char c) {
  if (is_digit(c)) return c - '0';
  return ascii_lower(c) - 'a' + 10;
}

std::string percent_decoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '%' && at + 2 < text.size() && is_hex_digit(text[at + 1]) && is_hex_digit(text[at + 2])) {
      out.push_back(static_cast<char>(hex_value(text[at + 1]) * 16 + hex_value(text[at + 2])));
      at += 2;
    } else {
      out.push_back(text[at]);
    }
  }
  return out;
}

// Some mail programs attach the file that a mailto: URL's "attach" or "attachment" field names.
// Fields are looked for however the URL spells them: in any case, percent-encoded (more than once),
// with spaces around the name, and after any of the separators a mail program may read.
bool names_an_attachment(std::string_view body) {
  std::string text(body);
  for (int round = 0; round < 4; ++round) {
    std::string decoded = percent_decoded(text);
    if (decoded == text) break;
    text = std::move(decoded);
  }
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto end = text.find_first_of("?&#;", start);
    std::string_view field = std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
    field = field.substr(0, field.find('='));
    const auto first = field.find_first_not_of(" \t\r\n\f\v");
    const auto last = field.find_last_not_of(" \t\r\n\f\v");
    if (first != std::string_view::npos) {
      const std::string name = ascii_lower(std::string(field.substr(first, last - first + 1)));
      if (name == "attach" || name == "attachment") return true;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

}  // namespace

Result<std::string> url_to_hand_on(std::string_view text) {
  if (std::any_of(text.begin(), text.end(), is_control)) return make_error("a control character");
  if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) return make_error("a space at an end");
  auto parsed = parse_url(text);
  if (!parsed) return make_error(parsed.error());
  const Url& url = parsed.value();
  // A file is a path, opened through open_path and its own scope, never as a URL.
  if (url.scheme == "file") return make_error("a file URL");
  if (!url.username.empty() || !url.password.empty()) return make_error("a user name or password");

  std::string out = url.scheme + ":";
  if (url.host) {
    if (auto host = check_host(*url.host); !host) return make_error(host.error());
    out += "//" + *url.host;
    if (url.port) out += ":" + std::to_string(*url.port);
    out += percent_encoded(url.path, Part::Path);
  } else {
    out += percent_encoded(url.path, Part::OpaquePath);
  }
  if (url.query) out += "?" + percent_encoded(*url.query, url.is_special() ? Part::SpecialQuery : Part::Query);
  if (url.fragment) out += "#" + percent_encoded(*url.fragment, Part::Fragment);

  if (url.scheme == "mailto" && names_an_attachment(std::string_view(out).substr(url.scheme.size() + 1))) {
    return make_error("a file to attach");
  }
  return out;
}

}  // namespace orvanta
