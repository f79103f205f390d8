/*
 * Drives a new blueprint through photo, crop and colour sampling as a small state machine. OnEnter
 * picks the page for the current state and enters it with a continuation; on success that runs the
 * step's finishing method, which ends in Advance, and Advance changes the state and enters the
 * wizard again. A step that reports another result ends the run through ReportBack. The blueprint
 * and its photo resource are plain pointers into the open project, so they are reset when a run
 * ends. Set has to come before the first entry.
 */
#include "photo/pages/CreateBlueprint.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editing/Tamble.h"
#include "engine_objects/Native/Texture2D.h"
#include "engine_objects/Native/Texture2DUtility.h"
#include "foundation/Debug.h"
#include "foundation/OnlineServices.h"
#include "photo/pages/ColorSamplingStep.h"
#include "photo/pages/CreateBlueprintHost.h"
#include "photo/pages/CreatePhotoTab.h"
#include "photo/pages/CropTab.h"
#include "photo/pages/ImportPhotoTab.h"
#include "photo/pages/SelectionPhotoOrigin.h"
#include "photo/pages/TakePhotoTab.h"
#include "widgets/ProgressBase.h"
#include "widgets/ProgressStepper.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

using Self = Platform::Engine::Handle<CreateBlueprint>;
using NativeTexture = DataType::Native::Texture2D;

}  // namespace

// State values double as stepper indices: START to COLORSAMPLING are 0 to 3, hence the maximum of
// 3. The state is stored first, so it changes even without a stepper.
void CreateBlueprint::CurrentState(State value) {
  state = value;
  ProgressStepper* stepper = Progress().GetProgressStepper();
  if (!stepper) return;
  stepper->SetCurrentStep(static_cast<int>(value), true);
  stepper->SetMaxStep(3);
}

// The progress page must exist, as the result is dereferenced at once; StepPage needs the same of
// its page.
ProgressBase& CreateBlueprint::Progress() { return *UIHandler::TryGetUIObject<ProgressBase>(this, true); }

template <class T>
T& CreateBlueprint::StepPage() {
  return *UIHandler::TryGetUIObject<T>(this, true);
}

// A null resource fails the cast too and throws, leaving the earlier blueprint and state as they
// were.
void CreateBlueprint::Set(Play::Resource* resource) {
  auto* blueprint = dynamic_cast<Edit::Blueprint*>(resource);
  if (!blueprint) throw std::bad_cast();
  currentBlueprint = blueprint;
  CurrentState(State::START);
  Funnel("NewBlueprint_Started", 2);
}

// From CROP (2) this goes to PHOTO (1) and enters that step again, keeping the photo resource
// already made. At START no step comes before, so the run ends as failed.
void CreateBlueprint::BackOneStep() {
  if (state == State::START) {
    ReportBack(false);
    return;
  }
  CurrentState(static_cast<State>(static_cast<int>(state) - 1));
  Reenter();
}

void CreateBlueprint::Advance() {
  CurrentState(static_cast<State>(static_cast<int>(state) + 1));
  Reenter();
}

// Goes to the wizard itself, so OnEnter runs again and reads the state; set the state first.
void CreateBlueprint::Reenter() { GoTo(false, nullptr); }

bool CreateBlueprint::HasAlpha(const std::shared_ptr<Platform::Render::Texture2D>& texture) {
  return NativeTexture::Utility::HasAlpha(texture, alphaThreshold);
}

void CreateBlueprint::Funnel(const std::string& eventName, int stepIndex) {
  OnlineServices::Current().CustomEvent(eventName, {{"tutorial_id", funnelTutorialId}, {"step_index", stepIndex}});
}

// A page may report after the wizard is gone, so the callback holds a handle and does nothing once
// that is empty. An ABORT ends the whole wizard like a failure; going back one step takes the
// other path, BackOneStep.
std::shared_ptr<ReportCallback> CreateBlueprint::Continuation(void (CreateBlueprint::*next)()) {
  const Self self(this);
  return std::make_shared<ReportCallback>([self, next](StepState reported) {
    if (!self) return;
    if (reported == StepState::SUCCESS) {
      (self.Get()->*next)();
    } else {
      self->ReportBack(false);
    }
  });
}

void CreateBlueprint::EnterStep(UIObject& page, void (CreateBlueprint::*next)()) {
  page.GoTo(Continuation(next), nullptr);
}

void CreateBlueprint::OnEnter() {
  UIObject::OnEnter();
  // Only logged: the steps still run, and the later uses of the blueprint test for null.
  if (!currentBlueprint) Debug::LogError(std::string(className) + ".OnEnter: Blueprint is null.");
  Progress().useBack = state != State::START;
  switch (state) {
    case State::START: EnterStep(StepPage<CreatePhotoTab>(), &CreateBlueprint::Advance); break;
    case State::PHOTO: {
      const auto origin = StepPage<SelectionPhotoOrigin>().CurrentOriginType();
      if (origin == SelectionPhotoOrigin::OriginType::GALLERY) {
        EnterStep(StepPage<ImportPhotoTab>(), &CreateBlueprint::PhotoStep);
      } else {
        EnterStep(StepPage<TakePhotoTab>(), &CreateBlueprint::PhotoStep);
      }
      break;
    }
    case State::CROP: {
      CropTab& crop = StepPage<CropTab>();
      crop.tamble = currentBlueprint ? currentBlueprint->GetResource<Edit::Tamble>() : nullptr;
      EnterStep(crop, &CreateBlueprint::CropFinished);
      break;
    }
    case State::COLORSAMPLING: {
      UIObject* sampling = nullptr;
      // The interface is not a UIObject, so the pages are searched by cast and the first that
      // implements it is used.
      for (UIObject* page : UIHandler::TryGetAllUIObjectsOfType<UIObject>(this, true)) {
        if (dynamic_cast<ColorSamplingStep*>(page)) {
          sampling = page;
          break;
        }
      }
      if (!sampling) throw std::runtime_error(std::string(className) + ": The colour-sampling page is missing.");
      if (currentBlueprint) dynamic_cast<ColorSamplingStep*>(sampling)->Set(*currentBlueprint);
      EnterStep(*sampling, &CreateBlueprint::ColorSamplingFinished);
      break;
    }
    case State::DONE:
      Funnel("NewBlueprint_Finished", 6);
      ReportBack(true);
      break;
  }
}

