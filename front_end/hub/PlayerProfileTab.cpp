/*
 * Fills the player's profile from ProfileServices each time the page is entered and wires its
 * buttons once at initialisation. Names, ranks and counts are read directly, while the published
 * levels arrive through a callback that may come late. A request counter shared by OnLeave,
 * UpdateStats and that callback decides whether an answer still counts. Callbacks that touch the
 * page hold a handle to it and test that handle first, since the page may be gone when they run.
 */
#include "front_end/hub/PlayerProfileTab.h"

#include <memory>
#include <string>

#include "foundation/Debug.h"
#include "front_end/browsing/LevelRecordViews.h"
#include "front_end/hub/MainMenuTab.h"
#include "front_end/hub/MenuChangeEvent.h"
#include "front_end/hub/PlayHub.h"
#include "front_end/hub/ProfileServices.h"
#include "front_end/hub/RankPreviewTab.h"
#include "front_end/hub/ShopTab.h"
#include "front_end/browsing/LevelBrowser.h"
#include "online/Analytics.h"
#include "shell/pages/UIHandler.h"

namespace TambleEngine::GraphicalInterface::PlayerProfile {
namespace {

using MainMenu::MenuChangeEvent;

// Labels are authored in the scene and may be null; a missing one costs only its own number.
void SetNumber(Platform::UI::Label* label, int value) {
  if (label) label->SetText(std::to_string(value));
}

void SetObjectActive(Platform::Engine::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void PlayerProfileTab::OnInitPage() {
  UIObject::OnInitPage();
  // Logs but does not stop: each control is tested again below, so those present still work.
  if (!closeButton || !skinSelectionTabButton || !avatarSelectionTabButton || !skinImageRender)
    Debug::LogError(std::string(fullClassName) + ".OnInit: Button(s) is not assigned.");
  if (skinSelectionTabButton) skinSelectionTabButton->SetOnClick([this] { OnClickStore(ShopTabType::Skin); });
  if (avatarSelectionTabButton) avatarSelectionTabButton->SetOnClick([this] { OnClickStore(ShopTabType::Avatar); });
  if (rankPreviewTabButton)
    rankPreviewTabButton->SetOnClick([] {
      if (auto* preview = UIHandler::TryGetUIObject<MainMenu::RankPreviewTab>()) preview->GoTo();
    });
  if (closeButton) {
    closeButton->SetOnClick([] {
      if (auto* home = UIHandler::TryGetUIObject<MainMenu::MainMenuTab>()) home->GoTo();
    });
    // Hidden until OnEnter, which shows it when it has a click action.
    closeButton->GetSceneObject().SetActive(false);
  }
  if (playHubButton)
    playHubButton->SetOnClick([] {
      if (auto* hub = UIHandler::TryGetUIObject<PlayHub>()) hub->GoTo();
    });
  if (nameChangeButton) nameChangeButton->SetOnClick([this] { OnNameChangeButton(); });
  // A name is the player's own text: its tags are shown, never applied.
  if (usernameText) usernameText->SetRichText(false);
}

void PlayerProfileTab::OnEnter() {
  UIObject::OnEnter();
  ProfileServices& services = ProfileServices::Current();
  if (usernameText) usernameText->SetText(services.UserName());
  if (closeButton) closeButton->GetSceneObject().SetActive(static_cast<bool>(closeButton->OnClick()));
  if (skinImageRender) {
    // Must come before the texture test below, which looks at the picture this call leaves in the
    // image.
    services.ShowCharacterPreview(*skinImageRender);
    // An empty picture would draw as a white box.
    skinImageRender->SetEnabled(skinImageRender->GetTexture() != nullptr);
  }
  ShowCurrentAvatar();
  ShowCurrentAvatarBorder();
  UpdateRankProgress();
  UpdateStats();
  services.ShowCurrenciesQuickly();
  // The casts select the 32-bit integer alternative of Value; a plain size_t would match no single
  // alternative.
  MenuChangeEvent::Send(MenuChangeEvent::changedTo, pageName,
                        {{"had_notification", services.HasClaimableRegular()},
                         {"create_level_published_num", static_cast<std::int32_t>(services.PublishedLevels())},
                         {"recently_played_level_num", static_cast<std::int32_t>(services.RecentlyPlayed().size())}});
}

void PlayerProfileTab::OnLeave(UIObject* nextUIObject) {
  UIObject::OnLeave(nextUIObject);
  // Makes the number held by a pending callback stale: a request numbered 3 finds 4 here and is
  // dropped, even if the player has come back by then.
  ++levelListRequest;
  ProfileServices::Current().HideCharacterPreview();
}

void PlayerProfileTab::OnClickStore(ShopTabType tab) {
  // Set before the navigation so that the choice is in place when the shop opens.
  ProfileServices::Current().SetShopStartTab(tab == ShopTabType::Avatar ? ProfileServices::ShopStartTab::Avatar
                                                                        : ProfileServices::ShopStartTab::Skin);
  auto* shop = UIHandler::TryGetUIObject<Shop::ShopTab>();
  if (!shop) return;
  const Platform::Engine::Handle<PlayerProfileTab> self(this);
  // The report's state is ignored, so whatever the shop reports leads back to the profile,
  // provided the page still exists.
  shop->GoTo(std::make_shared<ReportCallback>([self](ReportCallback::ReportCallbackState) {
               if (self) self->GoTo();
             }),
             nullptr);
}

void PlayerProfileTab::OnNameChangeButton() {
  const Platform::Engine::Handle<PlayerProfileTab> self(this);
  // The name is read again inside the callback, because the input finishes after this method may
  // have returned.
  ProfileServices::Current().InputUserName([self] {
    const std::string name = ProfileServices::Current().UserName();
    if (self && self->usernameText) self->usernameText->SetText(name);
    Analytics::CustomEvent(nameChangeEvent, {{"name", name}});
  });
}

void PlayerProfileTab::ShowCurrentAvatar() {
  if (!avatarImage) return;
  // With no sprite to show, the picture already in the image stays.
  if (auto sprite = ProfileServices::Current().AvatarSprite()) avatarImage->SetSprite(std::move(sprite));
}

void PlayerProfileTab::ShowCurrentAvatarBorder() {
  if (!avatarBorderImage) return;
  const auto texture =
      std::dynamic_pointer_cast<Platform::Render::Texture2D>(ProfileServices::Current().AvatarBorderTexture());
  // A null texture, or one that is not a Texture2D, leaves the authored border in place.
  if (!texture) return;
  auto sprite = Platform::UI::Sprite::Create("AvatarBorder", texture);
  sprite->pivot = {0.5f, 0.5f};
  sprite->pixelsPerUnit = 100.0f;
  avatarBorderImage->SetSprite(std::move(sprite));
}

void PlayerProfileTab::UpdateRankProgress() {
  ProfileServices& services = ProfileServices::Current();
  SetNumber(currentLevel, services.CurrentRank());
  if (progressBarImage) progressBarImage->SetFillAmount(services.RankProgress());
}

void PlayerProfileTab::UpdateStats() {
  ProfileServices& services = ProfileServices::Current();
  SetNumber(statsPlayLevelsBeaten, services.BeatenLevels());
  SetNumber(statsPlayStarsCollected, services.TotalStars());
  SetNumber(statsPlayTimesAt1, services.TimesAt1());
  const int published = services.PublishedLevels();
  SetNumber(statsCreateLevelsPublished, published);
  // Counted up before the branch, so that a visit with nothing published also outdates an earlier
  // request, whose answer would otherwise overwrite the zeros.
  const int request = ++levelListRequest;
  if (published > 0) {
    const Platform::Engine::Handle<PlayerProfileTab> self(this);
    services.GetPublishedLevels([self, request](const Network::GetLevelManager::LevelList& levels) {
      // The handle is tested first because the other two tests read the page; then the request
      // must be the latest and the page still the current one.
      if (!self || self->levelListRequest != request || UIObject::CurrentUIObject() != self.Get()) return;
      self->ShowPublishedLevels(levels);
    });
  } else {
    SetNumber(statsCreateTotalLikes, 0);
    SetNumber(statsCreateTotalPlays, 0);
    if (mostPopularExists) mostPopularExists->GetSceneObject().SetActive(false);
    SetObjectActive(mostPopularNone, true);
  }
  UpdateRecentlyPlayed();
}

// Sums likes and plays over the list and picks the most popular level in the same pass, skipping
// null entries.
void PlayerProfileTab::ShowPublishedLevels(const Network::GetLevelManager::LevelList& levels) {
  int likes = 0;
  int plays = 0;
  int best = 0;
  std::shared_ptr<LevelMetaData> mostPopular;
  for (const auto& level : levels) {
    if (!level) continue;
    likes += level->Likes();
    plays += level->plays;
    // Later levels win ties, and the first is taken even with nothing.
    const int popularity = level->plays + likeWeight * level->Likes();
    // Ten plays weigh as much as one like: 50 plays and 3 likes give 80 and beat 75 plays with
    // none. Starting best at 0 with >= lets a level scoring 0 be chosen.
    if (popularity >= best) {
      best = popularity;
      mostPopular = level;
    }
  }
  SetNumber(statsCreateTotalLikes, likes);
  SetNumber(statsCreateTotalPlays, plays);
  if (!mostPopular) return;
  if (mostPopularExists) {
    mostPopularExists->GetSceneObject().SetActive(true);
    mostPopularExists->SetLevelMetaData(std::make_shared<LevelRecordView>(mostPopular));
    mostPopularExists->SetOnClick([] { OpenLevelLink(LevelType::PUBLISHED); });
  }
  SetObjectActive(mostPopularNone, false);
}

void PlayerProfileTab::UpdateRecentlyPlayed() {
  const Network::GetLevelManager::LevelList played = ProfileServices::Current().RecentlyPlayed();
  if (played.empty()) {
    SetObjectActive(noRecentlyPlayedHolder, true);
    return;
  }
  SetObjectActive(noRecentlyPlayedHolder, false);
  for (std::size_t i = 0; i < recentlyPlayed.size(); ++i) {
    LevelMetaDataInterface* card = recentlyPlayed[i];
    if (!card) continue;
    // The size test comes first and guards the index. With three levels and five cards, cards 0 to
    // 2 are filled and the last two hidden; a null level hides its card as well.
    const bool shown = i < played.size() && played[i];
    card->GetSceneObject().SetActive(shown);
    if (!shown) continue;
    card->SetLevelMetaData(std::make_shared<LevelRecordView>(played[i]));
    card->SetOnClick([] { OpenLevelLink(LevelType::RECENTLYPLAYED); });
  }
}

// OpenLevelLink sends these names as the event's "section" value, so changing one changes the
// reported data.
const char* PlayerProfileTab::LevelTypeName(LevelType type) {
  return type == LevelType::PUBLISHED ? "PUBLISHED" : "RECENTLYPLAYED";
}

void PlayerProfileTab::OpenLevelLink(LevelType type) {
  using OrderBy = ProfileServices::OrderBy;
  // Chosen before the browser is opened, so that it opens on the right list.
  ProfileServices::Current().SetLevelBrowserSection(type == LevelType::PUBLISHED ? OrderBy::MINE
                                                                                 : OrderBy::RECENTLYPLAYED);
  auto* browser = UIHandler::TryGetUIObject<LevelBrowser>();
  if (!browser) return;
  // Captured by value, as the callback outlives this call.
  const std::string section = LevelTypeName(type);
  browser->GoTo(false, std::make_shared<GoToData>(
                           [section] {
                             MenuChangeEvent::Send(MenuChangeEvent::changedTo, "LevelBrowser", {{"section", section}});
                           },
                           UIHandler::PageList{}));
}

}  // namespace TambleEngine::GraphicalInterface::PlayerProfile
