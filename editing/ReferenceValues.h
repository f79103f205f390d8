// The reference values of a level: script variables that name a resource by
// its number. Script data declare them; blueprint and instance variable lists
// hold their own values for them. Shared by the operations that move or copy
// resources, which must follow or rewrite those numbers.
#pragma once

#include <cstdint>
#include <typeinfo>
#include <variant>

#include "level/ScriptData.h"
#include "level/Scripting/VariableInstance.h"
#include "level/Scripting/VariableTypes.h"

namespace TambleEngine::Edit::ReferenceValues {

using DataType::Scripting::ScriptVariable;
using DataType::Scripting::VariableInstance;
using Reference = DataType::Scripting::VariableType::ReferenceVariable;

inline bool IsReference(const ScriptVariable* variable) {
  return variable != nullptr && variable->GetType() == typeid(Reference);
}

inline std::uint32_t ValueOf(const ScriptVariable& variable) {
  const ScriptVariable::HostValue value = variable.GetValue();
  const auto* number = std::get_if<std::uint32_t>(&value);
  return number != nullptr ? *number : Reference::noResource;
}

// Calls visit with every declared reference variable of the script data.
template <class Visit>
void ForEachDeclaredReference(const Play::ScriptData& scriptData, Visit visit) {
  for (const auto& [type, list] : scriptData.GetVariables()) {
    if (type != typeid(Reference)) continue;
    for (const auto* data : list) visit(data->GetVariable());
  }
}

// Calls visit with every entry of the list that holds its own reference value.
template <class Visit>
void ForEachOwnReference(const VariableInstance::List* list, Visit visit) {
  if (list == nullptr) return;
  for (VariableInstance* entry : list->GetList()) {
    if (!entry->IsSharedWithScript() && IsReference(entry->GetVariable())) visit(*entry);
  }
}

}  // namespace TambleEngine::Edit::ReferenceValues
