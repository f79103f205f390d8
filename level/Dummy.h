// The placeholder of a resource that was not loaded (marked "dummy" in the
// document, or left out of a partial load). It keeps the resource's name,
// number and sort priority and is written back in the placeholder form, under
// the table it was found in. Typed and tag lookups never return it.
#pragma once

#include "level/Resource.h"

namespace TambleEngine::Play {

class Dummy : public Resource {
public:
  // Belongs to the project at once; the project files it with AddDummy.
  explicit Dummy(Project& initialProject) : Resource(initialProject) { this->project = &initialProject; }

  static std::string GetID() { return "Dummy"; }
  std::string_view FullClassName() const override { return "TambleEngine.Play.Dummy"; }
  bool IsDummy() const override { return true; }
  Json Serialize(BinaryCollection& collection, Flag) override { return SerializeToDummy(collection); }
};

}  // namespace TambleEngine::Play
