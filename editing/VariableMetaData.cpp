#include "editing/VariableMetaData.h"

#include <algorithm>

#include "editing/ScriptText.h"
#include "foundation/JUtility.h"

namespace TambleEngine::Edit {

Json VariableMetaData::Serialize() const { return Json{{"variableIdentifier", variableIdentifier}}; }

void VariableMetaData::Deserialize(const Json& token) {
  Utility::JUtility::Get(token, "variableIdentifier", variableIdentifier);
}

void VariableMetaData::Set(std::string_view rawLine) {
  const std::string_view trimmed = ScriptText::Trim(rawLine);
  // The marker "--EXPOSE." is as long as this; what follows is the exposure text.
  constexpr std::size_t markerLength = 9;
  const std::string text = ScriptText::WithoutSpaces(trimmed.substr(std::min(markerLength, trimmed.size())));
  const std::size_t equals = text.find('=');
  const std::string first = text.substr(0, equals);
  if (first != "As") {
    variableIdentifier = first;
    return;
  }
  if (equals == std::string::npos) {
    variableIdentifier.clear();
    return;
  }
  // The second part runs to the next "=", if any.
  const std::size_t next = text.find('=', equals + 1);
  variableIdentifier = text.substr(equals + 1, next == std::string::npos ? std::string::npos : next - equals - 1);
}

}  // namespace TambleEngine::Edit
