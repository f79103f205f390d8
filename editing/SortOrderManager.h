// The editor's depth order: a range in front of the world camera split into
// a front half for content objects and a back half for map objects (the
// drawn sheet), each kept by its own SortOrderHandler. The editor workspace
// initialises it when it enters edit mode and calls it when instances are
// made, deleted or moved to the front or the back. One per scene, on an
// object under the interface manager's object. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "editing/SortOrderHandler.h"
#include "editing/ZOrderEffect.h"
#include "platform/engine/Component.h"

namespace TambleEngine::GraphicalInterface::Editor {

class SortOrderManager final : public Platform::Engine::Component {
public:
  static constexpr std::string_view fullClassName = "TambleEngine.GraphicalInterface.Editor.SortOrderManager";
  static constexpr std::string_view objectName = "SortOrderManager";

  // The scene's manager, made when there is none; none (logged) when the
  // scene holds more than one.
  static SortOrderManager* Instance();

  // Replaces both handlers: content in [near, m - 1], map in [m + 1, far],
  // m the middle. A range outside the camera's clip planes is logged and
  // leaves the handlers unset.
  void Init(Edit::Project* project, float nearClipPlane, float farClipPlane);
  // Destroys the handlers.
  void Clear();
  SortOrderHandler* CreateSortOrder(const std::string& name);

  static void RegisterInstance(Play::Instance* instance);
  static void UnRegisterInstance(Play::Instance* instance);
  static void PlaceFront(Play::Instance* instance, bool playEffect);
  static void PlaceBack(Play::Instance* instance, bool playEffect);
  // The closest content instance's z; 0 when there is none.
  static float GetFrontZ();
  static void UpdateInstanceLists(bool force);

  // Who plays the depth-change cue; none plays nothing. Not owned.
  void SetZOrderEffect(ZOrderEffect* effect) { zOrderEffect = effect; }

  SortOrderHandler* GetMapHandler() const { return sortMapObj; }
  SortOrderHandler* GetContentHandler() const { return sortContentObj; }

protected:
  void OnDestroy() override;

private:
  // The handler of the instance's tag, or none (logged with the message).
  SortOrderHandler* HandlerFor(const Play::Instance& instance, std::string_view invalidTag) const;
  void Place(Play::Instance* instance, bool playEffect, bool front);
  static void LogError(std::string_view message);

  SortOrderHandler* sortMapObj = nullptr;
  SortOrderHandler* sortContentObj = nullptr;
  Edit::Project* currentProject = nullptr;
  const Platform::Render::Camera* currentCamera = nullptr;
  ZOrderEffect* zOrderEffect = nullptr;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
