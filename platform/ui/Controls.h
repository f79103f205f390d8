// Builders of the standard pieces in the shared look (see Palette): a
// canvas scaled to the screen, panels with rounded corners, labels, images
// and the toolkit controls with their parts. Screen templates call these
// and then adjust sizes and anchors. Each returns the main component; its
// object is named as asked, and parts carry fixed names ("Label",
// "Background", "Checkmark", "Fill", "Handle", "Text Area", "Placeholder",
// "Text", "Viewport", "Content").
#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <string>

namespace Platform::Engine {
class SceneObject;
}

namespace Platform::UI {

class Button;
class Canvas;
class EventSystem;
class Image;
class Label;
class RawImage;
class ScrollRect;
class Slider;
class TextField;
class Toggle;

class Controls {
public:
  // A root canvas (under `parent` when given) with a raycaster, laid out for
  // the reference resolution and scaled to the screen.
  static Canvas& CreateCanvas(std::string name, int sortingOrder = 0, Engine::SceneObject* parent = nullptr);
  // The same on an existing object, such as the root a template builder is given.
  static Canvas& AddCanvas(Engine::SceneObject& object, int sortingOrder = 0);
  // Whether the canvases made from now on expand to hold the whole reference
  // resolution (Canvas::SetExpand) rather than match its width and height
  // half-way. The game turns it on at start-up, before its first screen, so
  // that a screen laid out for 1280 x 720 fits any window; off by default.
  static bool& ExpandCanvases();
  static EventSystem& CreateEventSystem(Engine::SceneObject* parent = nullptr);

  static Image& CreatePanel(Engine::SceneObject& parent, std::string name, Color color = Palette::Paper);
  static Image& CreateImage(Engine::SceneObject& parent, std::string name, std::shared_ptr<const Sprite> sprite = nullptr,
                            Color color = Color::White());
  static RawImage& CreateRawImage(Engine::SceneObject& parent, std::string name);
  static Label& CreateLabel(Engine::SceneObject& parent, std::string name, std::string text,
                            float size = Palette::kBodySize, Color color = Palette::Ink);

  static Button& CreateButton(Engine::SceneObject& parent, std::string name, std::string text);
  static Toggle& CreateToggle(Engine::SceneObject& parent, std::string name, std::string text);
  static Slider& CreateSlider(Engine::SceneObject& parent, std::string name);
  static TextField& CreateTextField(Engine::SceneObject& parent, std::string name, std::string placeholder);
  // A vertical list view: "Viewport" (clipping) holding "Content", anchored
  // to the top and as wide as the view; give the content its height.
  static ScrollRect& CreateScrollView(Engine::SceneObject& parent, std::string name);

  // Nine-sliced rounded corners of the given radius (canvas units).
  static void RoundCorners(Image& image, float radius = Palette::kCornerRadius);
};

}  // namespace Platform::UI
