/*
 * Fills and shows one contest page and hides the others. A page enters a list shared by all pages
 * in `Init`; `Display` then makes it the current page, fills its widgets from the contest when a
 * reset is due, and disables the rest of the list. A change of page, contest or phase since the
 * last display forces that reset. Derived pages add their own work through `OnDisplay`, which runs
 * after the shared fill, and `OnHide`.
 */
#include "front_end/contests/SubEvent.h"

#include <algorithm>

#include "foundation/Debug.h"
#include "shell/utility/UtilityURL.h"

namespace TambleEngine::GraphicalInterface::Events {

using Platform::Engine::Handle;

namespace {

Handle<SubEvent>& CurrentTabHandle() {
  static Handle<SubEvent> tab;
  return tab;
}

void SetActive(Platform::Engine::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

std::vector<Handle<SubEvent>>& SubEvent::allTabs() {
  static std::vector<Handle<SubEvent>> tabs;
  return tabs;
}

SubEvent* SubEvent::CurrentTab() { return CurrentTabHandle().Get(); }

void SubEvent::SetCurrentTab(SubEvent* tab) { CurrentTabHandle() = tab; }

void SubEvent::Init() {
  auto& tabs = allTabs();
  if (std::none_of(tabs.begin(), tabs.end(), [this](const Handle<SubEvent>& tab) { return tab.Get() == this; }))
    tabs.emplace_back(this);
  const std::pair<ButtonInterface*, void (*)()> links[] = {{facebookButton, &Utility::URL::GoToFacebookPage},
                                                           {discordButton, &Utility::URL::GoToDiscord},
                                                           {instagramButton, &Utility::URL::GoToInstagram},
                                                           {twitterButton, &Utility::URL::GoToTwitter},
                                                           {redditButton, &Utility::URL::GoToReddit}};
  for (const auto& [button, link] : links)
    if (button) button->SetOnClick([link = link] { link(); });
}

// Empties the list shared by all pages, so every page needs `Init` again before another page's
// `Display` can disable it.
void SubEvent::UnInit() {
  OnHide();
  allTabs().clear();
}

void SubEvent::Display(const EventPtr& e, bool reset) {
  // Compared before the members below are overwritten, or page and contest would never differ. A
  // page last shown in Submission and shown again in Validation with `reset` false gets a full
  // reset, because `lastEnteredPhase` is stored only at the end.
  const bool changed = CurrentTab() != this || e != CurrentEvent || (e && lastEnteredPhase != e->CurrentPhase());
  SetCurrentTab(this);
  CurrentEvent = e;
  if (changed && !reset) {
    Debug::Log(ClassName() + ": Tried only updating event display, but values where changed. Doing full reset.");
    reset = true;
  }
  // Active before the displays start typing and counting down: an inactive object runs no routine.
  GetSceneObject().SetActive(true);
  // The handlers read the contest without a null check, so this test guards them; without a
  // contest the page still opens and `OnDisplay` still runs.
  if (reset && e) {
    ResetScrollRect();
    HandleBaseInformationUI(e);
    HandleRewards(e);
    HandleTextures(e);
    HandlePhaseGraphics(e);
  }
  for (const Handle<SubEvent>& tab : allTabs())
    if (tab && tab.Get() != this) tab->Disable();
  GetSceneObject().SetActive(true);
  OnDisplay(reset);
  if (e) lastEnteredPhase = e->CurrentPhase();
}

void SubEvent::Disable() {
  GetSceneObject().SetActive(false);
  ResetScrollRect();
  OnHide();
}

void SubEvent::HandleBaseInformationUI(const EventPtr& e) {
  if (eventNameText) eventNameText->SetText(e->name);
  // Shown at once: typing needs an active page, and the tab's canvas may not be shown yet.
  if (eventDescriptionText && eventDescriptionText->textComp) eventDescriptionText->textComp->SetText(e->description);
  const Phase phase = e->CurrentPhase();
  if (submissionTimerInterface) {
    submissionTimerInterface->Set(e->TimeLeft());
    submissionTimerInterface->SetHightlightIndicate(phase == Phase::Submission, true);
  }
  if (validateTimerInterface) {
    validateTimerInterface->Set(e->TimeLeftValidate());
    validateTimerInterface->SetHightlightIndicate(phase == Phase::Validation, true);
  }
  if (eventTaskInfoTexts.size() < e->taskInfoList.size())
    Debug::Log(ClassName() + ": Didn't have enough task information displayers to display all the tasks.");
  // Loops over the widgets rather than the tasks, so lines left from a longer contest are hidden.
  // With three widgets and two tasks, the first two get delays of 0.3 and 0.5 s and the third is
  // switched off.
  for (std::size_t i = 0; i < eventTaskInfoTexts.size(); ++i) {
    TextInterface* text = eventTaskInfoTexts[i];
    if (!text) continue;
    const bool shown = i < e->taskInfoList.size();
    text->GetSceneObject().SetActive(shown);
    if (shown) text->Set(e->taskInfoList[i], taskFirstDelay + taskDelayStep * static_cast<float>(i));
  }
}

void SubEvent::HandleRewards(const EventPtr& e) {
  const std::size_t tiers = e->tierRewardList.size();
  // Runs to the longer of the two lists: with two tiers and four tiles, the last two tiles are
  // switched off. A null tier hides its tile as well.
  for (std::size_t i = 0; i < tiers || i < tierRewardInterfaceList.size(); ++i) {
    if (i >= tierRewardInterfaceList.size()) {
      Debug::LogError(ClassName() + ": Not enough interfaces to display all tier rewards.");
      return;
    }
    TierRewardInterface* tile = tierRewardInterfaceList[i];
    if (!tile) continue;
    const bool shown = i < tiers && e->tierRewardList[i];
    tile->GetSceneObject().SetActive(shown);
    if (shown) tile->Set(*e->tierRewardList[i]);
  }
  SetNoRewardIndicationActive(false);
}

void SubEvent::HandleTextures(const EventPtr& e) {
  const std::pair<RawImageInterface*, EventManager::Event::TextureType> pictures[] = {
      {bannerImageInterface, EventManager::Event::TextureType::Banner},
      {backgroundImageInterface, EventManager::Event::TextureType::Background}};
  for (const auto& [widget, kind] : pictures) {
    if (!widget) continue;
    // Hidden until a picture arrives, so the previous contest's picture does not stay up
    // meanwhile; an empty texture leaves it hidden. The callback holds a handle and does nothing
    // once the widget is gone.
    widget->GetSceneObject().SetActive(false);
    const Handle<RawImageInterface> shown(widget);
    e->OnTextureFetched(kind, [shown](const EventManager::Event::Texture& texture) {
      if (!shown || !texture) return;
      shown->Set(texture);
      shown->GetSceneObject().SetActive(true);
    });
  }
}

void SubEvent::HandlePhaseGraphics(const EventPtr& e) {
  const Phase phase = e->CurrentPhase();
  // Visits the objects of every phase, so those of a past phase go off. An object listed under two
  // phases ends with the state of the later map entry.
  for (const auto& [graphicPhase, graphic] : phaseGraphicDict)
    for (Platform::Engine::SceneObject* object : graphic.graphicList) SetActive(object, graphicPhase == phase);
}

// Hides every holder, then shows the ordered ones. For {Task, RewardTier}, Task gets sibling index
// 0 and RewardTier 1; a type without a holder is skipped and uses up no index.
void SubEvent::SetVisibleHolders(const std::vector<HolderType>& order) {
  for (const auto& [type, holder] : holderGraphicDict)
    if (holder) holder->GetSceneObject().SetActive(false);
  int sibling = 0;
  for (const HolderType type : order) {
    const auto found = holderGraphicDict.find(type);
    if (found == holderGraphicDict.end() || !found->second) continue;
    found->second->GetSceneObject().SetActive(true);
    found->second->GetSceneObject().SetSiblingIndex(sibling++);
  }
}

void SubEvent::ResetScrollRect() {
  if (scrollRect) scrollRect->SetNormalizedPosition({1.0f, 1.0f});
}

void SubEvent::SetNoRewardIndicationActive(bool active) {
  for (Platform::Engine::SceneObject* object : noUserRewardIndications) SetActive(object, active);
}

}  // namespace TambleEngine::GraphicalInterface::Events
