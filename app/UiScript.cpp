#include "app/UiScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "foundation/Debug.h"
#include "front_end/browsing/StoryModeLevelBrowser.h"
#include "front_end/hub/MainMenuSection.h"
#include "front_end/hub/MenuSelectionTab.h"
#include "online/UserManager.h"
#include "progression/Currency/CurrencyManager.h"
#include "platform/engine/World.h"
#include "progression/StoryMode/Chapter.h"
#include "shell/pages/UIObject.h"
#include "shell/utility/UtilityTemplates.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ConfirmScreen.h"

namespace {

namespace GI = TambleEngine::GraphicalInterface;

constexpr int settleFrames = 20;
constexpr int pageWaitLimit = 600;

}  // namespace

std::unique_ptr<UiScript> UiScript::Load(const std::string& path, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = "cannot read " + path;
    return nullptr;
  }
  std::stringstream text;
  text << file.rdbuf();
  const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
  if (!document.is_object() || !document.contains("steps") || !document["steps"].is_array()) {
    error = path + " is not {\"steps\": [...]}";
    return nullptr;
  }
  auto script = std::make_unique<UiScript>();
  for (const auto& step : document["steps"]) {
    if (!step.is_object()) {
      error = path + ": a step is not an object";
      return nullptr;
    }
    script->steps.push_back(step);
  }
  return script;
}

void UiScript::RecordPage() {
  const GI::UIObject* page = GI::UIObject::CurrentUIObject();
  const std::string name = page ? page->GetSceneObject().Name() : "";
  if (name.empty() || name == lastPage) return;
  // A page that was current only between two frames is the one left last.
  const GI::UIObject* previous = GI::UIObject::PreviousUIObjectAbsolute();
  if (previous && previous != page && previous->GetSceneObject().Name() != lastPage) {
    pages.push_back(previous->GetSceneObject().Name());
  }
  pages.push_back(name);
  lastPage = name;
}

bool UiScript::RunStep(const nlohmann::json& step) {
  if (step.contains("frames") && step["frames"].is_number_integer()) {
    waitFrames = step["frames"].get<int>();
    return true;
  }
  if (step.contains("page") && step["page"].is_string()) {
    if (lastPage == step["page"].get<std::string>()) {
      waitFrames = settleFrames;
      return true;
    }
    if (++pageWaitFrames > pageWaitLimit) {
      errors.push_back("page " + step["page"].get<std::string>() + " never came");
      failed = true;
    }
    return false;
  }
  if (step.contains("goto") && step["goto"].is_string()) {
    const std::string name = step["goto"].get<std::string>();
    for (GI::UIObject* page : Platform::Engine::World::FindComponents<GI::UIObject>(true)) {
      if (page->GetSceneObject().Name() != name) continue;
      page->GoTo();
      waitFrames = settleFrames;
      return true;
    }
    errors.push_back("no page " + name);
    failed = true;
    return false;
  }
  if (step.contains("tap") && step["tap"].is_string()) {
    const std::string name = step["tap"].get<std::string>();
    // A shelf's card answers to its item's name too ("Frog" for "Frog_ShelfContent3").
    const auto named = [&name](const std::string& objectName) {
      return objectName == name || objectName.rfind(name + "_ShelfContent", 0) == 0;
    };
    for (GI::ButtonInterface* button : Platform::Engine::World::FindComponents<GI::ButtonInterface>()) {
      if (!named(button->GetSceneObject().Name()) || !button->GetSceneObject().ActiveInHierarchy()) continue;
      button->OnPointerUpEvent(false);
      waitFrames = settleFrames;
      return true;
    }
    errors.push_back("no shown button " + name);
    failed = true;
    return false;
  }
  errors.push_back("unknown step " + step.dump());
  failed = true;
  return false;
}

void UiScript::AfterFrame() {
  RecordPage();
  if (!started) {
    const auto* section = GI::Utility::GetObjectInScene<GI::MainMenu::MainMenuSection>();
    if (!section || !section->IsInit()) return;
    started = true;
    waitFrames = settleFrames;
  }
  if (waitFrames > 0) {
    --waitFrames;
    return;
  }
  if (Finished()) return;
  if (RunStep(steps[next])) {
    ++next;
    pageWaitFrames = 0;
  }
}

std::string UiScript::StateLine() const {
  using Tab = GI::MainMenu::MenuSelectionTab;
  nlohmann::ordered_json state;
  state["pages"] = pages;
  nlohmann::ordered_json dialogs = nlohmann::ordered_json::array();
  for (const GI::ConfirmScreen* screen : Platform::Engine::World::FindComponents<GI::ConfirmScreen>()) {
    if (screen->GetSceneObject().ActiveInHierarchy()) dialogs.push_back(screen->GetSceneObject().Name());
  }
  state["dialogs"] = dialogs;
  state["tab"] = Tab::TabName(Tab::CurrentTabType());
  state["previousTab"] = Tab::TabName(Tab::PreviousTabType());
  if (const auto* user = TambleEngine::Network::UserManager::User.get()) {
    state["equipped"] = user->EquippedItems();
    using Currency = GI::CurrencyManager::CurrencyType;
    state["currencies"] = {{"GOLD", GI::CurrencyManager::GetAmount(Currency::GOLD)},
                           {"GEM", GI::CurrencyManager::GetAmount(Currency::GEM)}};
  }
  // The story's state once its page was shown: the chapter on the map and the beaten story levels.
  if (std::find(pages.begin(), pages.end(), "StoryModeLevelBrowser") != pages.end()) {
    nlohmann::ordered_json beaten = nlohmann::ordered_json::array();
    for (int i = 0; i < TambleEngine::StoryModeManager::GetChapterCount(); ++i)
      for (const auto& level : TambleEngine::StoryModeManager::GetChapterByIndex(i)->levels)
        if (level.metaData && level.IsBeaten()) beaten.push_back(level.metaData->uuid);
    state["story"] = {{"chapter", GI::StoryModeLevelBrowser::CurrentChapterIndex()}, {"beaten", beaten}};
  }
  if (!errors.empty()) state["errors"] = errors;
  return state.dump();
}
