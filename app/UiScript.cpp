/*
 * Runs a JSON list of steps against the live game, at most one step a frame, and reports the
 * game's state as JSON. AfterFrame drives it: it records the page, delivers a held release, waits
 * for the main menu, counts down waitFrames and only then hands the current step to RunStep.
 * RunStep returns true when a step is done and false when it must be tried again next frame or has
 * set failed, which ends the run. What the steps observe collects in pages, notes, layout and
 * errors, and State joins these with what it reads from the live objects.
 */
#include "app/UiScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

#include "app/ScriptSteps.h"
#include "app/TapTarget.h"
#include "foundation/Debug.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/ProjectSelection.h"
#include "front_end/hub/MailboxTab.h"
#include "front_end/browsing/BrowsingServices.h"
#include "front_end/browsing/LeaderboardHolder.h"
#include "front_end/browsing/LevelBrowser.h"
#include "front_end/browsing/ProjectViewerTab.h"
#include "front_end/browsing/StoryModeChapterDisplay.h"
#include "front_end/browsing/StoryModeLevelBrowser.h"
#include "front_end/browsing/StoryModeLevelInterface.h"
#include "front_end/contests/CreateLevelEvent.h"
#include "front_end/contests/EventTab.h"
#include "front_end/hub/MainMenuSection.h"
#include "front_end/hub/MenuSelectionTab.h"
#include "online/UserManager.h"
#include "platform/engine/World.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutAudit.h"
#include "platform/ui/ScriptedInput.h"
#include "progression/Currency/CurrencyManager.h"
#include "progression/Events/Event.h"
#include "progression/StoryMode/Chapter.h"
#include "shell/pages/ReportCallback.h"
#include "shell/pages/UIObject.h"
#include "shell/utility/UtilityTemplates.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ConfirmScreen.h"

namespace {

namespace GI = TambleEngine::GraphicalInterface;

// Frames that pass after a tap, a page change or a met wait before the next step runs.
constexpr int settleFrames = 20;
// Misses a waiting step may have: the test is ++pageWaitFrames > 600, so the 601st miss in a row
// fails the script.
constexpr int pageWaitLimit = 600;
// How near (in canvas units) the story avatar must stand to a node's top to stand on it.
constexpr float avatarOnNodeDistance = 2.0f;

// Whether the story map shows its avatar and, for a node's name, whether the avatar stands on that node.
bool StoryAvatarAt(const std::string& where) {
  for (GI::StoryModeLevelBrowser* browser : Platform::Engine::World::FindComponents<GI::StoryModeLevelBrowser>(true)) {
    GI::StoryModeChapterDisplay* map = browser->chapterDisplayer.Get();
    if (!map || !map->GetSceneObject().ActiveInHierarchy() || !map->Character().IsShown()) continue;
    // Taken before any node name is compared, so this word asks only for a map with its avatar.
    if (where == "shown") return true;
    for (GI::StoryModeLevelInterface* node : map->GetLevelInterfaceList()) {
      if (!node || node->GetSceneObject().Name() != where || !node->CharacterWorldOnTopPos()) continue;
      const auto at = map->Character().Position();
      const auto top = node->CharacterWorldOnTopPos()->Position();
      // The first node with this name and a top position decides. An offset of (1, 1) is about
      // 1.41 units and counts as standing there; (2, 1) is about 2.24 and does not.
      return std::hypot(at.x - top.x, at.y - top.y) <= avatarOnNodeDistance;
    }
  }
  return false;
}

// Declared early because RunStep's notes call them; the bodies follow in the later unnamed
// namespace, which is the same one within this source file.
std::optional<nlohmann::ordered_json> BrowserState();
std::optional<nlohmann::ordered_json> ViewerState();

}  // namespace

// Checks the script's outline before anything runs and writes error only where it returns null.
// What a step says is not checked here: an unknown step is reported when the run reaches it.
std::unique_ptr<UiScript> UiScript::Load(const std::string& path, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = "cannot read " + path;
    return nullptr;
  }
  std::stringstream text;
  text << file.rdbuf();
  // With exceptions turned off, malformed text gives a discarded value that is not an object, so
  // the test below covers bad JSON and a missing "steps" list with one message.
  const nlohmann::ordered_json document = nlohmann::ordered_json::parse(text.str(), nullptr, false);
  if (!document.is_object() || !document.contains("steps") || !document["steps"].is_array()) {
    error = path + " is not {\"steps\": [...]}";
    return nullptr;
  }
  auto script = std::make_unique<UiScript>();
  // PlayStep passes this folder on when it looks for a level input file.
  script->folder = std::filesystem::path(path).parent_path();
  // Optional: without a list the state has just its usual keys, and entries that are not strings
  // are skipped.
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

