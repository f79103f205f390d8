// A card that shows one achievement: its badge, title, description, progress
// and bar, and whether it is claimable, owned or still in progress. The
// state is worked out from the achievement every time it is read, never
// kept across achievements. A claim goes through the achievement manager,
// which the cloud confirms and grants; the card only shows the outcome and
// lets the currencies fly once the claim's screens are done. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progression/Achievement.h"
#include "progression/Currency/CurrencyManager.h"
#include "shell/utility/Delegate.h"
#include "widgets/FrontEndCards.h"

namespace TambleEngine::GraphicalInterface {

class AchievementInterface : public AchievementCardInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::AchievementInterface>();
  // The id a card placed on a page has until the page gives it its own.
  static constexpr std::int32_t unsetAchievementID = 2210;

  enum class AchievementState : std::int32_t { Claimable = 0, Owned = 1, InProgress = 2 };

  // What a shelf item hands the card: the manager's own record.
  class RecordView final : public AchievementView {
  public:
    explicit RecordView(Achievement& shown) : record(&shown) {}
    const std::string& Title() const override { return record->title; }
    bool IsCompleted() const override { return record->IsCompleted(); }
    double GetPercentage() const override { return record->progress.GetPercentage(); }
    Achievement& Record() const { return *record; }

  private:
    Achievement* record;
  };

  std::string ClassName() const override { return className; }

  // The record is the achievement manager's and outlives the card.
  virtual void Set(Achievement& shown);
  // A shelf's item: the record it names, when it names one.
  void Set(std::shared_ptr<const AchievementView> shown) override;
  virtual void SetClaimable();
  virtual void SetOwned();
  virtual void SetNotOwned();
  void ToggleGraphicsOnly(bool active) override;

  AchievementState State();
  void ValidateAchievementState();
  void ValidateStateGraphics();
  void SetIndicationsActive(AchievementState state);
  // The callback stays on the card and runs after every later claim too.
  void TryClaim(Utility::ActionDelegate callback = {});

  std::int32_t AchievementID() const { return achievementID; }
  void SetAchievementID(std::int32_t id) { achievementID = id; }
  Achievement* GetAchievement() const { return achievement; }
  CombinedAction<>& OnClaimCallback() { return onClaimCallback; }

  // --- Authored data ---
  Platform::Engine::Handle<Platform::UI::RectTransform> graphicsHolder;
  Platform::Engine::Handle<Platform::UI::Label> titleText;
  Platform::Engine::Handle<Platform::UI::Label> descriptionText;
  Platform::Engine::Handle<Platform::UI::Label> progressText;
  Platform::Engine::Handle<Platform::UI::Image> progressBarImage;
  Platform::UI::Color progressBarUnownedColor{0.62f, 0.62f, 0.62f, 1.0f};
  Platform::UI::Color progressBarOwnedColor{0.30f, 0.69f, 0.31f, 1.0f};
  std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>> claimableIndications;
  std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>> ownedIndications;

protected:
  // After the claim's screens: the currencies fly from the card, then its look follows.
  void OnClaimed();
  // Whether the reward's item is one of the currencies, and which.
  virtual bool RewardCurrency(const std::string& itemKey, CurrencyManager::CurrencyType& type) const;
  // One currency reward's particles; the game's currency bar receives them.
  virtual void EmitCurrency(CurrencyManager::CurrencyType type, std::int32_t amount);
  // The graphic's base colour when the card registered it, else its colour.
  void SetGraphicBaseColor(Platform::UI::Graphic* graphic, Platform::UI::Color color);

  std::int32_t achievementID = unsetAchievementID;
  Achievement* achievement = nullptr;
  AchievementState achievementState = AchievementState::InProgress;

private:
  void ShowBadge();

  CombinedAction<> onClaimCallback;
  Platform::Engine::Handle<Platform::Engine::SceneObject> badgeCopy;
};

}  // namespace TambleEngine::GraphicalInterface
