#pragma once
// The bytes of a response, held as they were made: bytes a handler read or built, or a text the
// JSON writer wrote. Either is moved in and handed to the engine where it lies, so a large answer is
// never copied from one kind of buffer into the other on its way out.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace orvanta {

class ResponseBody {
 public:
  using const_iterator = const std::uint8_t*;
  using iterator = const_iterator;

  ResponseBody() = default;
  ResponseBody(std::vector<std::uint8_t> bytes) : held_(std::move(bytes)) {}
  ResponseBody(std::string text) : held_(std::move(text)) {}

  const std::uint8_t* data() const {
    return std::visit([](const auto& held) { return reinterpret_cast<const std::uint8_t*>(held.data()); }, held_);
  }
  std::size_t size() const {
    return std::visit([](const auto& held) { return held.size(); }, held_);
  }
  bool empty() const { return size() == 0; }
  const std::uint8_t* begin() const { return data(); }
  const std::uint8_t* end() const { return data() + size(); }

  friend bool operator==(const ResponseBody& a, const ResponseBody& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  friend bool operator==(const ResponseBody& a, const std::vector<std::uint8_t>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  std::variant<std::vector<std::uint8_t>, std::string> held_;
};

}  // namespace orvanta
