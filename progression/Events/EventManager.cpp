/*
 * Turns the catalog's contest records into Event objects, keeps them in one static list and lets
 * the player pick from it. Init and OnFocus both go through FetchEventData, which waits for login
 * and then calls Rebuild; Rebuild reads each record with ReadEvent and replaces the list only at
 * the end. The reading helpers throw BadRecord, which Rebuild catches per record, so one bad
 * contest does not cost the others. PromptSelectEvent filters the finished list by type, phase and
 * submission count and answers with an id through its callback.
 */
#include "progression/Events/EventManager.h"

#include <cstdio>
#include <set>

#include "foundation/Debug.h"
#include "platform/engine/Application.h"
#include "progression/Events/Event.h"
#include "progression/Events/EventServices.h"
#include "progression/Events/TierReward.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/scenes/ScenePersistent.h"

namespace TambleEngine::GraphicalInterface::Events {
namespace {

using Json = EventServices::Json;
using TextureType = EventManager::Event::TextureType;

// A record member that cannot be read as the contest list needs it.
struct BadRecord : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Returns a reference into the given object, so that object must outlive the result. A value that
// is no object finds nothing and is reported as a missing member.
const Json& Member(const Json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end()) throw BadRecord(std::string("\"") + name + "\" is missing");
  return *found;
}

// An empty text is accepted; only a missing member or another JSON type throws.
std::string Text(const Json& object, const char* name) {
  const Json& value = Member(object, name);
  if (!value.is_string()) throw BadRecord(std::string("\"") + name + "\" is no text");
  return value.get<std::string>();
}

const Json& ObjectMember(const Json& object, const char* name) {
  const Json& value = Member(object, name);
  if (!value.is_object()) throw BadRecord(std::string("\"") + name + "\" is no object");
  return value;
}

// "yyyy-MM-ddTHH:mm:ss", with "Z" or fractions allowed after it, read as UTC.
std::chrono::system_clock::time_point UtcTime(const Json& object, const char* name) {
  const std::string text = Text(object, name);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char separator = 0;
  // All seven fields must be read, so a date without a time is refused. In "2024-03-01T12:30:00Z"
  // the scan stops after the seconds and the "Z" is never looked at.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d", &year, &month, &day, &separator, &hour, &minute, &second) !=
          7 ||
      (separator != 'T' && separator != ' '))
    throw BadRecord(std::string("\"") + name + "\" is no date-time: " + text);
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  // The calendar type takes impossible dates without complaint, so 30 February is caught only by
  // ok(). This has to come before the conversion to days below.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59)
    throw BadRecord(std::string("\"") + name + "\" is no date-time: " + text);
  return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
         std::chrono::seconds(second);
}

std::vector<std::pair<std::string, int>> ItemAmounts(const Json& object) {
  std::vector<std::pair<std::string, int>> amounts;
  for (const auto& [key, amount] : object.items()) {
    // A number written with a fraction is refused, even 1.0, because JSON parsing stores it as a
    // float.
    if (!amount.is_number_integer()) throw BadRecord("the amount of \"" + key + "\" is no integer");
    amounts.emplace_back(key, amount.get<int>());
  }
  return amounts;
}

// A missing, non-text or empty "Type" gives the same error. Despite the wording of the messages,
// the exception only makes Rebuild drop this contest.
EventManager::EventType ReadType(const Json& record) {
  const auto found = record.find("Type");
  const std::string type = found != record.end() && found->is_string() ? found->get<std::string>() : "";
  if (type.empty()) throw BadRecord("Invalid event type, it was null. Quitting application...");
  if (type == "LEVEL_CREATION") return EventManager::EventType::LEVEL_CREATION;
  if (type == "SKIN_CREATION") return EventManager::EventType::SKIN_CREATION;
  throw BadRecord("Invalid event type: " + type + ". Quitting application...");
}

