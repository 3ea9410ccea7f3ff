#pragma once
// Bare commands that only the end-to-end test program has. Pages of any origin may call them, as
// they may call greet, since the program's own commands are not in the permission table.
//
//   harness_stream {channel, messages: [[kind, size], ...]}
//     sends one channel message per entry, from a worker thread, then ends the channel. Message i
//     is, for "json", {"index": i, "text": size pieces, piece j being kTextPieces[(i + j) mod 12]},
//     and for "bytes", size bytes, byte j being (7 i + 13 j) mod 256. Answers null once the
//     sending has started.
//   harness_channel_answer {channel, kind, size}
//     sends one message: for "json" a JSON string whose text is exactly size bytes ("aaa…"), for
//     "bytes" size bytes as above with i = 0; then ends the channel. Answers null at once.
//   harness_queue
//     queues the JSON string "queued for its page" for the calling document, as a channel does with
//     a large message, and answers its data id.
//   harness_payload_size (raw bytes)
//     answers how many bytes arrived; null for a JSON payload.
//   harness_later {ms, value}
//     answers value (null when absent) after ms milliseconds, from a worker thread.
//   harness_presented_key
//     answers the invoke key that the request presented, which the dispatcher has already found
//     equal to the process's own: a test learns the key so, to look for it where pages must not
//     see it.

#include "bridge/requests/command_request.h"

namespace orvanta::e2e {

// Tries the harness's commands, then the program's own handler.
CommandHandler harness_command_handler();

}  // namespace orvanta::e2e