void CreateBlueprint::PhotoStep() {
  CreatePhotoTab& photoTab = StepPage<CreatePhotoTab>();
  Edit::Project* project = CreateBlueprintHost::Current().EditingProject();
  // A photo chosen again after a step back goes into the same resource, so the project gets one
  // and not two.
  if (!currentTamble) {
    if (!project) throw std::runtime_error(std::string(className) + ": No project is open in the editor.");
    currentTamble = &project->Create<Edit::Tamble>();
  }
  CreatePhotoTab::Texture photo;
  photoTab.Get(photo);
  if (!photo) {
    Debug::LogError(std::string(className) + ".PhotoStep: The photo page held no photo.");
    ReportBack(false);
    return;
  }
  if (photo->IsReadable()) photo->Apply(photo->MipmapCount() > 1, true);
  // JPEG has no alpha channel, so a photo found to have alpha is stored as PNG.
  const auto encode = HasAlpha(photo) ? NativeTexture::Encode::PNG : NativeTexture::Encode::JPG100;
  currentTamble->SetImage(std::make_unique<NativeTexture>(photo, false, encode, NativeTexture::FilterMode::BILINEAR),
                          std::nullopt, nullptr);
  if (currentBlueprint) currentBlueprint->SetResource(currentTamble);
  Funnel("NewBlueprint_PhotoFinished", 3);
  Advance();
}

void CreateBlueprint::CropFinished() {
  if (currentTamble) currentTamble->SetCropQuad(StepPage<CropTab>().GetCropQuad());
  Funnel("NewBlueprint_CropFinished", 4);
  Advance();
}

void CreateBlueprint::ColorSamplingFinished() {
  Funnel("NewBlueprint_ColorsamplingFinished", 5);
  Advance();
}

void CreateBlueprint::ReportBack(ReportCallback::ReportCallbackState reportState) {
  CreateBlueprintHost& host = CreateBlueprintHost::Current();
  UIObject* editingPage = host.EditingPage();
  if (!editingPage) throw std::runtime_error(std::string(className) + ": The editing page is missing.");
  if (reportState != StepState::SUCCESS) {
    // Has to come while the pointers are still set, as OnClear needs them to find what to remove.
    Clear();
    editingPage->GoTo(false, nullptr);
  } else {
    Edit::Blueprint* blueprint = currentBlueprint;
    using TAG = Play::TagItem::TAG;
    if (blueprint && !Play::TagItem::Contains(blueprint->GetTag(), TAG::ContentObject) &&
        !Play::TagItem::Contains(blueprint->GetTag(), TAG::MapObject)) {
      Debug::LogError(std::string(shortClassName) + ": Tried instantiating a new blueprint with a weird tag.");
    }
    // The editing page runs its go-to data at every entry until another
    // go-to replaces it: the instance is placed at the first one only.
    auto placed = std::make_shared<bool>(false);
    // Captures a copy of the pointer, since the member is reset below, and a shared flag, which
    // stays one flag when the lambda is copied.
    auto onEnter = [blueprint, placed] {
      if (*placed || !blueprint || blueprint->IsCleared()) return;
      *placed = true;
      CreateBlueprintHost::Current().PlaceNewInstance(*blueprint, {0.5f, 0.5f});
    };
    editingPage->GoTo(false, std::make_shared<GoToData>(onEnter, UIHandler::PageList{}));
  }
  UIObject::ReportBack(reportState);
  // With the pointers null, a later clear finds nothing to remove, so a finished blueprint stays
  // in the project.
  currentBlueprint = nullptr;
  currentTamble = nullptr;
  CurrentState(State::START);
}

void CreateBlueprint::OnClear() {
  UIObject::OnClear();
  // The editor may have closed the project before the wizard is cleared:
  // only what the open project still holds is removed, and a pointer into a
  // project that is gone is never followed.
  const Edit::Project* open = CreateBlueprintHost::Current().EditingProject();
  // Compares addresses only and fetches the list anew at each call: should removing the blueprint
  // take the photo resource along, the second test fails and it is not removed twice.
  const auto heldByOpen = [open](const Play::Resource* resource) {
    if (!open || !resource) return false;
    const std::vector<Play::Resource*> all = open->GetAllResources();
    return std::find(all.begin(), all.end(), resource) != all.end();
  };
  if (heldByOpen(currentBlueprint)) currentBlueprint->Remove(false);
  if (heldByOpen(currentTamble)) currentTamble->Remove(false);
  currentBlueprint = nullptr;
  currentTamble = nullptr;
}

}  // namespace TambleEngine::GraphicalInterface::Editor