// Throws BadRecord at the first member that does not fit; the half-filled event is then released
// with its shared pointer.
EventManager::EventPtr ReadEvent(const Json& record) {
  if (!record.is_object()) throw BadRecord("a contest is no object");
  auto event = std::make_shared<EventManager::Event>();
  event->name = Text(record, "Name");
  event->description = Text(record, "Description");
  const Json& id = Member(record, "ID");
  if (!id.is_number_integer()) throw BadRecord("\"ID\" is no integer");
  event->id = id.get<int>();
  for (const auto& line : Member(record, "TaskInfoList")) {
    if (!line.is_string()) throw BadRecord("\"TaskInfoList\" holds what is no text");
    event->taskInfoList.push_back(line.get<std::string>());
  }
  const Json& graphics = ObjectMember(record, "Graphics");
  event->graphicsKeyType = Text(graphics, "GraphicsType");
  event->type = ReadType(record);
  event->openAt = UtcTime(record, "Opens_At");
  event->openUntil = UtcTime(record, "Open_Until");
  event->validateUntil = UtcTime(record, "Validate_Until");
  const Json& tiers = Member(record, "RewardTiers");
  if (!tiers.is_array()) throw BadRecord("\"RewardTiers\" is no list");
  // Position in the catalog numbers the tiers: the first gets index 0 and display number 1, the
  // second 1 and 2.
  int index = 0;
  for (const auto& tier : tiers) {
    if (!tier.is_object()) throw BadRecord("a reward tier is no object");
    std::vector<std::pair<std::string, float>> requirements;
    for (const auto& [key, amount] : ObjectMember(tier, "Requirement").items()) {
      if (!amount.is_number()) throw BadRecord("the requirement \"" + key + "\" is no number");
      requirements.emplace_back(key, amount.get<float>());
    }
    auto reward = std::make_shared<EventManager::TierReward>();
    // One unknown requirement refuses the whole contest, not just its tier.
    if (!reward->Set(requirements, ItemAmounts(ObjectMember(tier, "Rewards")), index, index + 1))
      throw BadRecord("a reward tier has an unknown requirement");
    event->tierRewardList.push_back(std::move(reward));
    ++index;
  }
  // A key without an inventory item still gets an entry, with a null item, so readers of the list
  // must check for that.
  for (const auto& [key, amount] : ItemAmounts(ObjectMember(record, "VoteReward")))
    event->voteRewardList.emplace_back(EventServices::Current().InventoryItem(key), amount);
  for (const char* category : {"ScoreCategory1", "ScoreCategory2", "ScoreCategory3"})
    event->scoreTypeNameList.push_back(Text(record, category));
  // The pictures last: a record left out requests nothing.
  const std::string folder = Platform::Engine::Application::PersistentDataPath().string();
  for (const auto kind : {TextureType::SmallIcon, TextureType::Banner, TextureType::Background}) {
    const std::string remote = Text(graphics, EventManager::Event::TypeName(kind));
    event->TryFetchTexture(remote, folder + EventManager::Event::LocalPicturePath(event->id, kind), kind);
  }
  return event;
}

}  // namespace

// Without a value, no rebuild has finished yet; an empty list means one has, but gave no contests.
// GetEvent logs only in the first case.
std::optional<EventManager::EventList> EventManager::eventDict;
EventManager::EventPtr EventManager::currentEvent;
EventManager::Clock EventManager::utcNow = [] { return std::chrono::system_clock::now(); };

EventManager* EventManager::Instance() {
  auto* manager = ScenePersistent::GetSingletonComponent<EventManager>();
  if (!manager)
    Debug::LogError(std::string(className) +
                    ": Instance wasn't found, please make sure there is an instance in the scene from start.");
  return manager;
}

void EventManager::Init() {
  // The flag covers the wait for login, when a second Init would otherwise queue another fetch.
  if (isInitializing || IsInitialized()) return;
  isInitializing = true;
  // The base Init waits until the first rebuild is done. An unreadable catalog also gets here,
  // with an empty list, so it does not hold up initialisation.
  FetchEventData([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    ScenePersistentObject::Init();
    isInitializing = false;
  });
}

void EventManager::OnFocus() {
  ScenePersistentObject::OnFocus();
  // Before initialisation is complete, Init's own fetch does this work.
  if (IsInitialized()) FetchEventData({});
}

void EventManager::FetchEventData(std::function<void()> onFetched) {
  // The lambda does not capture the manager, since Rebuild is static; a callback that uses the
  // manager has to check for itself that it still exists, as Init's does.
  EventServices::Current().WaitAsyncLogin([onFetched = std::move(onFetched)] {
    Rebuild();
    if (onFetched) onFetched();
  });
}

