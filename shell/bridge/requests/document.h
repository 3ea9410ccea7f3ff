#pragma once
// The document a request or message came from, as the engine names it. A document is a value, not
// a number: copies refer to the same document, scripts run in exactly it, and once the engine has
// destroyed it every evaluation goes nowhere. Its key is drawn from a process-wide counter, so no
// two documents of a run ever share one.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "support/result.h"
#include "support/url.h"

namespace orvanta {

// Runs a script in one page document. It may be called from any thread; the platform hands the
// script to the event loop, and a document that is gone ignores it.
using ScriptEvaluator = std::function<void(std::string script)>;
// Learns whether the document ran a script without an exception; called on the loop's thread, or
// at once on the caller's when the document is already gone.
using EvaluationDone = std::function<void(Result<void>)>;
// An evaluator that reports each script's outcome to done, when done is given.
using CheckedEvaluator = std::function<void(std::string script, EvaluationDone done)>;

struct DocumentFacts {
  // The document's origin as the engine reports it: "scheme://host[:port]", or "null" when the
  // origin is opaque (a sandboxed frame, a data: document).
  std::string origin;
  std::string url;
  bool top_level = true;
  std::string window_label;
  std::string webview_label;
  // Whether the program's own local content route answered the document's navigation request.
  // Only such a document can be local content: a page at the local content address that came
  // from anywhere else (the network, a form of the address the program does not serve) is not.
  bool served_by_program = false;
};

class Document {
 public:
  // No document: nothing can be evaluated and alive() is false.
  Document() = default;

  // The platform names a new document. evaluate runs a script in exactly that document; it is
  // called on any thread until the document is closed, never after.
  static Document open(DocumentFacts facts, CheckedEvaluator evaluate);
  // For an evaluator that cannot tell outcomes: every script counts as run.
  static Document open(DocumentFacts facts, ScriptEvaluator evaluate);

  bool valid() const { return state_ != nullptr; }
  bool alive() const;
  std::uint64_t key() const;
  // Empty facts for no document.
  const DocumentFacts& facts() const;
  // The origin read as a URL once, when the document opened; none when it is opaque or no URL.
  const Url* origin_url() const;

  // Runs the script in the document, from any thread; a closed document ignores it.
  void evaluate(std::string script) const;
  // The same, and done learns the outcome; a closed document fails with "the document is gone".
  void evaluate(std::string script, EvaluationDone done) const;

  // Runs once the engine has destroyed the document (at once when it already has). Called on the
  // thread that closes the document.
  void on_closed(std::function<void()> callback) const;

  // The platform's word that the engine destroyed the document: evaluations stop and the
  // on_closed callbacks run. Later calls do nothing.
  void close() const;

  friend bool operator==(const Document& a, const Document& b) { return a.state_ == b.state_; }

 private:
  struct State;
  explicit Document(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

}  // namespace orvanta
