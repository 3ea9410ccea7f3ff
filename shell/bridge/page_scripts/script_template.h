#pragma once
// Fills the `$$name$$` slots of a page script. Values are inserted as given (callers hand in JSON
// literals) in one pass over the script, so a value that itself looks like a slot stays as it is.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvanta {

using ScriptValues = std::vector<std::pair<std::string_view, std::string>>;

// A slot whose name has no value is left in the text, where the page's parser trips over it and the
// tests of the scripts notice.
std::string fill_script(std::string_view script, const ScriptValues& values);

// A value written into a script as a JavaScript literal; bytes that are not UTF-8 become U+FFFD.
std::string script_literal(const std::string& text);
std::string script_literal(bool flag);

}  // namespace orvanta
