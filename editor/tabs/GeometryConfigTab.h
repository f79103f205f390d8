// The classic editor's draw tool: the map object's photo with the parts that
// make geometry highlighted, a paint and erase mask over it drawn with a
// round brush, two-finger zoom and pan, undo, clear and confirm. Strokes are
// stamped straight into the mask target and recorded as paths of stamps, so
// that undo can rebuild the mask by replaying the remaining paths over the
// starting mask. Confirming bakes the mask into the drawing resource, whose
// pipeline rebuilds the geometry with it.
//
// Stamp coordinates run from -1 to 1 over the photo (-1 its left or bottom
// edge). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/MeshRenderPass.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/render/Material.h"
#include "platform/render/Matrix4x4.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Vector.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::DataType {
class Texture2D;
}

namespace TambleEngine::Edit {
class Blueprint;
class Tamble;
}  // namespace TambleEngine::Edit

namespace TambleEngine::GraphicalInterface::Editor::Classic {

class GeometryConfigTab : public UIObject {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.Classic.GeometryConfigTab";
  static constexpr const char* drawShaderName = "TambleEngine/Edit/Draw";
  static constexpr const char* displayShaderName = "TambleEngine/Edit/MaskDisplay";
  static constexpr const char* paintKeyword = "PAINT";
  static constexpr const char* highlightProperty = "_HighlightTex";
  static constexpr const char* maskProperty = "_MaskTex";
  static constexpr const char* generatingText = "Generating...";
  static constexpr const char* resetText = "Reset drawing?";
  static constexpr const char* confirmText = "Are you satisfied with your drawings?";
  static constexpr const char* bakeFailedText = "The geometry couldn't be generated. Please try again.";
  static constexpr const char* maskTextureName = "MaskTexture";

  enum class Mode { Transform = 0, Paint = 1, Erase = 2 };

  // A single touch becomes a stroke only after this long (seconds).
  static constexpr float singleInputDelay = 0.08f;
  static constexpr float zoomSpeed = 3.0f;
  static constexpr float panSpeed = 2.0f;
  static constexpr float fillStep = 0.017f;
  static constexpr float brushSizeStart = 0.04f;
  static constexpr const char* selectedToolHighlightKey = "SELECTED_GEO";

  // One brush stamp.
  struct DrawTransform {
    Platform::UI::Vector2 Coordinate;
    // Half-size, in the same units.
    Platform::UI::Vector2 Scale;
    Platform::Render::Matrix4x4 TRS() const;
  };

  // One stroke.
  class Path {
  public:
    explicit Path(bool paint) : Paint(paint) {}
    void Add(const DrawTransform& stamp) { list.push_back(stamp); }
    std::vector<DrawTransform>::const_iterator begin() const { return list.begin(); }
    std::vector<DrawTransform>::const_iterator end() const { return list.end(); }
    const std::vector<DrawTransform>& GetEnumerator() const { return list; }
    // A path without stamps has none.
    const DrawTransform* Last() const { return list.empty() ? nullptr : &list.back(); }
    int Count() const { return static_cast<int>(list.size()); }

    std::vector<DrawTransform> list;
    bool Paint;
  };

  class BrushSizeButton {
  public:
    static constexpr const char* SELECTEDBRUSHSIZEKEY = "SEL_BRUSHSIZE";
    // The button's release selects it.
    void Init();
    // Unless selfOnly, every brush-size button of every page is first shown
    // unselected; with useValue the size factor becomes this button's.
    void SetSelected(bool selected, bool useValue, bool selfOnly);
    bool IsSelected() const { return selected; }

    Platform::Engine::Handle<ButtonInterface> button;
    float sizeMult = 1.0f;

  private:
    bool selected = false;
  };

  // Where the page finds the map object it edits: the classic editor's
  // current map object.
  using MapObjectSource = std::function<Edit::Blueprint*()>;

  GeometryConfigTab();
  ~GeometryConfigTab() override;

  void UpdateCall() override;

  void SetMode(Mode newMode);
  // Removes the last stroke and rebuilds the mask.
  void Undo();
  void SetBrushSize(float scale);
  // Every page takes brushSizeMult x brushSizeStart.
  static void UpdateBrushSize();
  static void SetNonSelectedBrushSizeButtons();
  static float BrushSizeMult() { return brushSizeMult; }

  // --- Buttons ---
  void OnClearButton();
  void OnConfirmButton();

  // --- Internal operations, open for tests ---
  void ResetResources(bool resetMask, bool resetPath);
  void ResetDrawing();
  void PrepareDrawing();
  DrawTransform GetDrawTransform(Platform::UI::Vector2 screenPoint) const;
  void Draw(const DrawTransform& stamp);
  void FillBetween(Platform::UI::Vector2 from, Platform::UI::Vector2 to, Platform::UI::Vector2 scale);
  void DrawAllPaths();
  void Zoom(float delta, Platform::UI::Vector2 screenPoint);
  void SetDisplayTransform(const Platform::UI::Vector2* position, const float* scale);
  void ResetDisplayTransform();

