// The actions a flow file may name: each class under its name with the
// category and one-line description the check lists, and a factory.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/statemachine/Action.h"

namespace Platform::StateMachine {

class ActionRegistry {
public:
  struct Entry {
    std::string className;
    std::string category;
    std::string description;
    std::function<std::unique_ptr<Action>()> create;
  };

  // A second registration of a name replaces the first.
  static void Register(Entry entry);
  template <class T>
  static void Register(std::string category, std::string description) {
    Register({T::actionClassName, std::move(category), std::move(description),
              [] { return std::unique_ptr<Action>(std::make_unique<T>()); }});
  }
  static const Entry* Find(const std::string& className);
  // None for an unknown name.
  static std::unique_ptr<Action> Create(const std::string& className);
  static std::vector<const Entry*> All();

private:
  static std::map<std::string, Entry>& Entries();
};

}  // namespace Platform::StateMachine