void EventManager::Rebuild() {
  const auto data = EventServices::Current().EventListData();
  // Points into data, which therefore has to live until the loop below is done.
  const Json* events = nullptr;
  if (data && data->is_object() && data->contains("Events") && (*data)["Events"].is_array())
    events = &(*data)["Events"];
  if (!events) {
    // A catalog without a readable list changes nothing the player was shown.
    Debug::LogError(std::string(className) +
                    ": The catalog has no readable \"EVENT_LIST\"; the contests stay as they were.");
    // An empty list marks the first attempt as done; a list from an earlier rebuild is kept.
    if (!eventDict) eventDict.emplace();
    return;
  }
  EventList rebuilt;
  std::set<int> ids;
  for (const auto& record : *events) {
    try {
      auto event = ReadEvent(record);
      // The first record with an id wins: of the ids 3, 5, 3 the third record is left out.
      if (!ids.insert(event->id).second) throw BadRecord("the id " + std::to_string(event->id) + " is repeated");
      rebuilt.emplace_back(event->id, std::move(event));
    } catch (const BadRecord& bad) {
      // The record may be broken in its name too, so the name is checked again here rather than
      // read with Text, which would throw out of this handler.
      const std::string name = record.is_object() && record.contains("Name") && record["Name"].is_string()
                                   ? record["Name"].get<std::string>()
                                   : "?";
      Debug::LogError(std::string(className) + ": The contest \"" + name + "\" is left out: " + bad.what());
    }
  }
  // The list gets new Event objects at each rebuild. Pointers handed out earlier, currentEvent
  // among them, keep the old objects alive.
  eventDict = std::move(rebuilt);
}

// The reference is to the live list, whose entries the next rebuild replaces, so do not keep
// iterators into it across a fetch.
const EventManager::EventList& EventManager::EventDict() {
  static const EventList none;
  return eventDict ? *eventDict : none;
}

EventManager::EventPtr EventManager::GetEvent(int eventID) {
  if (!eventDict) {
    Debug::Log(std::string(className) + ": Tried accessing event, but the manager wasn't initialized yet.");
    return nullptr;
  }
  for (const auto& [id, event] : *eventDict)
    if (id == eventID) return event;
  return nullptr;
}

const char* EventManager::TypeName(EventType type) {
  return type == EventType::LEVEL_CREATION ? "LEVEL_CREATION" : "SKIN_CREATION";
}

// Refreshes the player's creations behind a loading screen, gathers the matching contests and
// opens the dialog. Cancelling, choosing the first entry, finding no contest or having no dialog
// each answer noEventId.
void EventManager::PromptSelectEvent(const std::string& infoText, std::function<void(int)> onEventSelected,
                                     EventType specificEventType, EventPhase specificPhase, int startEventID) {
  using Loading = LoadingScreenManager;
  const auto select = [onEventSelected](int id) {
    if (onEventSelected) onEventSelected(id);
  };
  Loading::BeginLoading(loadingText, Loading::LoadingType::FULLSCREEN, false, 0.0f, true, {}, {}, loadingHandleKey);
  // Captures copies, the info text included, because this may run after the caller has returned.
  EventServices::Current().UpdateCreations([=] {
    Loading::EndLoading(Loading::EndLoadingType::ONLYOVERRIDEABLE, loadingHandleKey);
    auto& services = EventServices::Current();
    // Entry 0 stands for no contest and has no id, so the list is never empty.
    std::vector<EventServices::Choice> choices{{std::nullopt, "NullEvent"}};
    std::size_t preselected = 0;
    for (const auto& [id, event] : EventDict()) {
      if (event->type != specificEventType || event->CurrentPhase() != specificPhase) continue;
      // A hint only: the cloud's submission function enforces the limit.
      if (services.SubmissionCount(id) > maxOwnSubmissionsOffered) continue;
      // The size before the push is the index this entry will get. If startEventID is not offered,
      // entry 0 stays preselected.
      if (id == startEventID) preselected = choices.size();
      choices.push_back({id, event->name});
    }
    if (choices.size() == 1) {
      select(noEventId);
      return;
    }
    const bool shown = services.OpenSelection(
        infoText, choices, preselected,
        [choices, select](std::size_t index) {
          // An index out of range and entry 0 both give noEventId; with one contest of id 7
          // offered, index 1 gives 7.
          select(index < choices.size() && choices[index].eventId ? *choices[index].eventId : noEventId);
        },
        [select] { select(noEventId); });
    // False means no dialog opened, so the answer is given here. An implementation returning false
    // must not call either callback as well, or the caller is answered twice.
    if (!shown) select(noEventId);
  });
}

void EventManager::ResetForTests() {
  eventDict.reset();
  currentEvent.reset();
  utcNow = [] { return std::chrono::system_clock::now(); };
}

}  // namespace TambleEngine::GraphicalInterface::Events
