// Base of the self-running decorations of UI objects: each is a component
// on the decorated object that starts its animation whenever the object
// becomes active and stops when it is deactivated. Members start their
// routine on their own component through the safe start (an exception
// becomes a fatal error), so the engine stops it with the object.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Routine.h"
#include "shell/effects/UILabelText.h"
#include "shell/widget_bases/UpdateInstanceObject.h"

namespace Platform::UI {
class RectTransform;
}

namespace TambleEngine::GraphicalInterface {

class BaseUIVisualEffect : public UpdateInstanceObject {
public:
  bool renameObject = false;
  std::string nameEffect = "NONAME";

  bool IsInit() const { return isInit; }

  // Renames the object to "VISUALEFFECT_" + nameEffect when asked.
  virtual void Init();
  // Initialises when needed, activates the object, then HandleOnEnable.
  virtual void DoPlay();
  void DoDisable();
  // The object's rectangle, looked up (or added) once.
  Platform::UI::RectTransform& MyRectTransform();

protected:
  // Both stop every routine of this component; members start theirs after.
  virtual void HandleOnEnable();
  virtual void HandleOnDisable();

  void OnEnable() override;
  void OnDisable() override;

  Platform::Engine::RoutineHandle StartEffectRoutine(Platform::Engine::Routine routine);
  // The common frame step of the looping members: while the object is
  // active, the work, then a wait for the end of the frame; once it is not,
  // DoDisable and the end.
  Platform::Engine::RoutineHandle StartLooping(std::function<void()> frameWork);
  // The label on this effect's own object, the label effects' default; null
  // when the object has none.
  EffectTextLabel* ObjectLabel();

  bool isInit = false;

private:
  Platform::UI::RectTransform* myRectTransform = nullptr;
  std::unique_ptr<UILabelText> objectLabel;
};

}  // namespace TambleEngine::GraphicalInterface