// Adds a page only when the name changes, so staying on one page adds nothing while A, B, A gives
// three entries. With no current page it leaves lastPage alone, so coming back to the same page
// after a gap is not a new entry.
void UiScript::RecordPage() {
  const GI::UIObject* page = GI::UIObject::CurrentUIObject();
  const std::string name = page ? page->GetSceneObject().Name() : "";
  if (name.empty() || name == lastPage) return;
  // A page that was current only between two frames is the one left last.
  const GI::UIObject* previous = GI::UIObject::PreviousUIObjectAbsolute();
  // With lastPage A, a move to B and on to C within one frame shows C as current and B as
  // previous, so B is added before C. A direct move from A to C has A as previous, which is
  // already recorded.
  if (previous && previous != page && previous->GetSceneObject().Name() != lastPage) {
    pages.push_back(previous->GetSceneObject().Name());
  }
  pages.push_back(name);
  lastPage = name;
}

// Tells dialogs apart by their address and keeps the text each had when first seen, so a dialog
// that stays up for many frames is listed once.
void UiScript::RecordDialogs() {
  for (const GI::ConfirmScreen* screen : Platform::Engine::World::FindComponents<GI::ConfirmScreen>()) {
    // A dialog passed over here is not marked as seen, so it is still picked up on a later frame
    // once it is active and has its text.
    if (!screen->infoText || !screen->GetSceneObject().ActiveInHierarchy()) continue;
    if (std::find(seenDialogs.begin(), seenDialogs.end(), screen) != seenDialogs.end()) continue;
    seenDialogs.push_back(screen);
    dialogTexts.push_back(screen->infoText->Text());
  }
}

