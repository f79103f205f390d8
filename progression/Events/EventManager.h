// The creation contests: the list read from the catalog's "EVENT_LIST"
// after login and again at each resume, each contest's phase by the UTC
// clock, its tiers, vote reward, score categories and pictures, and the
// picker in which a player chooses the contest a level is published into.
// Nothing here writes to the server: the submission limits and phases the
// picker shows are hints, the cloud's submission function enforces them.
// A contest record that cannot be read is left out with an error; it never
// ends the program. Main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/TypeName.h"
#include "shell/scenes/ScenePersistentObject.h"

namespace TambleEngine::GraphicalInterface::Events {

class EventManager : public ScenePersistentObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Events::EventManager>();
  static constexpr const char* loadingText = "Checking Event Data...";
  static constexpr const char* loadingHandleKey = "toEventSelect";
  // Contest id 1 stands for no contest.
  static constexpr int noEventId = 1;
  // A contest is offered while the player has at most this many levels in it.
  static constexpr int maxOwnSubmissionsOffered = 2;

  enum class EventType { LEVEL_CREATION = 0, SKIN_CREATION = 1 };
  // Event::Phase.
  enum class EventPhase { Submission = 0, Validation = 1, Closed = 2, NotOpened = 3 };
  class Event;
  class TierReward;
  using EventPtr = std::shared_ptr<Event>;
  // Contest id to contest, in the catalog's order.
  using EventList = std::vector<std::pair<int, EventPtr>>;
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // The manager among the persistent managers; logs and gives none when there is none.
  static EventManager* Instance();

  void Init() override;
  void OnFocus() override;
  // After login, rebuilds the contest list from the catalog, then runs
  // `onFetched`. Without a readable "EVENT_LIST" the list stays as it was.
  void FetchEventData(std::function<void()> onFetched);

  static const EventList& EventDict();
  static EventPtr GetEvent(int eventID);
  static EventPtr CurrentEvent() { return currentEvent; }
  static void SetCurrentEvent(EventPtr event) { currentEvent = std::move(event); }
  // The contest picker of the publish flow (see the source for its steps).
  static void PromptSelectEvent(const std::string& infoText, std::function<void(int)> onEventSelected,
                                EventType specificEventType, EventPhase specificPhase, int startEventID);
  static const char* TypeName(EventType type);

  // The UTC clock every phase is read by; the system clock unless a test sets one.
  static Clock utcNow;
  // Forgets the contests (tests).
  static void ResetForTests();

  // The contest-card template of the picker's entries.
  std::string promptSelectEventOverridePrefabInterface;

private:
  static void Rebuild();

  bool isInitializing = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  static std::optional<EventList> eventDict;
  static EventPtr currentEvent;
};

}  // namespace TambleEngine::GraphicalInterface::Events
