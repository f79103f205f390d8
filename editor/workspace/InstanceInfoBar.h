// The overlay around the selected instance: a frame of four border strips
// around the selection's tap rectangle, a rectangle on its pivot, buttons
// to bring it to the front or send it to the back and to open its script
// variables, short-lived signs that a move, scale or rotation is locked, a
// dial for the rotation angle and labels with the letters of its colour
// channels. Exactly one stands in the editor scene; it follows the
// selection every editing frame. The drawn widgets read the values below.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "editor/workspace/InstanceManager.h"
#include "editor/workspace/InstanceReference.h"
#include "platform/engine/Component.h"
#include "platform/ui/Color.h"

namespace Platform::Engine {
class SceneObject;
}  // namespace Platform::Engine
namespace Platform::UI {
class Image;
class Label;
class RectTransform;
}  // namespace Platform::UI
namespace TambleEngine::Play {
class Instance;
}  // namespace TambleEngine::Play
namespace TambleEngine::GraphicalInterface {
class ButtonInterface;
}  // namespace TambleEngine::GraphicalInterface

namespace TambleEngine::GraphicalInterface::Editor {

class InstanceInfoBar final : public Platform::Engine::Component {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.InstanceInfoBar";
  static constexpr const char* shortName = "InstanceInfoBar";
  static constexpr float lockedIndicationTime = 0.3f;
  static constexpr float borderMargin = 13.0f;

  using Color = Platform::UI::Color;
  using ScreenRect = InstanceManager::ScreenRect;

  // One lock sign: its icon, or its text when it has one.
  struct Indication {
    float untilTime = 0;
    float iconAlpha = 0;
    float textAlpha = 0;
    std::string text;
    Color textColor = Color::White();
  };
  struct Label {
    bool shown = false;
    std::string text;
    Color color = Color::White();
  };

  // The bar; none known is logged.
  static InstanceInfoBar* Instance();
  // The bar, or none without a log: for overlays that merely keep clear of it.
  static const InstanceInfoBar* Existing() { return singleton.Get(); }
  static bool Locked() { return locked; }
  static void Locked(bool value) { locked = value; }
  static bool Visible() { return visible; }
  static void Visible(bool value) { visible = value; }
  // The variable-editor button shows only while an action is set.
  static void ClickVariableEditorAction(std::function<void()> action);
  static bool HasVariableEditorAction() { return static_cast<bool>(clickVariableEditorAction); }

  // Finds the bar among the scene's objects and initialises it once.
  static void Init();
  static void Clear() { locked = false; }
  static Color GetNormalBorderColor();
  static void SetNormalBorderColor() { SetBorderColor(GetNormalBorderColor()); }
  static void SetBorderColor(Color color);
  static void SetRotationAngle(float angle, bool isSigned);
  // The sign shows for lockedIndicationTime from now; a message that is not
  // empty becomes its text.
  static void IndicateLockedTranslate(const std::string& message);
  static void IndicateLockedRotation(const std::string& message);
  static void IndicateLockedScale(const std::string& message);
  static void UpdateCall();
  // False while two or more fingers touch and for 0.6 s afterwards.
  static bool GetInfoPanelActive();

  // The four strips (left, right, bottom, top) around a tap rectangle, in
  // screen pixels.
  static std::array<ScreenRect, 4> FrameStrips(const ScreenRect& inputRect);
  static ScreenRect ShrunkRect(const ScreenRect& inputRect);

  // The button actions.
  static void ClickPlaceFront();
  static void ClickPlaceBack();
  static void ClickVariableEditor();

  // The widgets' values.
  int FrameUpdates() const { return frameUpdates; }
  bool IsInit() const { return isInit; }
  bool ButtonsShown() const { return buttonsShown; }
  bool VariableEditorButtonShown() const { return static_cast<bool>(clickVariableEditorAction); }
  bool FrameShown() const { return frameShown; }
  bool PivotShown() const { return pivotShown; }
  const std::array<ScreenRect, 4>& Strips() const { return strips; }
  const ScreenRect& SingleBorder() const { return singleBorder; }
  const ScreenRect& PivotRect() const { return pivotRect; }
  // The screen rectangles the shown frame and buttons take up, so that other
  // overlays can keep clear of them.
  std::vector<ScreenRect> CoveredRects() const;
  Color BorderColor() const { return borderColor; }
  float DialFill() const { return dialFill; }
  float DialScaleY() const { return dialScaleY; }
  const Indication& TranslationIndication() const { return translation; }
  const Indication& ScaleIndication() const { return scale; }
  const Indication& RotationIndication() const { return rotation; }
  Play::Instance* CurrentInstance() const;
  std::vector<Label> variableDisplayTextList;

  // The drawn widgets, set by the bar's template (none in a bare bar). The
  // bar's canvas maps one unit to one screen pixel, so the strips and the
  // pivot rectangle are placed in the screen pixels computed above.
  Platform::Engine::SceneObject* borderParent = nullptr;
  Platform::UI::Image* borderSingleImage = nullptr;
  Platform::UI::RectTransform* instancePivotFollow = nullptr;
  // Holds the buttons and the labels, kept beside the frame.
  Platform::UI::RectTransform* graphicsHolder = nullptr;
  ButtonInterface* buttonPlaceFront = nullptr;
  ButtonInterface* buttonPlaceBack = nullptr;
  ButtonInterface* buttonVariableEditor = nullptr;
  Platform::UI::Image* lockedTranslationIndication = nullptr;
  Platform::UI::Image* lockedScaleIndication = nullptr;
  Platform::UI::Image* lockedRotationIndication = nullptr;
  Platform::UI::Label* lockedTranslationTextIndication = nullptr;
  Platform::UI::Label* lockedScaleTextIndication = nullptr;
  Platform::UI::Label* lockedRotationTextIndication = nullptr;
  Platform::UI::Image* rotateIndication = nullptr;
  // One drawn label a variableDisplayTextList entry.
  std::vector<Platform::UI::Label*> variableDisplayLabels;
  // The images under borderParent, found on Init.
  const std::vector<Platform::UI::Image*>& BorderImageList() const { return borderImageList; }

  // Tests: hears each call above with its arguments.
  static inline std::function<void(const std::string&)> callHook;
  static void ResetForTests();

private:
  void SetUp(Play::Instance* selected);
  void FillLabels();
  void Hide();
  // Puts the values above on the widgets.
  void Draw();
  void PlaceGraphicsHolder();
  static void Fade(Indication& indication, float factor, float now);
  static void Indicate(Indication& indication, const std::string& message);

  static inline Platform::Engine::Handle<InstanceInfoBar> singleton;
  static inline bool locked = false;
  static inline bool visible = true;
  static inline std::function<void()> clickVariableEditorAction;
  static inline float infoPanelDeactiveTimer = 0;

  int frameUpdates = 0;
  bool isInit = false;
  bool buttonsShown = false;
  bool frameShown = false;
  bool pivotShown = false;
  std::array<ScreenRect, 4> strips{};
  ScreenRect singleBorder;
  ScreenRect pivotRect;
  ScreenRect holderRect;
  Color borderColor = Color::White();
  float dialFill = 0;
  float dialScaleY = 1;
  Indication translation;
  Indication scale;
  Indication rotation;
  InstanceReference currInstance;
  std::vector<Platform::UI::Image*> borderImageList;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
