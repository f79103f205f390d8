// What the JSON helpers need of a level (project) while they read its
// resource lists. The level model implements it; the helpers stay below it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "foundation/ISerializable.h"

namespace TambleEngine {

class IProjectResources {
public:
  virtual ~IProjectResources() = default;

  // True for an edit-time project, false for a plain play project.
  virtual bool IsEditProject() const = 0;
  // The resource class whose identifier matches, among the play-time classes
  // or, with edit, the edit-time ones; none (after its own logged error) when
  // nothing matches.
  virtual std::optional<std::type_index> IdentifierToType(const std::string& identifier, bool edit) const = 0;
  // Makes a resource of the class, numbered and added to the project, which
  // owns it; null (after its own logged error) when the class cannot be made.
  virtual ISerializable* CreateResource(std::type_index type) = 0;
  // Makes a placeholder for a resource that is not loaded.
  virtual std::unique_ptr<ISerializable> CreateDummy() = 0;
  // Files a placeholder under the class's storage key; false when refused.
  virtual bool AddDummy(std::unique_ptr<ISerializable> dummy, std::type_index type) = 0;
};

}  // namespace TambleEngine
