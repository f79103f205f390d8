// Base of everything page navigation knows about: pages, their canvas pages,
// widgets and the display components of screens. Every element lives the same
// way: start-up once, initialisation, then activation, engagement and
// clearing, and unloading when the scene's UI is torn down. Elements present
// when a scene's UI initialises are started by the UI handler; elements made
// later start themselves up once the UI is ready.
//
// Visibility has two gates: the element's own wish (SetActive) and the
// tutorial flows' gate (SetFlowActive); the scene object shows exactly when
// both are open.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"
#include "shell/widget_bases/UpdateInstanceObject.h"

namespace TambleEngine::GraphicalInterface {

class UIElement : public UpdateInstanceObject {
public:
  // The origin of a transition: the control whose use caused a page move or
  // a pop-up, with its world position when the record was made.
  class UXData {
  public:
    explicit UXData(Platform::UI::RectTransform* invoker);

    Platform::UI::RectTransform* Invoker() const { return invoker.Get(); }
    Platform::UI::Vector2 InvokerWorldPos() const { return invokerWorldPos; }
    void SetInvokerWorldPos(Platform::UI::Vector2 position) { invokerWorldPos = position; }
    // In viewport coordinates (fractions of the screen), computed on the
    // first read and kept, even when the invoker moves later.
    Platform::UI::Vector2 InvokerViewPos();

  private:
    Platform::Engine::Handle<Platform::UI::RectTransform> invoker;
    Platform::UI::Vector2 invokerViewPos;
    bool hasUpdatedInvokerViewPos = false;
    Platform::UI::Vector2 invokerWorldPos;
  };

  UIElement() = default;

  // --- Virtual operations ---
  virtual bool Locked() const { return locked; }
  // Locking hides and clears the element; unlocking shows it.
  virtual void SetLocked(bool value);
  virtual bool IsIndependentUIElement() const { return true; }
  virtual void SetEngaged(bool engaged, bool updateValues);
  virtual void OnEnterPage(const std::shared_ptr<UXData>& /*uxData*/) {}
  virtual void OnLeavePage() {}
  virtual void Unload();
  virtual void SetFlowActive(bool active);
  virtual void SetActive(bool active);
  virtual bool GetActiveState() const { return isActive && isFlowActive; }

  // --- Non-virtual operations ---
  // The scene object's name followed by ItemNamespace; pages and their
  // canvas pages pair by it.
  std::string FullName() const;
  std::string ItemNamespace() const { return "%" + itemNamespace + "%"; }
  const std::string& ItemNamespaceRaw() const { return itemNamespace; }
  void SetItemNamespaceRaw(std::string value) { itemNamespace = std::move(value); }
  bool GetEngaged() const { return engaged; }
  bool GetActive() const { return isActive; }
  bool GetFlowActive() const { return isFlowActive; }
  bool IsInit() const { return isInit; }
  bool IsStartUp() const { return isStartUp; }

  void StartUp();
  void Init();
  void Clear();
  // For elements made while the UI runs; pages are never started this way.
  void TrySelfInitialize();

  const std::function<void()>& OnDisableAction() const { return onDisableAction; }
  void SetOnDisableAction(std::function<void()> action) { onDisableAction = std::move(action); }

  // Adds a new T to the object, lets it start itself up and returns it.
  template <class T>
  static T& AddUIElement(Platform::Engine::SceneObject& rectTransform, const T* /*elementToAdd*/ = nullptr) {
    T& added = rectTransform.AddComponent<T>();
    added.TrySelfInitialize();
    return added;
  }

protected:
  virtual void OnStartUp() {}
  virtual void OnInit() {}
  virtual void OnUnload() {}
  virtual void OnSetActive() {}
  virtual void OnSetInactive() {}
  virtual void OnClear() {}
  virtual void OnSoftReset() {}
  virtual void OnApplicationPauseChanged(bool /*pause*/) {}
  // The element's object is being destroyed (after Clear): let go of what
  // refers to it from outside.
  virtual void OnDestroyElement() {}

  // Switches the scene object to the effective state and runs the
  // activation hook when that state changed.
  void ApplyActiveState(bool wasActive);

  bool engaged = true;
  bool isActive = false;
  bool isFlowActive = true;
  bool isInit = false;
  bool locked = false;
  bool isStartUp = false;
  std::string itemNamespace;
  std::function<void()> onDisableAction;

private:
  void Awake() override { TrySelfInitialize(); }
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override {
    Clear();
    OnDestroyElement();
  }
};

}  // namespace TambleEngine::GraphicalInterface
