// The variable editor's entry of one script variable: it works on its own
// copy of the variable, shows the name and the value by kind (a colour
// channel as its letter in its colour, whole or one-decimal numbers, the
// text, "On" or "Off"), and offers the description through its help
// button. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ShelfItems.h"

namespace TambleEngine::GraphicalInterface {

class InputVariableInterface : public ButtonInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::InputVariableInterface>();
  static constexpr const char* channelTag = "ChannelABC";
  static constexpr const char* clampToIntTag = "ClampToInt";
  static constexpr Platform::UI::Color onColor{0.8f, 1.0f, 0.8f, 1.0f};
  static constexpr Platform::UI::Color offColor{1.0f, 0.8f, 0.8f, 1.0f};

  enum class GraphicType { NORMAL = 0, TOGGLELEFTRIGHT = 1 };
  using VariableView = Shelf::ScriptVariableView;

  std::string ClassName() const override { return className; }
  bool IsIndependentUIElement() const override { return false; }

  // Keeps a copy of the variable and the data; the side actions are not used.
  virtual void Set(std::shared_ptr<const Shelf::ScriptVariableView> scriptVariable,
                   std::shared_ptr<const Shelf::VariableDataView> data, Action helpButtonAction,
                   Action rightButtonAction, Action leftButtonAction);
  // The copy takes the value and the display follows; nothing without a copy.
  void SetNumberValue(float value);
  void SetTextValue(const std::string& value);
  void SetOnOffValue(bool value);
  // The copy, or none.
  const std::shared_ptr<VariableView>& Get() const { return localScriptVariable; }
  const std::shared_ptr<const Shelf::VariableDataView>& VariableData() const { return variableData; }
  // The data's tag; an entry without data has no tags.
  bool HasTag(const std::string& tag) const { return variableData && variableData->HasTag(tag); }
  // The data's custom name when set, else the variable's name.
  std::string DisplayName() const;
  void SetActiveGraphics(GraphicType type, bool absolute);
  void UpdateUI();
  // What the value texts show.
  const std::string& ValueText() const { return valueText; }

  Action helpAction;

  // --- Authored data ---
  std::map<GraphicType, Platform::Engine::Handle<Platform::Engine::SceneObject>> graphicDict;
  Platform::Engine::Handle<ButtonInterface> helpButton;
  Platform::Engine::Handle<Platform::UI::Label> variableNameText;
  std::vector<Platform::Engine::Handle<Platform::UI::Label>> valueTexts;
  std::vector<Platform::Engine::Handle<Platform::UI::Graphic>> colorChangeGraphics;

protected:
  void OnInit() override;

private:
  void SetColor(Platform::UI::Color color);

  std::shared_ptr<const VariableView> sourceVariable;
  std::shared_ptr<VariableView> localScriptVariable;
  std::shared_ptr<const Shelf::VariableDataView> variableData;
  GraphicType currGraphicType = GraphicType::NORMAL;
  std::string valueText;
};

}  // namespace TambleEngine::GraphicalInterface
