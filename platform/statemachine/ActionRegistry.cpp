/*
 * Maps action class names to factories in one shared table, so that Create can turn a name into a
 * new action, or null when the name is unknown.
 */
#include "platform/statemachine/ActionRegistry.h"

namespace Platform::StateMachine {

std::map<std::string, ActionRegistry::Entry>& ActionRegistry::Entries() {
  // A function-local static exists from first use, so registration during the static
  // initialisation of other files works.
  static std::map<std::string, Entry> entries;
  return entries;
}

void ActionRegistry::Register(Entry entry) {
  std::string name = entry.className;
  Entries()[name] = std::move(entry);
}

const ActionRegistry::Entry* ActionRegistry::Find(const std::string& className) {
  const auto it = Entries().find(className);
  return it == Entries().end() ? nullptr : &it->second;
}

std::unique_ptr<Action> ActionRegistry::Create(const std::string& className) {
  const Entry* entry = Find(className);
  return entry ? entry->create() : nullptr;
}

std::vector<const ActionRegistry::Entry*> ActionRegistry::All() {
  std::vector<const Entry*> all;
  for (const auto& [name, entry] : Entries()) all.push_back(&entry);
  return all;
}

}  // namespace Platform::StateMachine
