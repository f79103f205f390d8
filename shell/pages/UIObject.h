// A page: a logical node in the scene's tree of pages. What it draws lives
// on its canvas page (UIPage), paired with it by full name. Pages move with
// GoTo, Back and BackToPrevious; every move is queued and carried out by the
// UI handler. A page hands the result of a flow back to whoever opened it
// with ReportBack, through a shared one-shot ReportCallback.
//
// Subclasses extend the empty hooks and call the base hook first.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"
#include "shell/pages/ReportCallback.h"
#include "shell/pages/UIElement.h"
#include "shell/pages/UIHandler.h"

namespace TambleEngine::GraphicalInterface {

class UIPage;

class UIObject : public UIElement {
public:
  using Action = UIHandler::Action;
  using State = ReportCallback::ReportCallbackState;
  using PageHandle = Platform::Engine::Handle<UIObject>;

  // Extra data of one go-to: a callback run at every entry until another
  // go-to replaces the data, and pages shown together with the target.
  class GoToData {
  public:
    GoToData() = default;
    GoToData(Action initialOnEnterCallback, UIHandler::PageList initialExtraMoveUIExceptionList)
        : onEnterCallback(std::move(initialOnEnterCallback)),
          extraMoveUIExceptionList(std::move(initialExtraMoveUIExceptionList)) {}

    Action onEnterCallback;
    UIHandler::PageList extraMoveUIExceptionList;
  };

  // One target of the page's screen shake, authored with the page.
  class ScreenShakeData {
  public:
    Platform::Engine::Handle<Platform::UI::RectTransform> shakeTransform;
    // Where the target rests; taken at its first shake.
    Platform::UI::Vector3 startAnchorPos;
    float strengthMult = 1.0f;
    float durationMult = 1.0f;
    bool isInit = false;
  };

  // Seconds and canvas units of a shake before the multipliers.
  static constexpr float shakeDuration = 0.2f;
  static constexpr float shakeStrength = 3.0f;

  UIObject() = default;

  // --- Move requests ---
  // Takes over the report callback of the page that was current.
  void GoTo();
  // With retrievePrevCallback false the page keeps its own report callback.
  void GoTo(bool retrievePrevCallback, std::shared_ptr<GoToData> goToData,
            std::shared_ptr<UXData> uxData = nullptr);
  // Keeps the page's own report callback.
  void GoTo(Action onEnter, std::shared_ptr<UXData> uxData = nullptr);
  // A null report callback means the page takes the current page's.
  void GoTo(std::shared_ptr<ReportCallback> reportCallback, std::shared_ptr<GoToData> goToData,
            std::shared_ptr<UXData> uxData = nullptr);
  void Back();
  void BackToPrevious();

  // --- Results ---
  virtual void ReportBack(State state);
  void ReportBack(bool success);
  // By the state's exact name; an unknown name is logged and thrown on.
  void ReportBack(std::string_view state);
  void ReportBack(const char* state) { ReportBack(std::string_view(state)); }

  // --- Operations the UI handler drives ---
  virtual void InitPage();
  // Per-frame hook of the current page.
  virtual void UpdateCall() {}
  virtual void SetUIObjectActive(bool active, bool ignoreMoveUIType);
  void RunTutorial();
  // Shakes every target from its resting place: a shake already running is
  // stopped where it is and the target put back first, so shakes never
  // drift. Each lasts its target's durationMult x 0.2 s x durationMult and
  // moves up to its strengthMult x 3 x strengthMult units, on whole units,
  // fading out.
  void ShakeScreen(float strengthMult, float durationMult);

  // --- Element overrides ---
  void SetEngaged(bool engaged, bool updateValues) override;
  void Unload() override { UIElement::Unload(); }
  // Shows or hides the canvas page, never the page's own object.
  void SetActive(bool active) override;
  bool GetActiveState() const override { return isActive; }

  // --- Class-wide navigation state ---
  static UIPage* CurrentUIPage();
  static UIObject* CurrentUIObject();
  static UIObject* PreviousUIObjectAbsolute();
  static double TimeSinceChangingUIObject();
  static void ResetStaticVariables();
  static const std::string& GetTutorialState();
  static void SetTutorialState(std::string state);
  static void ResetTutorialState();

  // --- Structure ---
  UIPage* MyUIPage();
  UIObject* PreviousUIObject() const { return previousUIObject.Get(); }
  int UniqueID() const { return uniqueID; }
  void SetUniqueID(int id) { uniqueID = id; }
  UIObject* GetParent() const { return parentUIObject.Get(); }
  // All descendants, in start-up order.
  std::vector<UIObject*> GetChildren() const;
  std::vector<UIObject*> GetFirstLevelChildren() const;
  bool IsChild(const UIObject& page) const;
  void AddChild(UIObject& page);

  // --- Authored data ---
  MoveUIType& GetMoveUIType() { return *moveUIType; }
  const std::shared_ptr<MoveUIType>& MoveUITypeShared() const { return moveUIType; }
  UIHandler::PageList& MoveUIExceptions() { return moveUIExceptions; }
  UIObject* PassGoTo() const { return passGoTo.Get(); }
  void SetPassGoTo(UIObject* page) { passGoTo = page; }
  UIObject* PassBackTo() const { return passBackTo.Get(); }
  void SetPassBackTo(UIObject* page) { passBackTo = page; }
  const std::shared_ptr<ReportCallback>& GetReportCallback() const { return reportCallback; }
  void SetReportCallback(std::shared_ptr<ReportCallback> callback) { reportCallback = std::move(callback); }
  const std::shared_ptr<GoToData>& CurrentGoToData() const { return currentGoToData; }
  std::vector<ScreenShakeData> tabScreenShakes;
  bool UseSafeArea() const { return useSafeArea; }
  void SetUseSafeArea(bool use) { useSafeArea = use; }

protected:
  void OnStartUp() override;
  void OnSetActive() override;
  virtual void OnInitPage() {}
  // Switches the safe-area borders; subclasses call it first.
  virtual void OnEnter();
  virtual void OnGoTo() {}
  virtual void OnBack() {}
  virtual void OnLeave(UIObject* /*nextUIObject*/) {}
  virtual void OnSetTutorial() {}
  virtual Platform::Engine::Routine OnRunTutorial();

private:
  // Queues the move to this page with the UI handler.
  void MoveToUIObject(UIHandler::MoveState moveState, std::shared_ptr<ReportCallback> reportCallback,
                      std::shared_ptr<UXData> uxData);
  void FitContentArea();

  std::shared_ptr<MoveUIType> moveUIType = std::make_shared<MoveUIType>();
  UIHandler::PageList moveUIExceptions;
  PageHandle passGoTo;
  PageHandle passBackTo;
  std::shared_ptr<ReportCallback> reportCallback = std::make_shared<ReportCallback>();
  int uniqueID = 0;
  PageHandle previousUIObject;
  Platform::Engine::Handle<UIPage> myUIPage;
  bool myUIPageLookedUp = false;
  PageHandle parentUIObject;
  UIHandler::PageList childList;
  Platform::Engine::RoutineHandle runningTutorialCo;
  std::shared_ptr<GoToData> currentGoToData;
  bool useSafeArea = true;
};

}  // namespace TambleEngine::GraphicalInterface
