// Two pages without content of their own that the editor's page flow
// passes through: one that enters without a transition, and one that
// routes the report it receives to a success page or a fail page.
#pragma once

#include <string>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "shell/pages/UIObject.h"

namespace TambleEngine::GraphicalInterface::Editor {

class DummyUIObject : public UIObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::DummyUIObject>();

protected:
  void OnInit() override;
};

class AbortDummyUIObject : public UIObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::AbortDummyUIObject>();

  // SUCCESS goes to the success page when there is one; FAILED and ABORT to the fail page.
  Platform::Engine::Handle<UIObject> reportSuccessUIObject;
  Platform::Engine::Handle<UIObject> reportFailUIObject;

protected:
  void OnInit() override;
  void OnEnter() override;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
