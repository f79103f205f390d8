/*
 * Answers the profile pages by asking the game's managers, the signed-in user and the neighbouring
 * screens afresh at the time of the call, and caches nothing here. Callers reach it through
 * Current, which returns whatever implementation sits in one shared slot, so Install changes the
 * answers for later callers. When the achievement manager or the user is absent, the answers
 * become empty, zero, false or null, so pages can be drawn before anyone signs in.
 */
#include "front_end/hub/ProfileServices.h"

#include "front_end/browsing/LevelBrowser.h"
#include "front_end/hub/CharacterPreviewRenderer.h"
#include "front_end/hub/ShopTab.h"
#include "online/User.h"
#include "platform/render/RenderTexture.h"
#include "online/UserManager.h"
#include "progression/AchievementManager.h"
#include "progression/Currency/CurrencyManager.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Items/InventoryItem.h"
#include "progression/RankManager.h"
#include "shell/pages/UIHandler.h"
#include "shell/services/ServiceSlot.h"
#include "widgets/EquippedAvatarSource.h"

namespace TambleEngine::GraphicalInterface {
namespace {

// The same class is both the interface and the default, which is why it fills both template
// arguments.
ServiceSlot<ProfileServices>& Slot() { return SlotWithDefault<ProfileServices, ProfileServices>(); }

// A borrowed pointer, null when there is no user. Callers fetch it again on each use and do not
// keep it.
Network::User* SignedIn() { return Network::UserManager::User.get(); }

}  // namespace

ProfileServices& ProfileServices::Current() { return Slot().Get(); }
void ProfileServices::Install(std::unique_ptr<ProfileServices> services) { Slot().Set(std::move(services)); }

// No manager and a manager without a list both come back as an empty vector, so the caller cannot
// tell them apart. The vector holds plain pointers that it does not own.
std::vector<Achievement*> ProfileServices::RegularAchievements() {
  AchievementManager* manager = AchievementManager::Instance();
  if (!manager) return {};
  return manager->GetAchievements(AchievementManager::AchievementType::REGULAR).value_or(std::vector<Achievement*>{});
}

Achievement* ProfileServices::GetAchievement(int id) {
  AchievementManager* manager = AchievementManager::Instance();
  return manager ? manager->GetAchievement(id) : nullptr;
}

bool ProfileServices::HasClaimableRegular() {
  AchievementManager* manager = AchievementManager::Instance();
  return manager && manager->HasClaimable(AchievementManager::AchievementType::REGULAR);
}

int ProfileServices::CurrentRank() { return RankManager::GetCurrentRankState().rank; }
float ProfileServices::RankProgress() { return RankManager::GetCurrentRankState().GetRankProgress(); }
int ProfileServices::MaxRank() { return RankManager::MaxRank(); }
std::optional<std::vector<RewardServices::Reward>> ProfileServices::GetRankReward(int rank) {
  return RankManager::GetRankReward(rank);
}

std::string ProfileServices::UserName() { return SignedIn() ? SignedIn()->GetUserName() : std::string(); }
int ProfileServices::BeatenLevels() { return SignedIn() ? SignedIn()->PlayInfo().GetNrBeatenLevels() : 0; }
int ProfileServices::TotalStars() { return SignedIn() ? SignedIn()->PlayInfo().GetTotalStars() : 0; }
int ProfileServices::TimesAt1() { return SignedIn() ? SignedIn()->PlayInfo().timesAt1 : 0; }
// Counts the creations already held by the user record, whereas GetPublishedLevels asks the level
// manager for the list itself.
int ProfileServices::PublishedLevels() { return SignedIn() ? static_cast<int>(SignedIn()->GetCreations().size()) : 0; }
ProfileServices::LevelList ProfileServices::RecentlyPlayed() {
  return SignedIn() ? SignedIn()->PlayInfo().GetRecentlyPlayed() : LevelList{};
}

// The callback is moved into the request and may run after this returns, so whatever it captures
// must still be valid then.
void ProfileServices::GetPublishedLevels(std::function<void(const LevelList&)> answer) {
  Network::GetLevelManager::GetLevelList(Network::GetLevelManager::Search(0, OrderBy::MINE, ""), std::move(answer),
                                         false);
}

std::shared_ptr<const Platform::UI::Sprite> ProfileServices::AvatarSprite() {
  return EquippedAvatarSource::Current().EquippedAvatarSprite();
}

// Goes from the equipped item's key to the catalog entry to its texture, and any gap on the way
// gives null. The cast also turns a missing entry or an entry of another item type into null, so
// the last line needs one test.
std::shared_ptr<Platform::Render::Texture> ProfileServices::AvatarBorderTexture() {
  if (!SignedIn()) return nullptr;
  const auto key = SignedIn()->GetCurrentlyEquippedItemWithTags({"AvatarBorder"});
  if (!key) return nullptr;
  const auto item = std::dynamic_pointer_cast<Items::InventoryItem>(Database::CatalogDatabase::GetItemByKey(*key));
  return item ? item->DisplayTexture() : nullptr;
}

void ProfileServices::InputUserName(std::function<void()> done) {
  // The outcome flag is dropped, so the caller must read the name again to see whether it changed.
  // An empty function would throw when called here, so one must be passed.
  Network::UserManager::ValidateAndInputUserName([done = std::move(done)](bool) { done(); }, false, false, "");
}

void ProfileServices::ShowCurrenciesQuickly() {
  if (CurrencyManager::Exists()) CurrencyManager::ShowQuickly(true);
}

// The crop starts a quarter in and spans half of each axis, from 0.25 to 0.75: of a picture 512
// wide, columns 128 to 384 are shown.
void ProfileServices::ShowCharacterPreview(Platform::UI::RawImage& target) {
  using Preview = CharacterPreviewRenderer;
  Preview::Show(Preview::Genre::Platformer, true);
  Preview::SetDirection(Preview::Direction::Left);
  target.SetTexture(Preview::GetRenderTexture());
  // The preview's camera frames the character in the middle of its picture: the middle half fills the frame.
  target.SetUvRect({0.25f, 0.25f, 0.5f, 0.5f});
}

// Takes no target: the picture given to ShowCharacterPreview keeps its texture and crop.
void ProfileServices::HideCharacterPreview() { CharacterPreviewRenderer::Hide(); }

void ProfileServices::SetLevelBrowserSection(OrderBy order) {
  // With no browser found the request is dropped, not stored for one that appears later.
  if (auto* browser = UIHandler::TryGetUIObject<LevelBrowser>()) browser->Set(0, order, std::nullopt, true);
}

void ProfileServices::SetShopStartTab(ShopStartTab tab) {
  using TabType = Shop::ShopTab::TabType;
  // Translates the pages' own enum into the shop's; anything other than Avatar selects the skins.
  if (auto* shop = UIHandler::TryGetUIObject<Shop::ShopTab>())
    shop->Set(tab == ShopStartTab::Avatar ? TabType::Avatar : TabType::Skin);
}

}  // namespace TambleEngine::GraphicalInterface
