#pragma once
// The messages between the UI process and the extension in each web process: one document of one
// frame is named by the frame's id and the document's serial number in that frame, which the
// extension gives it and no page script can change.

namespace orvanta::webkit_backend::document_messages {

// extension -> UI: a document was created, "(ttbsss)": frame, serial, top level, URL, origin, and
// the document's token: drawn from the system's secure source, handed once to the page scripts at
// document start (no page script gets it), sent with the document's request-channel requests.
inline constexpr const char* kOpened = "orvanta-document-opened";
// extension -> UI: the document is gone (its frame shows another, or the frame went), "(tt)".
inline constexpr const char* kClosed = "orvanta-document-closed";
// extension -> UI: a text the document posted to its message port, "(tts)": frame, serial, text.
// The UI process may answer it by a kAnswer reply, which the extension hands to that document only.
inline constexpr const char* kMessage = "orvanta-document-message";
// UI -> extension, the reply to a kMessage: "(bus)": whether the text is a script to run, else the
// JSON value the document's callback (the id) is run with, and the text.
inline constexpr const char* kAnswer = "orvanta-document-answer";
// UI -> extension: run a script in exactly that document, "(tts)"; the reply "(bs)" says whether it
// ran without an exception, and the failure's text.
inline constexpr const char* kEvaluate = "orvanta-document-evaluate";

// The message port the extension puts on every document's window before the page's scripts run:
// an object whose postMessage(text) sends one text to the UI process, and whose takeToken() answers
// the document's token the first time, and an empty text after.
inline constexpr const char* kPortProperty = "__ORVANTA_WEBKIT_PORT__";

}  // namespace orvanta::webkit_backend::document_messages
