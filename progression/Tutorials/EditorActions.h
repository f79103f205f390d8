// The actions of the level editor: waiting for an object to be placed or
// selected, blocking operations on tagged objects, and asking the editor
// what it is doing. They reach the editor only through TutorialServices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "progression/Tutorials/FlowActions.h"
#include "progression/Tutorials/HookedCallbackState.h"

namespace TambleEngine::GraphicalInterface {

// Any tag.
inline constexpr int allTags = 0x7FFFFFFF;

class InstanceOnCreate : public ActionCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(InstanceOnCreate)
  int specificTag = allTags;
  std::string specificName;
  int customInstanceScale = -1;
  std::string createdGUID;
  void OnGo() override;
  void OnExit() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;

private:
  Platform::Engine::Routine ReleaseNextFrame();
  TutorialServices::InstanceHandler registration;
};

class InstanceOnSelect : public ActionCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(InstanceOnSelect)
  std::string createdGUID;
  void OnGo() override;
  void OnExit() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;

private:
  void CleanUp();
  std::uint32_t awaited = 0;
  bool hinting = false;
  TutorialServices::InstanceHandler registration;
};

class EditorAddInstanceBlock : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(EditorAddInstanceBlock)
  enum class OperationType { Translation = 0, Rotation = 1, Scaling = 2 };
  static constexpr const char* characterKey = "WorkshopKeeper";
  OperationType operationType = OperationType::Translation;
  int tag = 0;
  std::string feedbackText;
  std::string textBubbleFeedbackText;
  void OnGo() override;
  std::string ErrorCheck() const override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

class EditorClearAllInstanceBlock : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(EditorClearAllInstanceBlock)
  void OnGo() override { TutorialServices::Current().ClearInstanceBlocks(); }
};

class InstanceOnSelectByTag : public ActionCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(InstanceOnSelectByTag)
  int tag = 0;
  void OnGo() override;
  void OnExit() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;

private:
  TutorialServices::InstanceHandler registration;
};

// On the colour-sampling page: limits the photo to the area with a hand
// hint; once a sample is picked, points at the layer entry, and the next
// sample added there sends the callback (the area shows again after a
// discarded sample). Leaving the state takes the page's hooks back.
class SampleIndicateTake : public ActionCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(SampleIndicateTake)
  float areaCenterX = 0.5f;
  float areaCenterY = 0.5f;
  float areaSizeX = 1.0f;
  float areaSizeY = 1.0f;
  int layerIndex = 0;
  void OnGo() override;
  void OnExit() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;

private:
  void IndicateArea() const;
  bool hooked = false;
};

class EditorOnNextProjectOpened : public HookedCallbackState {
public:
  TAMBLE_TUTORIAL_ACTION(EditorOnNextProjectOpened)

protected:
  void AddHook(const TutorialServices::Action& action) override {
    TutorialServices::Current().OnNextProjectOpened(action);
  }
  void RemoveHook(const TutorialServices::Action& action) override {
    TutorialServices::Current().RemoveOnNextProjectOpened(action);
  }
};

class EditorValidateIsInEditor : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(EditorValidateIsInEditor)
  std::string insideEditor;
  std::string outsideEditor;
  void OnGo() override { SendEvent(TutorialServices::Current().InEditMode() ? insideEditor : outsideEditor); }
  std::string ErrorCheck() const override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

class EditorRemoveResourcesByTag : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(EditorRemoveResourcesByTag)
  int tag = 0;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

class EditorImportantInstanceTrackerSetGraphicType : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(EditorImportantInstanceTrackerSetGraphicType)
  int graphicObjectType = 0;  // PLAYER 0, GOAL 1
  int graphicType = 0;        // NORMAL 0, BUILDTOREACH 1
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

class DisplayMultiSelectionScreen : public ActionBaseState {
public:
  TAMBLE_TUTORIAL_ACTION(DisplayMultiSelectionScreen)
  static constexpr const char* defaultTemplate = "BasicMultiSelectionScreen";
  std::string text;
  std::string prefabName;
  std::vector<std::string> selectionEvents;
  bool useCancelButton = true;
  std::string cancelEvent;
  void OnGo() override;
  void ReadParameters(Platform::StateMachine::Parameters& parameters) override;
};

}  // namespace TambleEngine::GraphicalInterface
