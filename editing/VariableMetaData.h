// One exposed variable of a script's metadata: the identifier of its
// variable type ("numbervariable", ...), as the script's exposure comment
// names it. Stored as {"variableIdentifier"}.
#pragma once

#include <string>
#include <string_view>

#include "foundation/ISerializable.h"

namespace TambleEngine::Edit {

class VariableMetaData {
public:
  VariableMetaData() = default;
  explicit VariableMetaData(std::string identifier) : variableIdentifier(std::move(identifier)) {}

  Json Serialize() const;
  // A missing "variableIdentifier" keeps the current one.
  void Deserialize(const Json& token);
  // Takes the identifier from an exposure line: "--EXPOSE.As=numbervariable",
  // "--EXPOSE.As = numbervariable" and "--EXPOSE.numbervariable" all give
  // "numbervariable"; "--EXPOSE.As" alone gives "".
  void Set(std::string_view rawLine);

  const std::string& GetVariableIdentifier() const { return variableIdentifier; }
  // The literal the declaration assigns ("5", "\"hi\"", "true"), as the
  // scan found it; never stored: the script's variables keep the value.
  const std::string& GetDefaultLiteral() const { return defaultLiteral; }
  void SetDefaultLiteral(std::string literal) { defaultLiteral = std::move(literal); }

private:
  std::string variableIdentifier;
  std::string defaultLiteral;
};

}  // namespace TambleEngine::Edit