// The first matching form wins, so the order of the tests matters: "type", "note" and "tap" each
// have more than one form, and the narrower ones are tested before the general ones.
bool UiScript::RunStep(const nlohmann::ordered_json& step) {
  // Before the input steps and the editor notes, which take the same keys in their other forms.
  if (step.contains("type") && step["type"].is_string() && step.contains("into") && step["into"].is_string()) {
    // Types the text into the shown text field and ends the edit, as the player's keyboard would.
    const std::string name = step["into"].get<std::string>();
    for (auto* field : Platform::Engine::World::FindComponents<Platform::UI::TextField>()) {
      if (field->GetSceneObject().Name() != name || !field->GetSceneObject().ActiveInHierarchy()) continue;
      field->ActivateInputField();
      field->SetText(step["type"].get<std::string>());
      field->DeactivateInputField();
      waitFrames = settleFrames;
      return true;
    }
    // This step does not wait: the field must be shown on the frame the step runs. A "page" or
    // "shown" step before it can do the waiting.
    errors.push_back("no shown text field " + name);
    failed = true;
    return false;
  }
  if (step.contains("note") && (step["note"] == "browser" || step["note"] == "viewer")) {
    // The page as it shows now, for roads that walk on past it.
    const auto noted = step["note"] == "browser" ? BrowserState() : ViewerState();
    // When there is nothing to report the note still goes in with null as its value, so the notes
    // keep one entry for each such step.
    notes.push_back({{step["note"].get<std::string>(), noted.value_or(nlohmann::ordered_json(nullptr))}});
    return true;
  }
  if (step.contains("layout") && step["layout"].is_string()) {
    // The labels of the screen as drawn now that do not read whole.
    if (layout.is_null()) layout = nlohmann::ordered_json::array();
    // Repeated checks add to one list, told apart by "screen". The list is created even when no
    // problem turns up, so an empty list means checked, while a missing key means no check ran.
    for (const auto& problem : Platform::UI::LayoutAudit::Run()) {
      layout.push_back(
          {{"screen", step["layout"]}, {"label", problem.path}, {"text", problem.text}, {"problem", problem.problem}});
    }
    return true;
  }
  if (TambleApp::ScriptSteps::IsInputStep(step)) {
    // A drag is a press, moves and a release on frames of their own: no settling between them.
    try {
      // The step may hand back a release, which AfterFrame runs on the next frame before any
      // further step. A thrown error becomes an entry in errors, so it ends the script and not the
      // program.
      pendingRelease = TambleApp::ScriptSteps::RunInputStep(step);
    } catch (const std::exception& e) {
      errors.push_back(e.what());
      failed = true;
      return false;
    }
    return true;
  }
  // Whole numbers only: 2.5 does not match here and ends as an unknown step.
  if (step.contains("frames") && step["frames"].is_number_integer()) {
    waitFrames = step["frames"].get<int>();
    return true;
  }
  if (step.contains("page") && step["page"].is_string()) {
    // RecordPage has refreshed lastPage earlier in this same AfterFrame, so a page is met on the
    // very frame it is first seen as current.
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
  if (step.contains("note") && step["note"].is_string()) {
    // The editor's state at this point of the script, for what the end no longer shows.
    nlohmann::ordered_json editor;
    // Outside a project the value stays untouched and the note carries "editor": null.
    if (TambleEngine::GraphicalInterface::Editor::EditorManager::EditingProject()) {
      TambleApp::ScriptSteps::AddEditorState(editor);
    }
    notes.push_back(
        {{"note", step["note"]}, {"editor", editor}, {"projects", TambleApp::ScriptSteps::StoredProjects()}});
    return true;
  }
  if (step.contains("shown") && step["shown"].is_string()) {
    // "BUTTON/CHILD": a shown button's child object, such as its attention mark.
    const std::string name = step["shown"].get<std::string>();
    // Split at the first slash, so "Play/Icon/Mark" asks the button Play for its child
    // "Icon/Mark". Without a slash, substr up to npos keeps the whole name.
    const std::size_t slash = name.find('/');
    const std::string buttonName = name.substr(0, slash);
    for (GI::ButtonInterface* button : Platform::Engine::World::FindComponents<GI::ButtonInterface>()) {
      if (button->GetSceneObject().Name() != buttonName || !button->GetSceneObject().ActiveInHierarchy()) continue;
      const Platform::Engine::SceneObject* object = slash == std::string::npos
                                                        ? &button->GetSceneObject()
                                                        : button->GetSceneObject().FindChild(name.substr(slash + 1));
      // A missing or hidden child does not end the search, since another shown button of the same
      // name may have it.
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
  if (step.contains("avatar") && step["avatar"].is_string()) {
    const std::string where = step["avatar"].get<std::string>();
    if (StoryAvatarAt(where)) {
      waitFrames = settleFrames;
      return true;
    }
    if (++pageWaitFrames > pageWaitLimit) {
      errors.push_back("the story avatar never stood at " + where);
      failed = true;
    }
    return false;
  }
  if (step.contains("tap") && step["tap"].is_string()) {
    const std::string path = step["tap"].get<std::string>();
    // "PAGE/NAME": the button NAME inside the object PAGE, where several pages have a button of that name.
    const std::size_t slash = path.rfind('/');
    // Split at the last slash: "Shop/Buy" gives the name "Buy" within "Shop". The part before it
    // is compared as a whole with one object's name.
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string within = slash == std::string::npos ? "" : path.substr(0, slash);
    // A shelf's card answers to its item's name too ("Frog" for "Frog_ShelfContent3").
    const auto named = [&name, &within](const Platform::Engine::SceneObject& object) {
      // Searching backwards from position 0 makes this a starts-with test: "Frog" takes
      // "Frog_ShelfContent3" but neither "BigFrog_ShelfContent1" nor "Frogs_ShelfContent1".
      if (object.Name() != name && object.Name().rfind(name + "_ShelfContent", 0) != 0) return false;
      if (within.empty()) return true;
      // The named page may be an ancestor at any depth, but not the button itself.
      for (const auto* parent = object.Parent(); parent; parent = parent->Parent()) {
        if (parent->Name() == within) return true;
      }
      return false;
    };
    // Pressed and released at its centre through the event system, as a person's pointer would, and only where
    // a person could: shown, interactable and in front of whatever else lies there.
    std::string refusal;
    for (GI::ButtonInterface* button : Platform::Engine::World::FindComponents<GI::ButtonInterface>()) {
      if (!named(button->GetSceneObject()) || !button->GetSceneObject().ActiveInHierarchy()) continue;
      const TambleApp::TapTarget::Tap tap =
          TambleApp::TapTarget::Find(button->GetSceneObject(), button->Interactable());
      if (!tap.at) {
        // A refused button does not end the search, as another of the same name may be tappable.
        // The first reason is kept for the error in case none is.
        if (refusal.empty()) refusal = tap.refusal;
        continue;
      }
      Platform::UI::ScriptedInput::PressMouse(*tap.at);
      // The release waits for the next frame, so the game sees a frame with the pointer down. The
      // point is copied into the function because tap is gone by then. AfterFrame returns right
      // after a release, so the settling frames are counted from the frame after it.
      pendingRelease = [at = *tap.at] { Platform::UI::ScriptedInput::ReleaseMouse(at); };
      waitFrames = settleFrames;
      return true;
    }
    // Tells a name that no shown button has from a button that was found but refused. The refusal
    // starts with its verb, as in "cannot tap Shop/Buy: it is not interactable".
    errors.push_back(refusal.empty() ? "no shown button " + path : "cannot tap " + path + ": it " + refusal);
    failed = true;
    return false;
  }
  if (step.contains("goto") && step["goto"].is_string()) {
    const std::string name = step["goto"].get<std::string>();
    // Unlike a tap, this does not ask whether the object is active: a page need not be shown to be
    // gone to.
    for (GI::UIObject* page : Platform::Engine::World::FindComponents<GI::UIObject>(true)) {
      if (page->GetSceneObject().Name() != name) continue;
      // As the game's own callers do, the page reports back to where the script came from.
      const Platform::Engine::Handle<GI::UIObject> from(GI::UIObject::CurrentUIObject());
      // The callback can run long after this step, so it holds a Handle and asks it again for the
      // page, doing nothing when that page no longer exists.
      page->GoTo(std::make_shared<GI::ReportCallback>([from](GI::ReportCallback::ReportCallbackState) {
                   if (GI::UIObject* back = from.Get()) back->GoTo(false, nullptr);
                 }),
                 nullptr);
      waitFrames = settleFrames;
      return true;
    }
    errors.push_back("no page " + name);
    failed = true;
    return false;
  }
  if (step.contains("play") && step["play"].is_string()) return PlayStep(step);
  // A known key with a value of the wrong type, such as {"page": 3}, also ends here.
  errors.push_back("unknown step " + step.dump());
  failed = true;
  return false;
}

// Called once a frame for the same step, with playing carrying the run from call to call. Each way
// of ending resets it, so the next "play" step loads its own file.
bool UiScript::PlayStep(const nlohmann::ordered_json& step) {
  const std::string file = step["play"].get<std::string>();
  const auto fail = [this, &file](const std::string& why) {
    playing.reset();
    errors.push_back("play " + file + ": " + why);
    failed = true;
    return false;
  };
  // Only the first call of a step loads the input. A file that cannot be found or read, if that
  // throws, fails the script with the exception's text.
  if (!playing) {
    try {
      playing = std::make_unique<GI::OnScreenPlayInput>(TambleEngine::Play::Simulation::InputScript::Load(
          GI::OnScreenPlayInput::FindInputFile(file, folder).string()));
    } catch (const std::exception& e) {
      return fail(e.what());
    }
  }
  switch (playing->Step(step.value("seconds", 60.0))) {
    case GI::OnScreenPlayInput::Progress::Won:
      playing.reset();
      waitFrames = settleFrames;
      return true;
    case GI::OnScreenPlayInput::Progress::Lost:
      // Lost covers both a defeat and time running out, and Defeated tells them apart. With
      // "seconds": 5 and "stay": true, five seconds without a victory complete the step, while a
      // defeat still fails it.
      if (step.value("stay", false) && !playing->Defeated()) {
        playing.reset();
        waitFrames = settleFrames;
        return true;
      }
      return fail(playing->FailureText());
    case GI::OnScreenPlayInput::Progress::Waiting:
      if (++pageWaitFrames > pageWaitLimit) return fail(playing->FailureText());
      return false;
    // Playing clears the count, so the limit applies to each unbroken stretch of waiting and not
    // to the whole level.
    case GI::OnScreenPlayInput::Progress::Playing: pageWaitFrames = 0; return false;
  }
  return false;
}

// Each early return ends the work for this frame, so a step never shares a frame with a release or
// a settling frame.
void UiScript::AfterFrame() {
  // Comes before every return, so pages are recorded before the menu is ready, while a step waits
  // and after the script has ended.
  RecordPage();
  if (std::find(extraState.begin(), extraState.end(), "dialogTexts") != extraState.end()) RecordDialogs();
  if (pendingRelease) {
    // The member is emptied before the function runs, so a release happens once and Finished no
    // longer sees one pending.
    std::exchange(pendingRelease, {})();
    return;
  }
  // Until the main menu exists and is initialised, nothing but the recording goes on. The block
  // then runs once, and the menu gets its settling frames before the first step.
  if (!started) {
    const auto* section = GI::Utility::GetObjectInScene<GI::MainMenu::MainMenuSection>();
    if (!section || !section->IsInit()) return;
    started = true;
    TambleApp::ScriptSteps::SeedEffects();
    waitFrames = settleFrames;
  }
  // The frame that brings the count to zero still returns. A count of 3 set on frame 10 is used up
  // by frames 11, 12 and 13, and the next step runs on frame 14.
  if (waitFrames > 0) {
    --waitFrames;
    return;
  }
  // Also keeps the index below in range: no release or wait is left at this point, so Finished is
  // true as soon as next reaches the number of steps.
  if (Finished()) return;
  if (RunStep(steps[next])) {
    ++next;
    // Gives the next waiting step its full limit.
    pageWaitFrames = 0;
  }
}

namespace {

// The shown browser's order, its card names in order and, when it shows
// one, its message (no levels, a search without result); none while
// another page is current.
std::optional<nlohmann::ordered_json> BrowserState() {
  // The cast gives null both for no current page and for a page of another kind, so one test
  // covers both.
  auto* browser = dynamic_cast<GI::LevelBrowser*>(GI::UIObject::CurrentUIObject());
  if (!browser || !browser->selectionShelf) return std::nullopt;
  nlohmann::ordered_json levels = nlohmann::ordered_json::array();
  for (const auto& item : browser->selectionShelf->GetBaseContents()) {
    // The shelf holds chunks and the cards lie inside them, so names are gathered chunk by chunk
    // in shelf order. Entries of other kinds are skipped.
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
  nlohmann::ordered_json state = {{"order", TambleEngine::Network::GetLevelManager::Name(browser->search.OrderBy)},
                                  {"levels", levels}};
  if (browser->noLevelsIndication && browser->noLevelsIndication->GetSceneObject().ActiveInHierarchy())
    state["message"] = browser->noLevelsIndication->Text();
  return state;
}

// The viewed level's name, likes and whether the player likes it, while the viewer shows it.
std::optional<nlohmann::ordered_json> ViewerState() {
  const auto& viewed = GI::ProjectViewerTab::MetaData();
  if (!viewed) return std::nullopt;
  return nlohmann::ordered_json{{"name", viewed->name},
                                {"likes", viewed->Likes()},
                                {"liked", GI::BrowsingServices::Current().IsLikingProject(viewed->uuid)}};
}

// The shown browser, the viewed level, and the rows of a shown
// leaderboard; each only while it is on screen.
void AddBrowsingState(nlohmann::ordered_json& state) {
  // Here a missing browser or viewer leaves its key out, where a note would write null.
  if (auto browser = BrowserState()) state["browser"] = *browser;
  if (auto viewer = ViewerState()) state["viewer"] = *viewer;
  for (auto* board : Platform::Engine::World::FindComponents<GI::Highscore::LeaderboardHolder>()) {
    if (!board->GetSceneObject().ActiveInHierarchy()) continue;
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& row : board->FetchedHighscores()) {
      rows.push_back({{"place", row.placement}, {"name", row.username}, {"score", row.score}});
    }
    // An active leaderboard without rows gives an empty list. If several are active, the last one
    // found is the one reported.
    state["leaderboard"] = rows;
  }
}

}  // namespace

// Called without an indent, dump writes no line breaks and escapes those inside strings, so the
// state stays on one line.
std::string UiScript::StateLine() const { return State().dump(); }

// The keys keep the order in which they are set. "pages", "dialogs", "tab" and "previousTab" are
// set on every call; most others appear only when there is something behind them, so a reader must
// allow for missing keys.
nlohmann::ordered_json UiScript::State() const {
  using Tab = GI::MainMenu::MenuSelectionTab;
  nlohmann::ordered_json state;
  state["pages"] = pages;
  nlohmann::ordered_json dialogs = nlohmann::ordered_json::array();
  nlohmann::ordered_json texts = nlohmann::ordered_json::array();
  for (const GI::ConfirmScreen* screen : Platform::Engine::World::FindComponents<GI::ConfirmScreen>()) {
    if (!screen->GetSceneObject().ActiveInHierarchy()) continue;
    dialogs.push_back(screen->GetSceneObject().Name());
    // A dialog without a text label is still named in "dialogs", so the two lists can differ in
    // length.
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
    // Taken from the label the player reads, so the value is text and not a number.
    if (entries && entries->GetSceneObject().ActiveInHierarchy()) state["contest"]["entries"] = entries->Text();
  }
  // A key that matches no branch adds nothing and raises no error.
  for (const std::string& key : extraState) {
    if (key == "mailbox") {
      // The mailbox as the game last had it from the cloud.
      nlohmann::ordered_json mailbox = nlohmann::ordered_json::array();
      // Without a message list the result is an empty mailbox, not a missing key.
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
    } else if (key == "editor" && TambleEngine::GraphicalInterface::Editor::EditorManager::EditingProject()) {
      nlohmann::ordered_json editor;
      TambleApp::ScriptSteps::AddEditorState(editor);
      state["editor"] = editor;
    } else if (key == "projects") {
      state["projects"] = TambleApp::ScriptSteps::StoredProjects();
    } else if (key == "cards") {
      // The Create tab's project cards while the list is shown.
      if (const auto* list = dynamic_cast<const GI::Editor::ProjectSelection*>(GI::UIObject::CurrentUIObject())) {
        // Indexed by the number of the card's slotType, so the names must stay in the order of its
        // values, and a new slot type needs its name here.
        static const char* slots[] = {"Normal", "EmptySlot", "EmptyButLockedSlot", "PromptBuySlot",
                                      "PromptBuyButLockedSlot"};
        nlohmann::ordered_json cards = nlohmann::ordered_json::array();
        for (const auto& card : list->Cards()) {
          // A card without metadata keeps its place in the list with null as its name.
          cards.push_back({{"slot", slots[static_cast<int>(card.slotType)]},
                           {"name", card.metaData ? nlohmann::ordered_json(card.metaData->name) : nullptr}});
        }
        state["cards"] = cards;
      }
    } else if (key == "dialogTexts") {
      // Replaces the texts of the dialogs shown right now, set further up, with those
      // RecordDialogs collected, so a dialog that has since closed is still listed.
      state["dialogTexts"] = dialogTexts;
    }
  }
  if (const auto* user = TambleEngine::Network::UserManager::User.get()) {
    state["equipped"] = user->EquippedItems();
  }
  AddBrowsingState(state);
  // The story's state once its page was shown: the chapter on the map and the beaten story levels.
  if (std::find(pages.begin(), pages.end(), "StoryModeLevelBrowser") != pages.end()) {
    nlohmann::ordered_json beaten = nlohmann::ordered_json::array();
    // Gives one flat list of ids, chapter by chapter and in level order within each. Levels
    // without metadata are left out.
    for (int i = 0; i < TambleEngine::StoryModeManager::GetChapterCount(); ++i)
      for (const auto& level : TambleEngine::StoryModeManager::GetChapterByIndex(i)->levels)
        if (level.metaData && level.IsBeaten()) beaten.push_back(level.metaData->uuid);
    state["story"] = {{"chapter", GI::StoryModeLevelBrowser::CurrentChapterIndex()}, {"beaten", beaten}};
  }
  // notes starts as an empty array and layout as null, hence the two different tests. An empty
  // layout list is printed, an empty notes list is not.
  if (!notes.empty()) state["notes"] = notes;
  if (!layout.is_null()) state["layout"] = layout;
  if (!errors.empty()) state["errors"] = errors;
  return state;
}
