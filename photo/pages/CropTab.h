// The crop page: the photo of a drawing resource with four corner handles
// joined by four edge bars. The player drags the handles onto the corners
// of the drawn sheet; the page keeps the quadrilateral simple, in its
// clockwise order and inside the photo, shades the photo outside it, and
// yields the crop quad in normalised photo coordinates (origin at the
// photo's bottom left, corners BL, TL, TR, BR). The layout's confirm and
// back controls report through the page's report callback.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine_objects/Quad.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::Edit {
class Tamble;
}

namespace TambleEngine::GraphicalInterface::Editor {

class CropTab : public UIObject {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.CropTab";
  static constexpr const char* displayShader = "TambleEngine/Edit/CropDisplay";
  static constexpr const char* polylineProperty = "_Polyline";

  class Corner {
  public:
    enum class ID { BOT_LEFT = 0, TOP_LEFT = 1, TOP_RIGHT = 2, BOT_RIGHT = 3, COUNT = 4 };
    static const char* Name(ID id);

    Corner(ID initialId, Platform::UI::RectTransform& initialRect, ButtonInterface* initialButtonInterface)
        : id(initialId), rect(&initialRect), buttonInterface(initialButtonInterface) {}

    ID id;
    Platform::Engine::Handle<Platform::UI::RectTransform> rect;
    Platform::Engine::Handle<ButtonInterface> buttonInterface;
  };

  // --- Authored data ---
  // Template paths of a corner handle (carrying a ButtonInterface) and of an edge bar.
  std::string cornerPrefab;
  std::string edgePrefab;
  Platform::Engine::Handle<Platform::Engine::SceneObject> panel;
  std::shared_ptr<const Platform::UI::Sprite> horizontalEdgeSprite;
  std::shared_ptr<const Platform::UI::Sprite> verticalEdgeSprite;
  Platform::Engine::Handle<Platform::Engine::SceneObject> tambleDisplay;
  // The photo resource to crop; set before entering.
  Edit::Tamble* tamble = nullptr;

  void Set(Edit::Tamble* newTamble) { tamble = newTamble; }
  void Get(std::unique_ptr<DataType::Quad>& quad) { quad = GetCropQuad(); }
  std::unique_ptr<DataType::Quad> GetCropQuad() const;

  void UpdateCall() override;
  void AttachBestCorner();
  static void DettachCorner() { currentlyDraggedCorner.reset(); }

  // --- Internal operations, open for tests ---
  Corner GetCorner(Corner::ID id);
  Platform::UI::RectTransform* GetEdge(Corner::ID id);
  Corner* CornerAt(Corner::ID id) { return corners[static_cast<int>(id)] ? &*corners[static_cast<int>(id)] : nullptr; }
  Platform::UI::RectTransform* EdgeAt(Corner::ID id) const { return edges[static_cast<int>(id)].Get(); }
  void MoveCorner(Corner& corner);
  void ClampCornersToDisplay();
  bool CheckShape() const;
  void UpdateEdges();
  Platform::UI::Vector2 WorldToQuad(const Corner& corner) const;
  Platform::UI::Vector3 QuadToWorld(const DataType::Quad& quad, const Corner& corner) const;
  static float SignedAngle(Platform::UI::Vector2 v1, Platform::UI::Vector2 v2);
  static int Mod(int x, int m) { return ((x % m) + m) % m; }
  static Platform::UI::Vector2 Mul(Platform::UI::Vector2 v1, Platform::UI::Vector2 v2) {
    return {v1.x * v2.x, v1.y * v2.y};
  }
  static Platform::UI::Vector2 Div(Platform::UI::Vector2 v1, Platform::UI::Vector2 v2) {
    return {v1.x / v2.x, v1.y / v2.y};
  }
  static const std::optional<Corner>& CurrentlyDraggedCorner() { return currentlyDraggedCorner; }
  Platform::UI::RectTransform* DisplayRect() const { return displayRect.Get(); }
  const std::shared_ptr<Platform::Render::RenderTexture>& DisplayTarget() const { return displayTarget; }

protected:
  void OnInit() override;
  void OnGoTo() override;
  void OnLeave(UIObject* nextUIObject) override;
  void OnDestroyElement() override;

private:
  Platform::UI::Vector3 CornerPosition(int index) const;
  void DrawDisplay();
  void ReleaseDisplay();

  static inline std::optional<Corner> currentlyDraggedCorner;

  std::array<std::optional<Corner>, 4> corners;
  std::array<Platform::Engine::Handle<Platform::UI::RectTransform>, 4> edges;
  Platform::Engine::Handle<Platform::UI::RectTransform> displayRect;
  Platform::Engine::Handle<Platform::UI::RawImage> displayImage;
  Platform::UI::Vector2 latestDisplayOffsetMax;
  Platform::UI::Vector2 latestDisplayOffsetMin;
  std::shared_ptr<Platform::Render::Texture2D> displaySource;
  std::shared_ptr<Platform::Render::RenderTexture> displayTarget;
  std::shared_ptr<Platform::Render::Material> displayMaterial;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
