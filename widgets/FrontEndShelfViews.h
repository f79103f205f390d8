// What the front-end shelf items read of the records they show: a local
// project's metadata, an online level, a daily level, a contest, an
// inventory item, an achievement and a mailbox message. The editing,
// online and progression layers that own these records lie above the
// shelves, so each hands the items a view of its own. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Texture2D.h"
#include "shell/pages/BaseMetaData.h"
#include "shell/utility/UtilityDate.h"

namespace TambleEngine::GraphicalInterface {

class ProjectMetaDataView {
public:
  virtual ~ProjectMetaDataView() = default;
  virtual const std::string& GetName() const = 0;
  // The key under which the project is published.
  virtual const std::string& GetReferenceName() const = 0;
  // ProjectMetaData::LastEditedDate; none when unknown.
  virtual std::optional<Utility::Date> LastEditedDate() const { return std::nullopt; }
  // The project's local thumbnail.
  virtual std::shared_ptr<Platform::Render::Texture2D> LocalThumbnail() const { return nullptr; }
};

// An online level's record.
class LevelMetaDataView {
public:
  virtual ~LevelMetaDataView() = default;
  virtual const std::string& GetName() const = 0;
  // The record itself, which the level cards show and follow.
  virtual std::shared_ptr<BaseMetaData> Record() const { return nullptr; }
};

class DailyLevelView {
public:
  virtual ~DailyLevelView() = default;
  virtual std::shared_ptr<const LevelMetaDataView> MetaData() const = 0;
  virtual bool Completed() const = 0;
};

// A creation contest.
class ContestEventView {
public:
  enum class EventPhase { Submission = 0, Validation = 1, Closed = 2, NotOpened = 3 };
  using TextureCallback = std::function<void(std::shared_ptr<Platform::Render::Texture>)>;
  virtual ~ContestEventView() = default;
  virtual const std::string& GetName() const = 0;
  virtual int GetID() const { return BaseMetaData::LEVELBROWSERID; }
  virtual EventPhase CurrentPhase() const { return EventPhase::Closed; }
  // The type's name: "LEVEL_CREATION" or "SKIN_CREATION".
  virtual std::string GetTypeName() const { return "LEVEL_CREATION"; }
  // EventManager::Event::OnTextureFetched with SmallIcon; never called back by default.
  virtual void FetchSmallIcon(TextureCallback) const {}
  // The contest's score categories, in the order the level record's averages follow.
  virtual std::vector<std::string> ScoreTypeNames() const { return {}; }
};

class InventoryItemView {
public:
  enum class Kind { Other = 0, Skin = 1, Theme = 2, Avatar = 3 };
  virtual ~InventoryItemView() = default;
  virtual Kind GetKind() const = 0;
  virtual const std::string& ItemName() const = 0;
  virtual const std::string& Key() const = 0;
  // Ascending order of the inventory.
  virtual int SortingIndex() const = 0;
  virtual std::shared_ptr<Platform::Render::Texture> DisplayTexture() const { return nullptr; }
};

class AchievementView {
public:
  virtual ~AchievementView() = default;
  virtual const std::string& Title() const = 0;
  virtual bool IsCompleted() const = 0;
  // Current over goal, 1 once the goal is reached.
  virtual double GetPercentage() const = 0;
};

class MailboxMessageView {
public:
  virtual ~MailboxMessageView() = default;
  virtual const std::string& Title() const = 0;
  virtual const std::string& FromUsername() const {
    static const std::string none;
    return none;
  }
  virtual bool Read() const = 0;
  virtual void SetRead(bool read) = 0;
  virtual bool Redeemed() const = 0;
  virtual bool HasRewards() const = 0;
  // Seconds since the epoch.
  virtual std::int64_t SentOn() const = 0;
};

}  // namespace TambleEngine::GraphicalInterface
