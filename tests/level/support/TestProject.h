// A play-time level for the level model's own tests (every real level is an
// edit-time project, which lives a layer above), with the engine-object
// stand-ins registered for as long as it lives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine_objects/support/Fakes.h"
#include "foundation/BinaryCollectionArray.h"
#include "level/Project.h"

namespace LevelTest {

using namespace TambleEngine;
using Flag = SerializeAttribute::Flag;
using Bytes = std::vector<std::uint8_t>;

class TestProject : public Play::Project {
public:
  TestProject() : Play::Project(true) { CountProject(); }
  TestProject(const std::string& json, const Bytes& bytes = {}) : Play::Project(true) {
    LoadDocument(json, bytes, Flag::Edit, false);
    CountProject();
  }
  ~TestProject() override {
    if (!IsDestroyed()) Destroy();
  }

  using Play::Project::LoadDocument;
};

// Registers the stand-ins first, so that projects made after it can make
// their root objects.
struct LevelFixture {
  TestSupport::FakeFactories factories;
};

// The JSON of a resource written with the flag.
inline Json Stored(Play::Resource& resource, Flag flag = Flag::Edit) {
  BinaryCollectionArray collection;
  return resource.Serialize(collection, flag);
}

inline std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

}  // namespace LevelTest
