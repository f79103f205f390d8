// The editor manager's publish road: from the finish screen's publish
// button through the contest prompt to the publish page, the publish of the
// open project and what the page's report leads to.
#include <stdexcept>
#include <string>
#include <utility>

#include "editing/Project.h"
#include "editing/ProjectMetaData.h"
#include "editor/workspace/CreateManager.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/EditorPlayTest.h"
#include "editor/workspace/EditorPublishServices.h"
#include "editor/workspace/PublishProjectTab.h"
#include "foundation/Debug.h"
#include "play_screen/AudioManager.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/pages/UIObject.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/InputProjectNameScreen.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using Loading = LoadingScreenManager;
using KeywordFlag = ProjectMetaData::KeywordFlag;

// Without an audio manager this reads false, and SetMusicPaused does nothing either, so saving and
// restoring the state stays harmless without sound.
bool MusicPaused() {
  const AudioManager* audio = AudioManager::Instance();
  return audio && audio->GetMusicPaused();
}

void SetMusicPaused(bool paused) {
  if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicPaused(paused, false);
}

// Runs one frame after HandOffToPublishPage, with the loading screen still up and the music
// paused. From here the page's report is what restores the music. If there is no page no report
// will come, so that branch has to end the loading screen and restore the music itself.
void GoToPublishPage(bool musicWasPaused) {
  PublishProjectTab* page = PublishProjectTab::Instance();
  if (!page) {
    Debug::LogError(std::string(EditorManager::className) + ": No publish page in the editor scene.");
    Loading::EndLoading(Loading::EndLoadingType::ONLYOVERRIDEABLE, std::string(EditorManager::toPublishKey));
    SetMusicPaused(musicWasPaused);
    return;
  }
  // The flag is captured by value because the report arrives long after this function has
  // returned. The music is restored before the state is acted on, so it happens for success and
  // for any other state alike.
  auto report = std::make_shared<ReportCallback>([musicWasPaused](ReportCallback::ReportCallbackState state) {
    SetMusicPaused(musicWasPaused);
    EditorManager::PublishTabReportBack(state);
  });
  page->GoTo(std::move(report), nullptr);
  // The page is asked for first and the loading screen ends some frames later, so the change of
  // page stays covered. The key has to be the one given to BeginLoading in HandOffToPublishPage.
  Utility::Coroutine::Invoke(
      [] { Loading::EndLoading(Loading::EndLoadingType::ONLYOVERRIDEABLE, std::string(EditorManager::toPublishKey)); },
      EditorManager::publishPageEndDelayFrames);
}

// The order matters: the loading screen covers everything that follows, the music state is read
// and then paused, the test run is quit, and the page change comes last.
void HandOffToPublishPage() {
  Loading::BeginLoading(EditorManager::preparingPublishText, Loading::LoadingType::FULLSCREEN, false, 0, true, {}, {},
                        std::string(EditorManager::toPublishKey));
  // Has to be read before the next line pauses the music. Read afterwards it would be true
  // whenever there is an audio manager, and the music would stay paused after publishing.
  const bool musicWasPaused = MusicPaused();
  SetMusicPaused(true);
  // The play page reports SUCCESS: the editor is back in EDIT mode.
  EditorPlayTest::Current().QuitGameInstant(false);
  // The wait of one frame lets the quit and its SUCCESS report settle before another page is asked
  // for.
  Utility::Coroutine::Invoke([musicWasPaused] { GoToPublishPage(musicWasPaused); }, 1);
}

}  // namespace

// A project without metadata, or one marked as the intro tutorial, goes straight to the publish
// page. Any other gets the contest prompt first, and the hand-off then happens only inside the
// prompt's answer, so a prompt that never answers leaves the player where they are.
void EditorManager::ToPublishTab(const FinishLevelManager::FinishData& finishData) {
  if (!finishData.canBePublished) {
    Debug::LogError(std::string(className) + ": Not allowed to publish");
    return;
  }
  MetaDataPtr metaData = EditingProjectMetaData();
  if (!metaData || metaData->ContainsKeyword(KeywordFlag::IntroEditorTutorial)) {
    HandOffToPublishPage();
    return;
  }
  // The project's present contest is preselected. The answer may come before this call returns, as
  // it does with the local services, so nothing that has to precede the hand-off may be placed
  // after it.
  EditorPublishServices::Current().PromptSelectEvent(selectEventTerm, EditorPublishServices::EventType::LEVEL_CREATION,
                                                     EditorPublishServices::EventPhase::Submission, metaData->eventID,
                                                     [metaData](int eventID) {
                                                       // Stored before the hand-off, so that the publish
                                                       // page already finds the chosen contest in the
                                                       // metadata.
                                                       metaData->eventID = eventID;
                                                       HandOffToPublishPage();
                                                     });
}

