// The level viewer of a contest entry: plays the chosen entry, then the
// rest of the list it came from, and goes back to the page it came from
// when play ends or the levels run out. Main thread only.
#pragma once

#include <optional>

#include "foundation/TypeName.h"
#include "front_end/browsing/ProjectViewerTab.h"
#include "platform/engine/Object.h"
#include "progression/Events/EventManager.h"

namespace TambleEngine::GraphicalInterface::Events {

class EventLevelViewer : public ProjectViewerTab {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Events::EventLevelViewer>();
  static constexpr const char* invalidMethodText = ": Invalid method to use for this object.";
  static constexpr const char* playedThroughAllTerm = "Event/PlayedThroughAll";
  static constexpr float playedThroughAllDelay = 0.4f;

  void Set(const EventManager::EventPtr& e, MetaDataPtr level, UIObject* returnPage, bool useReportButton);
  void Set(const EventManager::EventPtr& e, MetaDataPtr level, const BaseMetaData::List& levelsToPlay,
           UIObject* returnPage, bool useReportButton);
  void Set(MetaDataPtr level, bool useReportButton) override;
  void PlayCurrentLevel() override;
  void HandleLevelsToPlay() override;
  // Contest entries are not unpublished from here.
  void UnpublishCurrentProject() override {}

  // The list turned so that `level` (the same record) comes first.
  static BaseMetaData::List RotatedToFront(const BaseMetaData::List& list, const MetaDataPtr& level);

  const EventManager::EventPtr& CurrEvent() const { return currEvent; }

protected:
  void OnEnter() override;
  void OnLeave(UIObject* nextUIObject) override;

private:
  EventManager::EventPtr currEvent;
  Platform::Engine::Handle<UIObject> returnUIObject;
  std::optional<BaseMetaData::List> customPlayList;
};

}  // namespace TambleEngine::GraphicalInterface::Events
