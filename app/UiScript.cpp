#include "app/UiScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "foundation/Debug.h"
#include "front_end/hub/MailboxTab.h"
#include "front_end/browsing/BrowsingServices.h"
#include "front_end/browsing/LeaderboardHolder.h"
#include "front_end/browsing/LevelBrowser.h"
#include "front_end/browsing/ProjectViewerTab.h"
#include "front_end/browsing/StoryModeLevelBrowser.h"
#include "front_end/contests/CreateLevelEvent.h"
#include "front_end/contests/EventTab.h"
#include "front_end/hub/MainMenuSection.h"
#include "front_end/hub/MenuSelectionTab.h"
#include "level/GameSession.h"
#include "level/Project.h"
#include "online/UserManager.h"
#include "platform/engine/World.h"
#include "play_screen/PlayManager.h"
#include "progression/Currency/CurrencyManager.h"
#include "progression/Events/Event.h"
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
  script->folder = std::filesystem::path(path).parent_path();
  if (document.contains("state") && document["state"].is_array()) {
    for (const auto& key : document["state"])
      if (key.is_string()) script->extraState.push_back(key.get<std::string>());
  }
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
  if (step.contains("shown") && step["shown"].is_string()) {
    // "BUTTON/CHILD": a shown button's child object, such as its attention mark.
    const std::string name = step["shown"].get<std::string>();
    const std::size_t slash = name.find('/');
    const std::string buttonName = name.substr(0, slash);
    for (GI::ButtonInterface* button : Platform::Engine::World::FindComponents<GI::ButtonInterface>()) {
      if (button->GetSceneObject().Name() != buttonName || !button->GetSceneObject().ActiveInHierarchy()) continue;
      const Platform::Engine::SceneObject* object = slash == std::string::npos
                                                        ? &button->GetSceneObject()
                                                        : button->GetSceneObject().FindChild(name.substr(slash + 1));
      if (!object || !object->ActiveInHierarchy()) continue;
      waitFrames = settleFrames;
      return true;
    }
    if (++pageWaitFrames > pageWaitLimit) {
      errors.push_back(name + " never shown");
      failed = true;
    }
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
  if (step.contains("play") && step["play"].is_string()) return PlayStep(step);
  errors.push_back("unknown step " + step.dump());
  failed = true;
  return false;
}

bool UiScript::PlayStep(const nlohmann::json& step) {
  using GI::PlayManager;
  const std::string file = step["play"].get<std::string>();
  const auto fail = [this, &file](const std::string& why) {
    playing.reset();
    playStarted = false;
    errors.push_back("play " + file + ": " + why);
    failed = true;
    return false;
  };
  if (!playing) {
    try {
      playing = std::make_unique<GI::OnScreenPlayInput>(TambleEngine::Play::Simulation::InputScript::Load(
          GI::OnScreenPlayInput::FindInputFile(file, folder).string()));
    } catch (const std::exception& e) {
      return fail(e.what());
    }
  }
  const PlayManager* page = GI::Utility::GetObjectInScene<PlayManager>();
  const TambleEngine::Play::Project* project = PlayManager::CurrentProject();
  const TambleEngine::Play::Player::GameSession* session = project ? project->GetGameSession() : nullptr;
  if (playStarted && session && session->IsVictoryGameOver()) {
    playing.reset();
    playStarted = false;
    waitFrames = settleFrames;
    return true;
  }
  if (!page || !session || !PlayManager::IsGameRunning()) {
    GI::OnScreenPlayInput::GoOnFromLevelScreen();
    if (++pageWaitFrames > pageWaitLimit) return fail(playStarted ? "the level stopped" : "no level started");
    return false;
  }
  pageWaitFrames = 0;
  if (session->GetTime() > step.value("seconds", 60.0)) {
    return fail(session->GetGameOverCount() > 0 ? "not won (defeated)" : "not won");
  }
  playStarted = true;
  playing->Apply(*page, *session);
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

namespace {

// The shown browser's order and card names, the viewed level, and the rows
// of a shown leaderboard; each only while it is on screen.
void AddBrowsingState(nlohmann::ordered_json& state) {
  auto* browser = dynamic_cast<GI::LevelBrowser*>(GI::UIObject::CurrentUIObject());
  if (browser && browser->selectionShelf) {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const auto& item : browser->selectionShelf->GetBaseContents()) {
      auto chunk = std::dynamic_pointer_cast<GI::Shelf::ChunkContent>(item);
      if (!chunk) continue;
      for (const auto& card : chunk->contentList) {
        if (auto level = std::dynamic_pointer_cast<GI::Shelf::LevelMetaDataContent>(card)) {
          levels.push_back(level->metaData->GetName());
        } else if (auto daily = std::dynamic_pointer_cast<GI::Shelf::DailyLevelMetaDataContent>(card)) {
          levels.push_back(daily->GetDailyLevel()->MetaData()->GetName());
        }
      }
    }
    state["browser"] = {{"order", TambleEngine::Network::GetLevelManager::Name(browser->search.OrderBy)},
                        {"levels", levels}};
  }
  if (const auto& viewed = GI::ProjectViewerTab::MetaData()) {
    state["viewer"] = {{"name", viewed->name},
                       {"likes", viewed->Likes()},
                       {"liked", GI::BrowsingServices::Current().IsLikingProject(viewed->uuid)}};
  }
  for (auto* board : Platform::Engine::World::FindComponents<GI::Highscore::LeaderboardHolder>()) {
    if (!board->GetSceneObject().ActiveInHierarchy()) continue;
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& row : board->FetchedHighscores()) {
      rows.push_back({{"place", row.placement}, {"name", row.username}, {"score", row.score}});
    }
    state["leaderboard"] = rows;
  }
}

}  // namespace

