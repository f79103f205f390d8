// The resource classes of the program: every play-time class with the
// identifier its table has in the level document, and every edit-time class
// with the play-time class it is stored under. The play-time classes are
// listed here once; the editing model adds its classes at start-up (its
// project does it before it reads anything).
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>

namespace TambleEngine::Play {

class Project;
class Resource;

class ResourceTypes {
public:
  using Factory = std::function<std::unique_ptr<Resource>(Project&)>;

  struct Entry {
    std::type_index type;
    // The class itself for a play-time class, the play-time base otherwise.
    std::type_index key;
    // The identifier of the key's table ("Scene", "Script", ...).
    std::string identifier;
    // The key's short class name ("ScriptData"), as game objects see it.
    std::string className;
    Factory make;
  };

  // Play-time classes in the order the identifier lookup tries them.
  static std::span<const Entry> PlayTypes();
  static std::span<const Entry> EditTypes();
  static const Entry* Find(std::type_index type);

  template <class T, class Base>
  static void RegisterEditType() {
    RegisterEdit(typeid(T), typeid(Base), [](Project& project) { return Make<T>(project); });
  }

private:
  template <class T>
  static std::unique_ptr<Resource> Make(Project& project);
  static void RegisterEdit(std::type_index type, std::type_index base, Factory make);
};

}  // namespace TambleEngine::Play

#include "level/Resource.h"

namespace TambleEngine::Play {

template <class T>
std::unique_ptr<Resource> ResourceTypes::Make(Project& project) {
  return Resource::Construct<T>(project);
}

}  // namespace TambleEngine::Play