// Checks the project, builds the publish as one closure, then runs it at once for a fake publish
// or behind the two name questions for a real one. A broken link between project and metadata is
// reported through `failure` before this returns; otherwise the outcome arrives later through the
// callbacks, either of which may be empty.
void EditorManager::TryPublishCurrentProject(Action success, FailureAction failure, CreateManager::PublishType type,
                                             bool endLoadingScreen) {
  EditorManager* manager = Instance();
  const ProjectPtr project = manager ? manager->editingProject : nullptr;
  const MetaDataPtr metaData = manager ? manager->editingProjectMetadata : nullptr;
  // Both have to be the same pair: the name check below works on `metaData`, while PublishProject
  // is handed only the project. A missing manager leaves both null and ends here as well.
  if (!project || !metaData || project->GetProjectMetaData(false) != metaData) {
    Debug::LogError(std::string(className) +
                    ": Tried publishing but the project and its project meta data wasn't linked properly.");
    if (failure) failure(std::runtime_error(brokenPublishText));
    return;
  }
  // Everything is captured by value, because behind the name dialogs this runs after the function
  // has returned. The copied project pointer also keeps hold of the project meanwhile.
  Action publish = [project, type, success, failure, endLoadingScreen] {
    Action finished = success;
    FailureAction failed = failure;
    // When the caller wants the loading screen ended, both outcomes are wrapped, so neither can
    // leave it standing. The caller's callback runs first and the screen ends after it, which
    // keeps whatever the callback changes covered. Otherwise the callbacks pass through unchanged
    // and ending the screen is up to the caller.
    if (endLoadingScreen) {
      finished = [success] {
        if (success) success();
        Loading::EndLoading(Loading::EndLoadingType::ALLOWOVERRIDE);
      };
      failed = [failure](const std::exception& error) {
        if (failure) failure(error);
        Loading::EndLoading(Loading::EndLoadingType::ALLOWOVERRIDE);
      };
    }
    // The publish is not called here but handed over as the loading screen's own callback, so the
    // loading screen decides when it starts.
    Loading::BeginLoading(
        publishingText, Loading::LoadingType::PUBLISHPROJECTSCREEN, true, 0, false,
        [project, type, finished, failed] { CreateManager::PublishProject(project, type, finished, failed); });
  };
  if (type == CreateManager::PublishType::Fake) {
    publish();
  } else {
    // A level is signed with its creator's own name: the first publish asks for one. Cancelling keeps the
    // publish page open, as cancelling the project's name does.
    ChangeProjectNameIfNeeded(metaData,
                              [publish = std::move(publish)] {
                                // An answer of false ends the attempt with neither `success` nor
                                // `failure` called. Code that waits for one of them must not count
                                // on hearing of a cancel.
                                EditorPublishServices::Current().AskCreatorName([publish](bool named) {
                                  if (named) publish();
                                });
                              },
                              {});
  }
}

// Calls `finished` at once when the name is already valid, otherwise after the dialog has given
// one. Without metadata or without a dialog neither callback runs.
void EditorManager::ChangeProjectNameIfNeeded(const MetaDataPtr& metaData, Action finished, FailureAction failure) {
  if (!metaData) return;
  if (HasValidProjectName(*metaData)) {
    if (finished) finished();
    return;
  }
  InputProjectNameScreen* dialog = InputProjectNameScreen::CreateProjectNameInputScreen();
  if (!dialog) return;
  // The dialog's answer has three cases: no value is a cancel and calls nothing, an empty string
  // calls `failure`, and any other string renames the project and goes on.
  dialog->Set(
      ProjectNameMetaData{metaData->name, metaData->referenceName}, CreateManager::renameText,
      CreateManager::minNameLength, CreateManager::maxNameLength,
      [finished, failure](const std::optional<std::string>& name) {
        // A cancel ends the attempt: the player stays on the publish page.
        if (!name) return;
        if (name->empty()) {
          if (failure) failure(std::runtime_error(invalidNameText));
          return;
        }
        // The rename comes before `finished`, since that goes on towards the publish, which would
        // otherwise start under the old name.
        SetCurrentProjectName(*name);
        if (finished) finished();
      },
      InputScreen::ContentType::Standard, InputScreen::KeyboardType::ASCIICapable);
}

// Only SUCCESS leaves the project. Every other state keeps it open and returns to the current
// editor's entry page, or does nothing if there is no editor or no entry.
void EditorManager::PublishTabReportBack(ReportCallback::ReportCallbackState state) {
  if (state == ReportCallback::ReportCallbackState::SUCCESS) {
    LeaveProject();
    return;
  }
  EditorTypeObject* editor = CurrentEditor();
  if (UIObject* entry = editor ? editor->EntryUIObject() : nullptr) entry->GoTo(false, nullptr, nullptr);
}

}  // namespace TambleEngine::GraphicalInterface::Editor
