// The first step of making a behaviour: start from the empty behaviour the
// new-resource page made, or from a copy of one of the project's behaviours.
// Its state tells how far the player went, so that back steps back one step
// at a time; whatever the creation reports, the editor then returns to its
// main editing page. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "shell/pages/ReportCallback.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::Play {
class Resource;
}  // namespace TambleEngine::Play

namespace TambleEngine::Edit {
class Behavior;
}  // namespace TambleEngine::Edit

namespace TambleEngine::GraphicalInterface::Editor {

class EditBehaviourTab;
class SelectExistingBehaviour;

class CreateBehaviourTab : public UIObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::CreateBehaviourTab>();
  static constexpr const char* noBehavioursText = "There were no already existing behaviours to pick from, returning.";
  static constexpr const char* falseReportText =
      ": Shouldn't be able to call reportback with false as argument here, use the 'BackOneStep' method instead.";

  enum class State { BASE = 0, SELECTEXISTING = 1, EDITBEHAVIOR = 2, EDITBEHAVIOREXISTING = 3 };

  void Set(Play::Resource* resource);
  void NewEmptyBehaviour();
  void NewExistingBehaviour();
  void BackOneStep();

  State CurrentState() const { return state; }
  Edit::Behavior* CurrentBehaviour() const { return currentBehaviour; }
  // The behaviour page shows the behaviour of this creation.
  bool Creating() const {
    return currentBehaviour && (state == State::EDITBEHAVIOR || state == State::EDITBEHAVIOREXISTING);
  }

  // --- Authored data (the pages are found when unset) ---
  Platform::Engine::Handle<ButtonInterface> emptyButton;
  Platform::Engine::Handle<ButtonInterface> existingButton;
  Platform::Engine::Handle<ButtonInterface> backButton;
  Platform::Engine::Handle<EditBehaviourTab> behaviourTab;
  Platform::Engine::Handle<SelectExistingBehaviour> selectionPage;

protected:
  void OnInit() override;
  void OnGoTo() override;

private:
  EditBehaviourTab* BehaviourTab();
  SelectExistingBehaviour* SelectionPage();
  void OnPicked(bool success);
  // The creation reported: a copy of a model stays only on SUCCESS, and then
  // in place of the empty behaviour the creation started with.
  void OnCreationReported(ReportCallback::ReportCallbackState reported);
  void DiscardCopy();

  Edit::Behavior* currentBehaviour = nullptr;
  // The empty behaviour the new-resource page made, and a copy of a model.
  Edit::Behavior* startBehaviour = nullptr;
  Edit::Behavior* copiedBehaviour = nullptr;
  std::weak_ptr<ReportCallback> extendedCallback;
  State state = State::BASE;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
