#pragma once
// A message-channel answer in the parts an engine needs to hand it back as a reply to the message
// itself: a value for one of the page's callbacks, or a script the bridge built (a Channel's answer).

#include <cstdint>
#include <functional>
#include <string>

namespace orvanta {

struct MessageAnswer {
  enum class Kind { Callback, Script };
  Kind kind = Kind::Callback;
  std::uint32_t callback = 0;  // for Callback: the id runCallback is called with
  std::string text;            // the callback's value as JSON, or the script
};

// Hands the answer to the engine, which delivers it in the sending document only; empty when the
// engine cannot reply to a message, and answers are then scripts evaluated in the document.
using MessageReply = std::function<void(MessageAnswer)>;

}  // namespace orvanta
