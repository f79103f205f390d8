#include "editor/workspace/InstanceInfoBar.h"

#include <sstream>

#include "editor/workspace/SceneLookup.h"

namespace TambleEngine::GraphicalInterface::Editor {

void InstanceInfoBar::Init() { instance = SceneLookup::FindTheOne<InstanceInfoBar>(className, "info bar"); }

void InstanceInfoBar::UpdateCall() {
  if (InstanceInfoBar* bar = instance.Get()) ++bar->frameUpdates;
}

namespace {

void Heard(const std::string& call) {
  if (InstanceInfoBar::callHook) InstanceInfoBar::callHook(call);
}

}  // namespace

void InstanceInfoBar::SetNormalBorderColor() { Heard("SetNormalBorderColor"); }

void InstanceInfoBar::SetRotationAngle(float angle, bool isSigned) {
  std::ostringstream text;
  text << "SetRotationAngle " << angle << (isSigned ? " signed" : " unsigned");
  Heard(text.str());
}

void InstanceInfoBar::IndicateLockedTranslate(const std::string& message) {
  Heard("IndicateLockedTranslate " + message);
}

void InstanceInfoBar::IndicateLockedRotation(const std::string& message) { Heard("IndicateLockedRotation " + message); }

void InstanceInfoBar::IndicateLockedScale(const std::string& message) { Heard("IndicateLockedScale " + message); }

}  // namespace TambleEngine::GraphicalInterface::Editor
