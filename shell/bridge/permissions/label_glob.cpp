/*
 * Matches window and web view labels against glob patterns by whole characters rather than bytes.
 * Pattern and label both pass through decode, so a `?` or a class member covers a character of
 * several bytes at once. compile turns the decoded pattern into tokens, and matches walks these
 * along the label. Validation runs only the compile step and passes its error on, so a pattern is
 * accepted there exactly when matching can use it.
 */
#include "bridge/permissions/label_glob.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orvanta {
namespace {

// Bytes that are not UTF-8 stand for themselves, above the Unicode range, so that they match only
// the same byte and never a real character.
constexpr char32_t kRawByteBase = 0x110000;

// Strict UTF-8 reading that never fails. The bytes C3 A9 give (0x03 << 6) | 0x29 = 0xE9, one
// character.
std::vector<char32_t> decode(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      length = 1;
      value = lead;
    } else if ((lead & 0xE0U) == 0xC0U) {
      length = 2;
      value = lead & 0x1FU;
      minimum = 0x80;
    } else if ((lead & 0xF0U) == 0xE0U) {
      length = 3;
      value = lead & 0x0FU;
      minimum = 0x800;
    } else if ((lead & 0xF8U) == 0xF0U) {
      length = 4;
      value = lead & 0x07U;
      minimum = 0x10000;
    }
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0U) == 0x80U;
      value = (value << 6) | (next & 0x3FU);
    }
    // The minimum rejects overlong forms: C0 80 would decode to 0, below 0x80, and so becomes two
    // raw bytes. Surrogates and values past 0x10FFFF are rejected the same way.
    valid = valid && value >= minimum && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
    if (valid) {
      out.push_back(value);
      i += length;
    } else {
      // Only the lead byte is consumed, so decoding resumes at the very next byte and a valid
      // character after a broken sequence is still found.
      out.push_back(kRawByteBase + lead);
      ++i;
    }
  }
  return out;
}

struct Token {
  enum class Kind { Literal, AnyOne, AnyRun, Class };
  Kind kind = Kind::Literal;
  char32_t literal = 0;
  bool negated = false;
  std::vector<std::pair<char32_t, char32_t>> ranges;

  // Tests one character. AnyRun answers false because matches handles runs before it asks here.
  bool accepts(char32_t c) const {
    switch (kind) {
      case Kind::Literal:
        return c == literal;
      case Kind::AnyOne:
        return true;
      case Kind::Class: {
        bool member = false;
        for (const auto& [low, high] : ranges) member = member || (c >= low && c <= high);
        return member != negated;
      }
      case Kind::AnyRun:
        break;
    }
    return false;
  }
};

Result<std::vector<Token>> compile(std::string_view pattern) {
  const std::vector<char32_t> chars = decode(pattern);
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < chars.size()) {
    const char32_t c = chars[i];
    if (c == U'*') {
      // A run of stars means the same as one, and one keeps the matcher's backtracking linear.
      if (tokens.empty() || tokens.back().kind != Token::Kind::AnyRun) {
        tokens.push_back({Token::Kind::AnyRun, 0, false, {}});
      }
      ++i;
      continue;
    }
    if (c == U'?') {
      tokens.push_back({Token::Kind::AnyOne, 0, false, {}});
      ++i;
      continue;
    }
    if (c != U'[') {
      tokens.push_back({Token::Kind::Literal, c, false, {}});
      ++i;
      continue;
    }

    Token token{Token::Kind::Class, 0, false, {}};
    std::size_t j = i + 1;
    if (j < chars.size() && chars[j] == U'!') {
      token.negated = true;
      ++j;
    }
    // A "]" right after the opening (or after "!") is a member, not the end.
    bool first = true;
    bool closed = false;
    while (j < chars.size()) {
      if (chars[j] == U']' && !first) {
        closed = true;
        break;
      }
      first = false;
      const char32_t low = chars[j];
      // A "-" makes a range only with a member on both sides. In "[a-]" the character after it is
      // the closing bracket, so "a" and "-" become two single members.
      if (j + 2 < chars.size() && chars[j + 1] == U'-' && chars[j + 2] != U']') {
        const char32_t high = chars[j + 2];
        if (high < low) return make_error("reversed range in character class");
        token.ranges.emplace_back(low, high);
        j += 3;
      } else {
        token.ranges.emplace_back(low, low);
        ++j;
      }
    }
    if (!closed) return make_error("unclosed character class");
    tokens.push_back(std::move(token));
    i = j + 1;
  }
  return tokens;
}

// Greedy matching that goes back only to the latest star. With "a*c" and "abcc", the star first
// takes nothing, then "b", then "bc", after which the last "c" ends both sides.
bool matches(const std::vector<Token>& tokens, const std::vector<char32_t>& label) {
  std::size_t t = 0;
  std::size_t l = 0;
  // Where to resume after the last `*`: the token after it, and the label position it reached.
  std::size_t star_token = tokens.size();
  std::size_t star_label = 0;
  while (l < label.size()) {
    if (t < tokens.size() && tokens[t].kind == Token::Kind::AnyRun) {
      star_token = t++;
      star_label = l;
    } else if (t < tokens.size() && tokens[t].accepts(label[l])) {
      ++t;
      ++l;
    } else if (star_token != tokens.size()) {
      // The star takes one more character and the tokens after it start again from there.
      t = star_token + 1;
      l = ++star_label;
    } else {
      return false;
    }
  }
  while (t < tokens.size() && tokens[t].kind == Token::Kind::AnyRun) ++t;
  return t == tokens.size();
}

}  // namespace

Result<void> validate_label_glob(std::string_view pattern) {
  auto tokens = compile(pattern);
  if (!tokens) return make_error(tokens.error());
  return {};
}

bool label_glob_matches(std::string_view pattern, std::string_view label) {
  const auto tokens = compile(pattern);
  return tokens.ok() && matches(tokens.value(), decode(label));
}

}  // namespace orvanta
