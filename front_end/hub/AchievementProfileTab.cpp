/*
 * Shows one page of achievement cards at a time and wires up its cards again whenever the page is
 * shown or refreshed. The arrows, IteratePage and a fresh entry go through SetCurrentPage, which
 * clamps the index, activates that page and has UpdateCurrentPage fill the cards and arrows. The
 * pages are the children of pageHolder, gathered in OnInitPage, so that has to run before a page
 * can be shown. Achievements come from ProfileServices by the id that each card carries.
 */
#include "front_end/hub/AchievementProfileTab.h"

#include <algorithm>
#include <string>

#include "foundation/Debug.h"
#include "front_end/hub/AchievementInfoConfirmScreen.h"
#include "front_end/hub/AchievementInterface.h"
#include "front_end/hub/MenuChangeEvent.h"
#include "front_end/hub/ProfileServices.h"

namespace TambleEngine::GraphicalInterface::PlayerProfile {
namespace {

using Card = AchievementInterface;

// Also used on hidden pages, when the arrows' highlights are worked out. A null page gives an
// empty list.
std::vector<Card*> CardsOn(const Platform::Engine::SceneObject* page) {
  return page ? page->GetComponentsInChildren<Card>(true) : std::vector<Card*>{};
}

// Null counts as not claimable, so a lookup's result can be passed in unchecked.
bool IsClaimable(const Achievement* achievement) {
  return achievement && achievement->progress.HasReachedGoal() && !achievement->IsCompleted();
}

}  // namespace

void AchievementProfileTab::OnInitPage() {
  UIObject::OnInitPage();
  if (!pageHolder || !goLeftButton || !goRightButton)
    Debug::LogError(std::string(fullClassName) + ".OnInit: Button(s) is not assigned.");
  pageList.clear();
  if (pageHolder)
    for (std::size_t i = 0; i < pageHolder->ChildCount(); ++i) pageList.push_back(pageHolder->Child(i));
  // The handlers may ask for a page past either end, because SetCurrentPage clamps: on page 0 the
  // left one asks for -1 and gets 0.
  if (goLeftButton) goLeftButton->SetOnClick([this] { SetCurrentPage(currentPageIndex - 1); });
  if (goRightButton) goRightButton->SetOnClick([this] { SetCurrentPage(currentPageIndex + 1); });
}

void AchievementProfileTab::OnEnter() {
  UIObject::OnEnter();
  // Only when this tab was itself the previous UI object does the page stay where it was and just
  // get refreshed.
  if (PreviousUIObjectAbsolute() != this) {
    SetCurrentPage(0);
    return;
  }
  UpdateCurrentPage();
  SendMenuChange(std::string(pagePrefix) + "0");
}

void AchievementProfileTab::SendMenuChange(const std::string& page) const {
  MainMenu::MenuChangeEvent::Send(MainMenu::MenuChangeEvent::changedTo, page,
                                  {{"had_notification", ProfileServices::Current().HasClaimableRegular()}});
}

void AchievementProfileTab::SetCurrentPage(int index) {
  // With 4 pages last is 3, so an index of 7 becomes 3. With no pages it is 0, which keeps the
  // clamp's range valid.
  const int last = std::max(0, static_cast<int>(pageList.size()) - 1);
  currentPageIndex = std::clamp(index, 0, last);
  for (Platform::Engine::SceneObject* page : pageList) page->SetActive(false);
  if (!pageList.empty()) pageList[static_cast<std::size_t>(currentPageIndex)]->SetActive(true);
  UpdateCurrentPage();
  SendMenuChange(std::string(pagePrefix) + std::to_string(currentPageIndex));
}

void AchievementProfileTab::IteratePage(int step) { SetCurrentPage(currentPageIndex + step); }

void AchievementProfileTab::UpdateCurrentPage() {
  // The arrows are updated before the empty check, so a tab without pages still hides both.
  UpdatePageSwitchButtons();
  if (pageList.empty()) return;
  // The callback is kept by the card and may outlive this tab, so it tests a handle instead of
  // relying on the captured pointer.
  const Platform::Engine::Handle<AchievementProfileTab> self(this);
  for (Card* card : CardsOn(pageList[static_cast<std::size_t>(currentPageIndex)])) {
    Achievement* achievement = ProfileServices::Current().GetAchievement(card->AchievementID());
    if (!achievement) continue;
    card->Set(*achievement);
    // The look first: an owned card's look takes its press away, and the page gives it back.
    card->ValidateStateGraphics();
    const Platform::Engine::Handle<Card> shown(card);
    if (IsClaimable(achievement)) {
      card->OnClaimCallback().Add([self] {
        if (self) self->UpdateCurrentPage();
      });
      card->SetOnClick([shown] {
        if (shown) shown->TryClaim();
      });
    } else {
      card->SetOnClick([shown] {
        if (shown && shown->GetAchievement()) DisplayAchievementInfoScreen(*shown->GetAchievement());
      });
    }
  }
}

void AchievementProfileTab::UpdatePageSwitchButtons() {
  const int count = static_cast<int>(pageList.size());
  bool laterClaimable = false;
  // Once a claimable page is found, the short circuit skips the card search on the remaining ones.
  for (int i = currentPageIndex + 1; i < count; ++i) laterClaimable = laterClaimable || GetPageClaimableAchievements(i);
  bool earlierClaimable = false;
  for (int i = 0; i < currentPageIndex; ++i) earlierClaimable = earlierClaimable || GetPageClaimableAchievements(i);
  if (goRightButton) {
    goRightButton->SetHightlightIndicate(false, true);
    // With 3 pages the right arrow shows on pages 0 and 1, the left one on pages 1 and 2.
    goRightButton->GetSceneObject().SetActive(currentPageIndex < count - 1);
    goRightButton->SetHightlightIndicate(laterClaimable, true);
  }
  if (goLeftButton) {
    goLeftButton->SetHightlightIndicate(false, true);
    goLeftButton->GetSceneObject().SetActive(currentPageIndex > 0);
    goLeftButton->SetHightlightIndicate(earlierClaimable, true);
  }
}

bool AchievementProfileTab::GetPageClaimableAchievements(int pageIndex) const {
  if (pageIndex < 0 || pageIndex >= static_cast<int>(pageList.size())) return false;
  // Looks the achievement up by id rather than asking the card for it, since cards on a page not
  // yet shown have not been given theirs.
  for (Card* card : CardsOn(pageList[static_cast<std::size_t>(pageIndex)]))
    if (IsClaimable(ProfileServices::Current().GetAchievement(card->AchievementID()))) return true;
  return false;
}

void AchievementProfileTab::DisplayAchievementInfoScreen(const Achievement& achievement) {
  if (auto* screen =
          AchievementInfoConfirmScreen::CreateStandardConfirmScreen(AchievementInfoConfirmScreen::templateName))
    screen->Set(achievement);
}

}  // namespace TambleEngine::GraphicalInterface::PlayerProfile