std::string UiScript::StateLine() const {
  using Tab = GI::MainMenu::MenuSelectionTab;
  nlohmann::ordered_json state;
  state["pages"] = pages;
  nlohmann::ordered_json dialogs = nlohmann::ordered_json::array();
  nlohmann::ordered_json texts = nlohmann::ordered_json::array();
  for (const GI::ConfirmScreen* screen : Platform::Engine::World::FindComponents<GI::ConfirmScreen>()) {
    if (!screen->GetSceneObject().ActiveInHierarchy()) continue;
    dialogs.push_back(screen->GetSceneObject().Name());
    if (const auto* text = screen->infoText.Get()) texts.push_back(text->Text());
  }
  state["dialogs"] = dialogs;
  if (!texts.empty()) state["dialogTexts"] = texts;
  state["tab"] = Tab::TabName(Tab::CurrentTabType());
  state["previousTab"] = Tab::TabName(Tab::PreviousTabType());
  if (GI::CurrencyManager::Exists()) {
    using Currency = GI::CurrencyManager::CurrencyType;
    nlohmann::ordered_json currencies;
    for (const Currency type : {Currency::GOLD, Currency::GEM})
      currencies[GI::CurrencyManager::TypeName(type)] = GI::CurrencyManager::GetAmount(type);
    state["currencies"] = currencies;
  }
  if (const auto contest = GI::Events::EventManager::CurrentEvent()) {
    state["contest"] = {{"id", contest->id},
                        {"phase", GI::Events::EventManager::Event::PhaseName(contest->CurrentPhase())}};
    // The player's entry count, while the level-creation page shows it.
    const auto* page = dynamic_cast<GI::Events::CreateLevelEvent*>(GI::Events::EventTab::currentTab());
    const Platform::UI::Label* entries =
        page && page->ownSubmissionDisplay ? page->ownSubmissionDisplay->infoText : nullptr;
    if (entries && entries->GetSceneObject().ActiveInHierarchy()) state["contest"]["entries"] = entries->Text();
  }
  for (const std::string& key : extraState) {
    if (key == "mailbox") {
      // The mailbox as the game last had it from the cloud.
      nlohmann::ordered_json mailbox = nlohmann::ordered_json::array();
      if (GI::MainMenu::MailboxTab::currentMessageList) {
        for (const auto& message : *GI::MainMenu::MailboxTab::currentMessageList) {
          if (!message) continue;
          mailbox.push_back({{"id", message->id},
                             {"title", message->title},
                             {"read", message->read},
                             {"redeemed", message->redeemed}});
        }
      }
      state["mailbox"] = mailbox;
    }
  }
  if (const auto* user = TambleEngine::Network::UserManager::User.get()) {
    state["equipped"] = user->EquippedItems();
  }
  AddBrowsingState(state);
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
