// A contest of the contest data as the cards and score panels see it.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "progression/Events/Event.h"
#include "widgets/FrontEndShelfViews.h"

namespace TambleEngine::GraphicalInterface::Events {

// Adapts a contest to the view interface of the widgets. The getters read through to the contest
// on each call, so a later change to it shows without a new view.
class EventContestView final : public ContestEventView {
public:
  // The contest must not be null: the getters read through it unchecked.
  explicit EventContestView(EventManager::EventPtr initialEvent) : event(std::move(initialEvent)) {}

  const std::string& GetName() const override { return event->name; }
  int GetID() const override { return event->id; }
  // The cast keeps the number, so both phase enums must give each phase the same value.
  EventPhase CurrentPhase() const override { return static_cast<EventPhase>(event->CurrentPhase()); }
  std::string GetTypeName() const override { return EventManager::TypeName(event->type); }
  void FetchSmallIcon(TextureCallback callback) const override;
  std::vector<std::string> ScoreTypeNames() const override { return event->scoreTypeNameList; }
  const EventManager::EventPtr& Contest() const { return event; }

private:
  EventManager::EventPtr event;
};

}  // namespace TambleEngine::GraphicalInterface::Events