  // --- Looks from outside ---
  Mode GetMode() const { return mode; }
  const std::vector<Path>& Paths() const { return paths; }
  bool Cleared() const { return cleared; }
  bool PointerDown() const { return pointerDown; }
  bool ReadyForDrawing() const { return readyForDrawing; }
  bool DrawingPrepared() const { return drawingPrepared; }
  float SingleInputTimer() const { return singleInputTimer; }
  float CurrZoom() const { return currZoom; }
  Platform::UI::Vector2 BrushScale() const { return brushScale; }
  const std::vector<DrawTransform>& DrawTransformBuffer() const { return drawTransformBuffer; }
  const std::shared_ptr<Platform::Render::RenderTexture>& MaskTexture() const { return maskTexture; }
  const std::shared_ptr<Platform::Render::RenderTexture>& HighlightTexture() const { return highlightTexture; }
  const std::shared_ptr<Platform::Render::RenderTexture>& DisplayTarget() const { return displayTarget; }
  const std::shared_ptr<Platform::Render::Material>& DisplayMaterial() const { return displayMaterial; }
  Edit::Tamble* CurrentTamble() const { return tamble; }
  // The set-up behind "Generating..." has finished.
  bool IsReady() const { return ready; }

  // --- Authored data ---
  MapObjectSource currentMapObject;
  Platform::Engine::Handle<Platform::UI::RawImage> displayImage;
  Platform::Engine::Handle<Platform::UI::AspectRatioFitter> aspectRatioFitter;
  // The brush stamp: its alpha is the coverage.
  std::shared_ptr<Platform::Render::Texture2D> drawTexture;
  Platform::Engine::Handle<Platform::UI::RectTransform> brush;
  std::vector<Platform::Engine::Handle<Platform::UI::RectTransform>> drawingFollowIndications;
  std::vector<Platform::Engine::Handle<Platform::UI::RectTransform>> drawingIndications;
  std::vector<Platform::Engine::Handle<Platform::UI::RectTransform>> eraseIndications;
  Platform::Engine::Handle<ButtonInterface> confirmButton;
  Platform::Engine::Handle<ButtonInterface> clearButton;
  Platform::Engine::Handle<ButtonInterface> undoButton;
  Platform::Engine::Handle<ButtonInterface> paintButton;
  Platform::Engine::Handle<ButtonInterface> eraseButton;
  std::vector<BrushSizeButton> brushSizeButtons;
  // The page's controls over the photo: a press starting on one never draws.
  std::vector<Platform::Engine::Handle<Platform::UI::RectTransform>> nondrawableCollisions;
  // The area in which the photo is shown and moved.
  Platform::Engine::Handle<Platform::UI::RectTransform> inputAreaTransform;

protected:
  void OnInit() override;
  void OnInitPage() override;
  void OnEnter() override;
  void OnLeave(UIObject* nextUIObject) override;

  // Hands the baked mask to the drawing: SetImage with its own photo and
  // layers. False when the pipeline failed (the drawing is then as it was).
  virtual bool BakeMask(std::unique_ptr<DataType::Texture2D> mask);

private:
  Platform::Engine::Routine SetUpRoutine();
  Platform::Engine::Routine BakeRoutine();
  void OnPointerUpAnywhere();
  void StampNow(const DrawTransform& stamp);
  void SetPaintKeyword(bool paint);
  void RedrawDisplay();
  void ReleaseTextures();
  void ShowUndoButton();
  Platform::UI::Vector2 PointerPosition() const;
  Platform::UI::Vector2 DisplayScale() const;

  static inline float brushSizeMult = 1.0f;

  Platform::Engine::Handle<Platform::UI::RectTransform> displayImageTransform;
  Edit::Tamble* tamble = nullptr;
  std::unique_ptr<TambleEngine::Utility::Native::MeshRenderPass> meshRenderPass;
  std::shared_ptr<Platform::Render::RenderTexture> maskTexture;
  std::shared_ptr<Platform::Render::RenderTexture> highlightTexture;
  std::shared_ptr<Platform::Render::Material> displayMaterial;
  std::shared_ptr<Platform::Render::RenderTexture> displayTarget;
  std::shared_ptr<Platform::Render::Texture> photoTexture;
  std::vector<Path> paths;
  bool cleared = false;
  bool pointerDown = false;
  bool initPointerDown = false;
  bool skipPointerDown = false;
  float oldDoubleTouchDistance = -1.0f;
  Platform::UI::Vector2 oldZoomPosition{0.0f, 0.0f};
  float singleInputTimer = 0.0f;
  bool drawingPrepared = false;
  bool readyForDrawing = true;
  std::vector<DrawTransform> drawTransformBuffer;
  Platform::UI::Vector2 previousDrawCoordinate{0.0f, 0.0f};
  Mode mode = Mode::Paint;
  Platform::UI::Vector2 brushScale{1.0f, 1.0f};
  float currZoom = 1.0f;
  bool ready = false;
  // Visits of the page, so that a set-up outlived by its visit does nothing.
  bool entered = false;
  int entries = 0;
  bool baking = false;
  bool displayDirty = false;
};

}  // namespace TambleEngine::GraphicalInterface::Editor::Classic
