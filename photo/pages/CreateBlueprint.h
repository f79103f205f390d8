// The new-blueprint wizard: walks a fresh, empty blueprint through its step
// pages (where the photo comes from, taking or importing it, cropping it,
// sampling its colours), gives it a photo resource on the way, and on
// success returns to the editing page, which places one instance of it.
// A failed or cancelled run removes what the wizard made from the project.
// Every step runs through the wizard's own enter hook, which dispatches on
// the state.
#pragma once

#include <memory>
#include <string>

#include "photo/pages/CreateBlueprintSteps.h"
#include "platform/render/Texture2D.h"
#include "shell/pages/UIObject.h"

namespace TambleEngine::Edit {
class Blueprint;
class Tamble;
}  // namespace TambleEngine::Edit

namespace TambleEngine::Play {
class Resource;
}

namespace TambleEngine::GraphicalInterface {
class ProgressBase;
}

namespace TambleEngine::GraphicalInterface::Editor {

class CreateBlueprint : public UIObject, public CreateBlueprintSteps {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.CreateBlueprint";
  static constexpr const char* shortClassName = "CreateBlueprint";
  static constexpr const char* funnelTutorialId = "Editor_Onboarding";
  // Alpha below this anywhere makes the photo a PNG.
  static constexpr float alphaThreshold = 0.99f;

  enum class State { START = 0, PHOTO = 1, CROP = 2, COLORSAMPLING = 3, DONE = 4 };

  State CurrentState() const { return state; }
  // Moves the stepper with the state.
  void CurrentState(State value);

  // Takes the blueprint to complete (an edit-time blueprint; anything else
  // throws) and starts at START.
  void Set(Play::Resource* resource);
  void BackOneStep() override;
  using UIObject::ReportBack;
  void ReportBack(ReportCallback::ReportCallbackState reportState) override;

  static bool HasAlpha(const std::shared_ptr<Platform::Render::Texture2D>& texture);

  Edit::Blueprint* CurrentBlueprint() const { return currentBlueprint; }
  Edit::Tamble* CurrentTamble() const { return currentTamble; }

protected:
  void OnEnter() override;
  void OnClear() override;

private:
  using StepState = ReportCallback::ReportCallbackState;

  ProgressBase& Progress();
  template <class T>
  T& StepPage();
  void Advance();
  void Reenter();
  // Runs `next` on SUCCESS, else ends the wizard with FAILED.
  std::shared_ptr<ReportCallback> Continuation(void (CreateBlueprint::*next)());
  void EnterStep(UIObject& page, void (CreateBlueprint::*next)());
  void PhotoStep();
  void CropFinished();
  void ColorSamplingFinished();
  static void Funnel(const std::string& eventName, int stepIndex);

  Edit::Blueprint* currentBlueprint = nullptr;
  Edit::Tamble* currentTamble = nullptr;
  State state = State::START;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
