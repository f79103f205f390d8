// A behaviour whose one layer (key 0) runs a script resource that declares
// the given variables ("variableDict" as a level document stores it): what
// a blueprint needs to list its scripts' variables the way a loaded level
// does.
#pragma once

#include "foundation/BinaryCollectionArray.h"
#include "level/Behavior.h"
#include "level/Project.h"
#include "level/ScriptData.h"

namespace LevelTest {

inline TambleEngine::Play::Behavior& BehaviorDeclaring(TambleEngine::Play::Project& project,
                                                       const TambleEngine::Json& variableDict,
                                                       TambleEngine::BinaryCollection& collection) {
  using TambleEngine::Json;
  auto& script = project.Create<TambleEngine::Play::ScriptData>();
  script.ReadContent(Json{{"code", ""}, {"variableDict", variableDict}}, collection);
  auto& behavior = project.Create<TambleEngine::Play::Behavior>();
  const Json layer = {{"layerIndex", 0},
                      {"name", "layer"},
                      {"opaque", true},
                      {"geometry", true},
                      {"trigger", false},
                      {"description", ""},
                      {"scripts", Json::array({{{"index", project.GetIndexOfResource(script)}}})}};
  behavior.Deserialize(Json{{"layers", Json::array({{{"layerData", layer}, {"key", "0"}}})}}, collection,
                       SerializeAttribute::Flag::Edit);
  return behavior;
}

}  // namespace LevelTest
