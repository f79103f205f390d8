// One sorted list of the editor's placed instances that carry one tag (the
// content objects or the map objects of the main scene), kept evenly spaced
// in depth inside a range in front of the world camera. Index 0 is the
// closest to the camera, the last the furthest. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine_objects/TagItemFlags.h"
#include "platform/engine/Component.h"

namespace Platform::Render {
class Camera;
}
namespace TambleEngine::Play {
class Instance;
}
namespace TambleEngine::Edit {
class Project;
}

namespace TambleEngine::GraphicalInterface::Editor {

class SortOrderHandler final : public Platform::Engine::Component {
public:
  static constexpr std::string_view fullClassName = "TambleEngine.GraphicalInterface.Editor.SortOrderHandler";

  using Instance = Play::Instance;
  using TAG = Play::TagItemFlags::TAG;
  // x the near end of the range, y the far end.
  struct Range {
    float x = 0;
    float y = 0;
  };

  // Takes the project, tag and range, measured from the world camera (the
  // shell's, see InputHandler::CurrentWorldCamera), which must sit at z 0 and
  // be unrotated. A refused set leaves the handler unset and its list gone.
  void Set(Edit::Project* project, TAG tag, Range range, float cameraNearClipPlane);
  bool IsSet() const { return currentProject != nullptr && currentCamera != nullptr; }

  // Rebuilds the list from the main scene when there is none, when forced or
  // when the scene's count differs; then re-spaces it when forced or when it
  // has left the range.
  void UpdateCurrentInstanceList(bool force);
  void SortCurrentScene();
  // Re-spacing from the middle of the range, one step per instance; camera
  // instances go to the near clip plane and the front.
  void ClampAllToThreshold();
  bool IsListWithinThreshold();
  bool IsWithinThreshold(float z) const { return valueZThreshold.x <= z && z <= valueZThreshold.y; }

  void RegisterInstance(Instance* instance);
  void UnRegisterInstance(Instance* instance);
  bool IsRegisteredInstance(const Instance* instance);
  void PlaceFront(Instance* instance);
  void PlaceBack(Instance* instance);
  // The closest instance's z; 0 when there is none.
  float GetFrontZ();

  Instance* ClosestInstance();
  Instance* FurthestInstance();
  float ZDiff();
  float ZDistance() const;
  float ZMiddleValue() const { return (valueZThreshold.x + valueZThreshold.y) * 0.5f; }
  float FurtherOffset() { return ZDiff(); }
  float CloserOffset() { return -ZDiff(); }
  static Instance* GetClosest(Instance* a, Instance* b);
  static Instance* GetFurthest(Instance* a, Instance* b);
  // -1 when a comes before b (closer to the camera): the higher blueprint
  // sortZIndex, then the smaller z, then the smaller guid. 0 only for one
  // instance with itself, so the order is strict and sorting is safe.
  static int SortMethod(const Instance* a, const Instance* b);

  TAG GetCurrentTag() const { return currentTag; }
  Range GetThreshold() const { return valueZThreshold; }
  const std::vector<Instance*>& GetCurrentInstanceList() const;

private:
  // What the order compares, read from an instance.
  struct SortKey {
    int sortZIndex = 0;
    float z = 0;
    std::uint32_t guid = 0;
  };
  static SortKey KeyOf(const Instance& instance);
  // -1, 0 or 1 as SortMethod.
  static int Compare(const SortKey& a, const SortKey& b);
  // Logs the not-set message when Set has not run.
  bool CheckSet();
  // Set, and the instance carries the tag and is listed (else logged).
  bool CheckPlaceable(const Instance* instance);
  static float ZOf(const Instance& instance);
  static void SetZ(Instance& instance, float z);
  static bool HoldsCamera(const Instance& instance);
  bool HasTag(const Instance& instance) const;
  void LogError(std::string_view message) const;

  Edit::Project* currentProject = nullptr;
  // Only tells that Set has run: the camera is not read after Set.
  const Platform::Render::Camera* currentCamera = nullptr;
  std::optional<std::vector<Instance*>> currentInstanceList;
  TAG currentTag = TAG::MapObject;
  Range initValueZThreshold;
  Range valueZThreshold;
  float cameraNearClipPlane = 0;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
