#include "groups/builtin_tables.h"

namespace orvanta {

nlohmann::json builtin_answer_shapes() {
  nlohmann::json shapes = nlohmann::json::object();
  for (const DeclaredGroup& group : builtin_tables::kGroups) {
    for (const CommandDeclaration& row : group.commands) {
      shapes[std::string(group.name)][std::string(row.name)] = {
          {"answer", answer_shape_name(row.answer)}, {"arguments", argument_keys(row)}};
    }
  }
  return shapes;
}

}  // namespace orvanta
