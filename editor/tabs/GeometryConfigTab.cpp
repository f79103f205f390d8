/*
 * Lets the player paint or erase a mask over a sheet's photo and stores the result in the sheet.
 * OnEnter starts SetUpRoutine, which fetches the photo, builds the highlight and the mask target,
 * and sets ready at its end. From then on UpdateCall turns one touch into stamps and two touches
 * into panning and zooming. Strokes are kept as paths beside the pixels, so Undo can rebuild the
 * mask from its base and the remaining strokes. Confirming runs BakeRoutine, which reads the mask
 * target into a texture and hands it to the sheet. OnLeave releases the textures, so a later visit
 * sets everything up anew.
 */
#include "editor/tabs/GeometryConfigTab.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "editing/Blueprint.h"
#include "editing/Tamble.h"
#include "engine_objects/Creator.h"
#include "engine_objects/Native/RenderTexture.h"
#include "engine_objects/Native/Texture2D.h"
#include "engine_objects/Native/Texture2DUtility.h"
#include "engine_objects/Quad.h"
#include "foundation/BehaviourExtensions.h"
#include "foundation/Debug.h"
#include "photogeo/PhotoGeo/Interface.h"
#include "platform/engine/Clock.h"
#include "platform/render/Graphics.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Shader.h"
#include "platform/ui/Canvas.h"
#include "shell/input/InputHandler.h"
#include "shell/input/UIEventListener.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/pages/UIPage.h"
#include "shell/utility/Utility.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::Editor::Classic {

namespace {

namespace UI = Platform::UI;
namespace Render = Platform::Render;
using Vector2 = UI::Vector2;
using Self = Platform::Engine::Handle<GeometryConfigTab>;
using Loading = LoadingScreenManager;
using Pipeline = Edit::Modules::PhotoGeo::Interface;

// Every page alive, for the class-wide brush size and its buttons.
std::vector<GeometryConfigTab*>& Instances() {
  // Holds bare pointers, which stay valid because the constructor adds each page and the
  // destructor removes it.
  static std::vector<GeometryConfigTab*> instances;
  return instances;
}

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 Div(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

void SetShown(const Platform::Engine::Handle<UI::RectTransform>& object, bool shown) {
  if (object) object->GetSceneObject().SetActive(shown);
}

// Draws with the pass into the target and puts the previous target back.
class TargetScope {
public:
  // The previous target is read before the body replaces it, and sharing it keeps it alive until
  // the destructor makes it active again.
  explicit TargetScope(const std::shared_ptr<Render::RenderTexture>& target)
      : previous(Render::RenderTexture::Active()) {
    Render::RenderTexture::SetActive(target);
  }
  ~TargetScope() { Render::RenderTexture::SetActive(previous); }
  TargetScope(const TargetScope&) = delete;
  TargetScope& operator=(const TargetScope&) = delete;

private:
  std::shared_ptr<Render::RenderTexture> previous;
};

// A copy of the layers that shares only the vectors with them: the sheet
// keeps its own list until SetImage succeeds.
std::optional<Play::Tamble::LayerList> CopyLayers(const Edit::Tamble& tamble) {
  if (!tamble.HasLayerList()) return std::nullopt;
  Play::Tamble::LayerList copy;
  for (const auto& layer : tamble.GetLayerList()) {
    if (const auto* sample = dynamic_cast<const Play::Tamble::SampleLayer*>(layer.get())) {
      copy.push_back(std::make_unique<Play::Tamble::SampleLayer>(*sample));
    } else if (const auto* primitive = dynamic_cast<const Play::Tamble::PrimitiveLayer*>(layer.get())) {
      copy.push_back(std::make_unique<Play::Tamble::PrimitiveLayer>(*primitive));
    } else {
      // A layer of neither kind leaves a null entry, so the layers after it keep their positions
      // in the list.
      copy.push_back(nullptr);
    }
  }
  return copy;
}

std::shared_ptr<Render::Texture> EngineTextureOf(const DataType::SuperDataType* texture) {
  // Null goes in and out: the cast of a null texture, or of one without an engine texture behind
  // it, gives null, and callers test for that.
  const auto* native = dynamic_cast<const DataType::Native::Texture2D*>(texture);
  return native ? native->GetTexture() : nullptr;
}

// Which pixels make geometry now, without the mask: the layer texture of the
// colour classes or the edges, or, with neither, of the photo's alpha (as the
// pipeline itself decides).
std::shared_ptr<Render::RenderTexture> MakeHighlight(const Edit::Tamble& tamble, const DataType::Texture2D& photo,
                                                     const DataType::Quad& quad) {
  const std::vector<float> geometryLayers = tamble.GetGeometryLayers().value_or(std::vector<float>{});
  std::unique_ptr<DataType::RenderTexture> layerTexture;
  Pipeline::GenerateLayerDeltaETexture(photo, tamble.GetLayerList(), quad, layerTexture, tamble.UseEdgeDetection(),
                                       nullptr);
  std::shared_ptr<Render::RenderTexture> highlight;
  if (const auto* native = dynamic_cast<const DataType::Native::RenderTexture*>(layerTexture.get())) {
    highlight = Pipeline::GenerateHighlightTexture(geometryLayers, native->GetRenderTexture());
  } else if (const auto engine = std::dynamic_pointer_cast<Render::Texture2D>(EngineTextureOf(&photo))) {
    Pipeline::EngineTexture alphaTexture;
    Pipeline::EngineTarget alphaTarget;
    Pipeline::GenerateAlphaLayerDeltaETexture(engine, alphaTexture, alphaTarget);
    Pipeline::CropLayerDeltaETexture(quad, engine, alphaTarget);
    highlight = Pipeline::GenerateHighlightTexture(geometryLayers, alphaTarget);
    // Both alpha textures are needed only to make the highlight and are freed here; the highlight
    // itself passes to the caller, and ReleaseTextures destroys it.
    alphaTexture->Destroy();
    alphaTarget->Release();
  }
  if (layerTexture) layerTexture->Destroy();
  Render::RenderTexture::SetActive(nullptr);
  return highlight;
}

void ShowMessage(const std::string& text) {
  if (ConfirmScreen* screen = ConfirmScreen::CreateStandardConfirmScreen(DialogTemplates::basicConfirmScreen)) {
    screen->Set(text, false, {});
  }
}

}  // namespace

// --- Stamps and paths ---

Render::Matrix4x4 GeometryConfigTab::DrawTransform::TRS() const {
  return Render::Matrix4x4::TRS({Coordinate.x, Coordinate.y, 0.0f}, 0.0f, {Scale.x, Scale.y, 0.0f});
}

// --- Brush-size buttons ---

void GeometryConfigTab::BrushSizeButton::Init() {
  if (!button) return;
  // The action keeps the address of this list element, so brushSizeButtons must not grow or be
  // reordered once Init has run.
  button->SetOnClick([this] { SetSelected(true, true, false); });
}

void GeometryConfigTab::BrushSizeButton::SetSelected(bool isSelected, bool useValue, bool selfOnly) {
  // The sweep unselects every button of every page, this one included, so it has to come before
  // this button's own state is set below.
  if (!selfOnly) SetNonSelectedBrushSizeButtons();
  if (useValue) {
    brushSizeMult = sizeMult;
    UpdateBrushSize();
  }
  selected = isSelected;
  if (button) button->SetCustomHighlightActive(isSelected, SELECTEDBRUSHSIZEKEY, true);
}

void GeometryConfigTab::UpdateBrushSize() {
  for (GeometryConfigTab* page : Instances()) page->SetBrushSize(brushSizeMult * brushSizeStart);
}

void GeometryConfigTab::SetNonSelectedBrushSizeButtons() {
  // Self only: a button set unselected must not unselect the others again.
  for (GeometryConfigTab* page : Instances()) {
    for (BrushSizeButton& sizeButton : page->brushSizeButtons) sizeButton.SetSelected(false, false, true);
  }
}

// --- Life cycle ---

GeometryConfigTab::GeometryConfigTab() { Instances().push_back(this); }

// Leaving the list first means a brush-size change can no longer reach this page.
GeometryConfigTab::~GeometryConfigTab() {
  std::erase(Instances(), this);
  ReleaseTextures();
}

void GeometryConfigTab::OnInit() {
  UIObject::OnInit();
  if (displayImage) displayImageTransform = &displayImage->GetRectTransform();
  const Self self(this);
  const auto bind = [self](void (GeometryConfigTab::*action)()) {
    return [self, action] {
      if (self) (self.Get()->*action)();
    };
  };
  if (confirmButton) confirmButton->SetOnClick(bind(&GeometryConfigTab::OnConfirmButton));
  if (clearButton) clearButton->SetOnClick(bind(&GeometryConfigTab::OnClearButton));
  if (undoButton) undoButton->SetOnClick(bind(&GeometryConfigTab::Undo));
  if (paintButton) {
    paintButton->SetOnClick([self] {
      if (self) self->SetMode(Mode::Paint);
    });
  }
  if (eraseButton) {
    eraseButton->SetOnClick([self] {
      if (self) self->SetMode(Mode::Erase);
    });
  }
  for (BrushSizeButton& sizeButton : brushSizeButtons) sizeButton.Init();
  // Without a graphics context both the mesh pass and the display material stay null: StampNow
  // then draws nothing and RedrawDisplay shows the bare photo.
  if (Render::GraphicsContext::Current()) {
    meshRenderPass = std::make_unique<TambleEngine::Utility::Native::MeshRenderPass>(drawShaderName);
    meshRenderPass->Material()->SetMainTexture(drawTexture);
    displayMaterial = std::make_shared<Render::Material>(Render::Shader::Find(displayShaderName));
  }
}

void GeometryConfigTab::OnInitPage() {
  UIObject::OnInitPage();
  UIPage* page = MyUIPage();
  CanvasEventCaller* caller = page ? page->GetCanvasEventCaller() : nullptr;
  const auto listenerOf = [caller](Platform::Engine::SceneObject& object) -> UIEventListener& {
    return caller ? Utility::AssignUIEventListener(object, *caller) : Utility::AssignUIEventListener(object);
  };
  const Self self(this);
  if (displayImage) {
    displayImage->SetRaycastTarget(true);
    UIEventListener& listener = listenerOf(displayImage->GetSceneObject());
    listener.SetPointerEnter([self] {
      // Entering the photo only notes a possible start. A control lying over the photo may report
      // its own pointer-enter before or after this one, so UpdateCall looks at both flags together
      // and lets the control win.
      if (self && !self->pointerDown) self->initPointerDown = true;
    });
    listener.SetPointerUpAnywhere([self] {
      if (self) self->OnPointerUpAnywhere();
    });
  }
  for (const auto& control : nondrawableCollisions) {
    if (!control) continue;
    listenerOf(control->GetSceneObject()).SetPointerEnter([self] {
      if (self) self->skipPointerDown = true;
    });
  }
}

void GeometryConfigTab::OnEnter() {
  UIObject::OnEnter();
  cleared = false;
  pointerDown = false;
  initPointerDown = false;
  skipPointerDown = false;
  ready = false;
  entered = true;
  // Numbers this visit, so that a set-up routine still waiting from an earlier one can tell that
  // it is out of date.
  ++entries;
  SetMode(Mode::Paint);
  if (displayImage) displayImage->GetSceneObject().SetActive(false);
  ResetDrawing();
  BehaviourExtensions::SafeStartCoroutine(*this, SetUpRoutine(), false);
}

Platform::Engine::Routine GeometryConfigTab::SetUpRoutine() {
  Loading::BeginLoading(generatingText, Loading::LoadingType::POPUPSCREEN, false, 0.0f, true);
  // The number is taken before the wait. If the player leaves and returns during it, entered is
  // true again but entries has gone from, say, 1 to 2, and the first routine stops while the
  // second does the work.
  const int entry = entries;
  BehaviourExtensions::WaitOneFrame oneFrame;
  co_await oneFrame;
  if (!entered || entries != entry) {
    // Left (or entered again) before the set-up ran: nothing to set up for this visit.
    Loading::EndLoading(Loading::EndLoadingType::ONLYOVERRIDEABLE);
    co_return;
  }
  Edit::Blueprint* mapObject = currentMapObject ? currentMapObject() : nullptr;
  tamble = mapObject ? mapObject->GetResource<Edit::Tamble>() : nullptr;
  const auto* photo = tamble ? dynamic_cast<const DataType::Texture2D*>(tamble->GetColorTexture()) : nullptr;
  photoTexture = EngineTextureOf(photo);
  if (!photoTexture) {
    // Nothing to draw on: the player goes back to the map.
    Debug::LogError(std::string(className) + ": The map object has no photo to draw on.");
    Loading::EndLoading(Loading::EndLoadingType::ONLYOVERRIDEABLE);
    BackToPrevious();
    co_return;
  }
  const int width = photoTexture->Width();
  const int height = photoTexture->Height();

  // The full quad is made only when the sheet has no crop quad of its own. The reference below may
  // point into it, so it has to live as long as that reference is used.
  const std::unique_ptr<DataType::Quad> fullQuad = tamble->GetCropQuad() ? nullptr : DataType::Creator::Quad();
  const DataType::Quad& quad = tamble->GetCropQuad() ? *tamble->GetCropQuad() : *fullQuad;
  highlightTexture = MakeHighlight(*tamble, *photo, quad);

  // The mask has the photo's size, so both share the same coordinates and a stamp lands on the
  // pixel under the finger.
  maskTexture = std::make_shared<Render::RenderTexture>(width, height, 0, Render::RenderTextureFormat::ARGB32);
  maskTexture->SetName("GeometryConfigMask");
  if (aspectRatioFitter) aspectRatioFitter->SetAspectRatio(static_cast<float>(width) / static_cast<float>(height));
  if (displayMaterial) {
    displayMaterial->SetMainTexture(photoTexture);
    displayMaterial->SetTexture(highlightProperty, highlightTexture);
    displayMaterial->SetTexture(maskProperty, maskTexture);
  }
  // Fills the new target with the sheet's stored mask, or with black; before this its contents are
  // undefined.
  ResetResources(false, false);
  if (displayImage) displayImage->GetSceneObject().SetActive(true);
  ResetDisplayTransform();
  if (brushSizeButtons.size() >= 2) brushSizeButtons[1].SetSelected(true, true, false);
  // Selecting a button above already sets the size; this call covers a page with fewer than two
  // buttons.
  UpdateBrushSize();
  RedrawDisplay();
  Loading::EndLoading(Loading::EndLoadingType::ONLYOVERRIDEABLE);
  // Set last, because UpdateCall handles no touch before it and so cannot draw into a half-built
  // page.
  ready = true;
}

void GeometryConfigTab::OnLeave(UIObject* nextUIObject) {
  UIObject::OnLeave(nextUIObject);
  // Tells a set-up routine that is still waiting for its frame to give up.
  entered = false;
  ReleaseTextures();
  paths.clear();
  ready = false;
}

void GeometryConfigTab::ReleaseTextures() {
  if (highlightTexture) {
    highlightTexture->Destroy();
    highlightTexture.reset();
  }
  if (maskTexture) {
    maskTexture->Release();
    maskTexture.reset();
  }
  if (displayTarget) {
    displayTarget->Destroy();
    displayTarget.reset();
  }
  // The material outlives the visit, so its references to the textures freed above are taken out.
  if (displayMaterial) {
    displayMaterial->SetMainTexture(nullptr);
    displayMaterial->SetTexture(highlightProperty, nullptr);
    displayMaterial->SetTexture(maskProperty, nullptr);
  }
  if (displayImage) displayImage->SetTexture(nullptr);
  // The photo comes from the sheet, so the page only drops its share and does not destroy it.
  photoTexture.reset();
}

// --- The mask ---

void GeometryConfigTab::ResetResources(bool resetMask, bool resetPath) {
  std::shared_ptr<Render::Texture> base;
  // The stored mask is the base unless the player has cleared. Because cleared stays set for the
  // rest of the visit, an Undo after a clear starts from black and does not bring the stored mask
  // back.
  if (tamble && !resetMask && !cleared) base = EngineTextureOf(tamble->GetMaskTexture());
  if (!base) base = Render::Texture2D::Black();
  if (maskTexture) {
    Render::Graphics::Blit(base, maskTexture);
    Render::RenderTexture::SetActive(nullptr);
    displayDirty = true;
  }
  pointerDown = false;
  ResetDrawing();
  if (resetPath) paths.clear();
  ShowUndoButton();
}

void GeometryConfigTab::ShowUndoButton() {
  if (undoButton) undoButton->GetSceneObject().SetActive(!paths.empty());
}

void GeometryConfigTab::SetPaintKeyword(bool paint) {
  if (!meshRenderPass) return;
  if (paint) {
    meshRenderPass->Material()->EnableKeyword(paintKeyword);
  } else {
    meshRenderPass->Material()->DisableKeyword(paintKeyword);
  }
}

void GeometryConfigTab::StampNow(const DrawTransform& stamp) {
  if (meshRenderPass) meshRenderPass->Execute(0, stamp.TRS());
}

// Stamps the mask and records the stamp in the newest path, so a stroke must have been opened by
// PrepareDrawing first; otherwise the stamp would join the stroke before it and be undone with
// that one.
void GeometryConfigTab::Draw(const DrawTransform& stamp) {
  if (!maskTexture) return;
  {
    const TargetScope scope(maskTexture);
    StampNow(stamp);
  }
  if (!paths.empty()) paths.back().Add(stamp);
  displayDirty = true;
}

void GeometryConfigTab::FillBetween(Vector2 from, Vector2 to, Vector2 scale) {
  // The step shrinks with currZoom, as the stamps do with the display scale, but not below a tenth
  // of fillStep, which bounds the number of stamps.
  const float step = std::max(0.1f, currZoom) * fillStep;
  const Vector2 delta = to - from;
  const float distance = Length(delta);
  // Both ends are left to the caller. For a distance of 1 and a step of 0.3 the count is 3 and the
  // spacing 1 / 4, giving stamps at 0.25, 0.5 and 0.75. Two equal points give a count of 0 and
  // return before the division by the distance.
  const int count = static_cast<int>(std::floor(distance / step));
  if (count <= 0) return;
  const Vector2 direction{delta.x / distance, delta.y / distance};
  const float spacing = distance / static_cast<float>(count + 1);
  for (int i = 1; i <= count; ++i) {
    const float along = spacing * static_cast<float>(i);
    Draw({{from.x + direction.x * along, from.y + direction.y * along}, scale});
  }
}

// Replays the strokes in the order they were made, as a later erase has to win over an earlier
// paint. It uses StampNow, since Draw would add each stamp to the last path again while that path
// is being read.
void GeometryConfigTab::DrawAllPaths() {
  if (!maskTexture) return;
  {
    const TargetScope scope(maskTexture);
    for (const Path& path : paths) {
      SetPaintKeyword(path.Paint);
      for (const DrawTransform& stamp : path) StampNow(stamp);
    }
  }
  displayDirty = true;
}

void GeometryConfigTab::Undo() {
  if (paths.empty()) return;
  ShakeScreen(1.0f, 1.0f);
  paths.pop_back();
  // A stamp cannot be taken out of the pixels, so the mask goes back to its base and the strokes
  // that are left are drawn again.
  ResetResources(false, false);
  DrawAllPaths();
}

// --- Strokes ---

Vector2 GeometryConfigTab::PointerPosition() const {
  const UI::Vector3 pointer = InputHandler::CurrentPosition();
  return {pointer.x, pointer.y};
}

Vector2 GeometryConfigTab::DisplayScale() const {
  if (!displayImageTransform) return {1.0f, 1.0f};
  const UI::Vector3 scale = displayImageTransform->LocalScale();
  return {scale.x, scale.y};
}

GeometryConfigTab::DrawTransform GeometryConfigTab::GetDrawTransform(Vector2 screenPoint) const {
  Vector2 st{};
  if (displayImageTransform) Utility::GetLocalRectPoint(*displayImageTransform, screenPoint, st, true);
  // Turns 0..1 across the photo into the -1..1 of the drawing, so 0.75 becomes 0.5. Dividing by
  // the display scale keeps the brush the same size on screen: 0.2 at scale 2 gives a stamp of
  // 0.1, which the zoom shows twice as large.
  return {{st.x * 2.0f - 1.0f, st.y * 2.0f - 1.0f}, Div(brushScale, DisplayScale())};
}

// Ends the one-finger input under way and returns its state to the start. Stamps already drawn
// stay in the mask and in their path.
void GeometryConfigTab::ResetDrawing() {
  // A tap shorter than the delay is still drawn.
  if (singleInputTimer > 0.0f && singleInputTimer < singleInputDelay && InputHandler::TouchCount() == 0 &&
      InputHandler::LastInput().touchCount == 1) {
    PrepareDrawing();
  }
  SetShown(brush, false);
  for (const auto& indication : drawingFollowIndications) {
    if (!indication) continue;
    indication->SetPosition({0.0f, 0.0f, 0.0f});
    SetShown(indication, false);
  }
  drawTransformBuffer.clear();
  drawingPrepared = false;
  // Zero in both coordinates stands for no previous stamp, so the next stroke is not joined to the
  // end of this one.
  previousDrawCoordinate = {0.0f, 0.0f};
  singleInputTimer = 0.0f;
}

void GeometryConfigTab::PrepareDrawing() {
  SetShown(brush, true);
  SetPaintKeyword(mode == Mode::Paint);
  // Opened before the first Draw below, which adds its stamps to the last path. The path also
  // remembers paint or erase, so a replay does not depend on the mode chosen later.
  paths.emplace_back(mode == Mode::Paint);
  // Draws the samples held back during the delay. With three samples the loop joins and stamps the
  // first two and the line after it stamps the third; a single sample skips the loop, and writing
  // the test as i + 1 keeps an empty buffer from wrapping below zero.
  for (std::size_t i = 0; i + 1 < drawTransformBuffer.size(); ++i) {
    FillBetween(drawTransformBuffer[i + 1].Coordinate, drawTransformBuffer[i].Coordinate, drawTransformBuffer[i].Scale);
    Draw(drawTransformBuffer[i]);
  }
  if (!drawTransformBuffer.empty()) Draw(drawTransformBuffer.back());
  drawTransformBuffer.clear();
  drawingPrepared = true;
}

void GeometryConfigTab::OnPointerUpAnywhere() {
  if (!pointerDown) return;
  pointerDown = false;
  ResetDrawing();
  // Comes after ResetDrawing, which may just have added a path for a short tap.
  ShowUndoButton();
}

void GeometryConfigTab::UpdateCall() {
  UIObject::UpdateCall();
  if (ready) {
    const int touches = InputHandler::TouchCount();
    const int previousTouches = InputHandler::LastInput().touchCount;
    if (skipPointerDown) {
      skipPointerDown = false;
      initPointerDown = false;
    } else if (initPointerDown) {
      pointerDown = true;
      initPointerDown = false;
    }
    bool showBrush = true;
    if (touches == 2) {
      // A second finger ends a stroke that has begun. One still within the delay has no stamps
      // yet, and its samples are thrown away below, so a pinch that starts with one finger leaves
      // no mark.
      if (drawingPrepared) ResetDrawing();
      const auto& list = *InputHandler::Touches();
      const Vector2 middle = (list[0].position + list[1].position) * 0.5f;
      const float distance = InputHandler::TouchDistance();
      // The first frame with two fingers has no earlier distance or middle to compare with, so it
      // only records them.
      if (previousTouches == 2 && inputAreaTransform && displayImageTransform) {
        Vector2 m1{};
        Vector2 m0{};
        Utility::GetLocalRectPoint(*inputAreaTransform, middle, m1, false);
        Utility::GetLocalRectPoint(*inputAreaTransform, oldZoomPosition, m0, false);
        const Vector2 position =
            displayImageTransform->AnchoredPosition() + Mul(m1 - m0, displayImageTransform->Size()) * panSpeed;
        SetDisplayTransform(&position, nullptr);
        // Fingers moving apart from 100 to 120 give a delta of -20 * zoomSpeed, which Zoom
        // subtracts and so adds to the scale.
        Zoom((oldDoubleTouchDistance - distance) * zoomSpeed, middle);
      } else {
        singleInputTimer = 0.0f;
        drawTransformBuffer.clear();
      }
      oldDoubleTouchDistance = distance;
      oldZoomPosition = middle;
      // Stays false until no finger is down, so lifting one finger after a pinch does not start a
      // stroke with the other.
      readyForDrawing = false;
    } else {
      if (pointerDown && readyForDrawing) {
        // Samples are collected until the delay has passed. With a delay of 0.1 and frames of 0.04
        // the timer reads 0.04, 0.08 and 0.12, so three samples are held and the stroke opens in
        // the third frame, starting where the finger came down.
        if (singleInputTimer < singleInputDelay && previousTouches == 1) {
          drawTransformBuffer.push_back(GetDrawTransform(PointerPosition()));
          singleInputTimer += static_cast<float>(Platform::Engine::Clock::DeltaTime());
        }
        if (singleInputTimer >= singleInputDelay) {
          if (!drawingPrepared) PrepareDrawing();
          const DrawTransform stamp = GetDrawTransform(PointerPosition());
          if (previousDrawCoordinate.x != 0.0f || previousDrawCoordinate.y != 0.0f) {
            FillBetween(previousDrawCoordinate, stamp.Coordinate, stamp.Scale);
          }
          Draw(stamp);
          previousDrawCoordinate = stamp.Coordinate;
        }
      }
      if (touches <= 1 && !pointerDown) {
        if (touches == 0 && !readyForDrawing) readyForDrawing = true;
        showBrush = false;
      }
    }
    if (showBrush) {
      Vector2 st{};
      if (displayImageTransform) {
        Utility::GetLocalRectPoint(*displayImageTransform, PointerPosition(), st, true);
        const Vector2 at = Utility::RectSTCoordToScreenPos(*displayImageTransform, st);
        const bool shown = touches == 1 && readyForDrawing;
        if (brush) brush->SetPosition({at.x, at.y, 0.0f});
        SetShown(brush, shown);
        for (const auto& indication : drawingFollowIndications) {
          if (!indication) continue;
          indication->SetPosition({at.x, at.y, 0.0f});
          SetShown(indication, shown && mode == Mode::Paint);
        }
      }
      if (touches == 0 && !readyForDrawing) readyForDrawing = true;
    }
  }
  // Stamps only mark the display as dirty, so however many land in one frame, the photo is
  // composed once.
  if (displayDirty) RedrawDisplay();
}

void GeometryConfigTab::RedrawDisplay() {
  displayDirty = false;
  if (!displayImage || !photoTexture) return;
  if (!displayMaterial) {
    displayImage->SetTexture(photoTexture);
    return;
  }
  // The target is kept between redraws and made anew only when its size no longer fits the photo.
  if (!displayTarget || displayTarget->Width() != photoTexture->Width() ||
      displayTarget->Height() != photoTexture->Height()) {
    if (displayTarget) displayTarget->Destroy();
    displayTarget = std::make_shared<Render::RenderTexture>(photoTexture->Width(), photoTexture->Height());
    displayTarget->SetName("GeometryConfigDisplay");
  }
  {
    // Sets the target that is active already, so the scope's effect is to put it back after the
    // blit.
    const TargetScope scope(Render::RenderTexture::Active());
    Render::Graphics::Blit(photoTexture, displayTarget, *displayMaterial);
  }
  displayImage->SetTexture(displayTarget);
}

// --- The view ---

void GeometryConfigTab::Zoom(float delta, Vector2 screenPoint) {
  if (!displayImageTransform) return;
  const float current = displayImageTransform->LocalScale().x;
  // The scale does not go below 1, the size set by ResetDisplayTransform.
  const float newScale = std::max(current - delta, 1.0f);
  currZoom = 1.0f / current;
  Vector2 p0{};
  Utility::GetLocalRectPoint(*displayImageTransform, screenPoint, p0, false);
  SetDisplayTransform(nullptr, &newScale);
  Vector2 p1{};
  // Read after the new scale and its clamping, so the difference to p0 is how far the photo has
  // slipped under the fingers. For a photo 100 wide going from 1 to 2 with the fingers 25 right of
  // its centre, p0 - p1 is 0.125 and the photo moves 0.125 * 100 * 2 = 25 to the left, which
  // brings the same point back.
  Utility::GetLocalRectPoint(*displayImageTransform, screenPoint, p1, false);
  const Vector2 position =
      displayImageTransform->AnchoredPosition() + Mul(p1 - p0, displayImageTransform->Size()) * newScale;
  SetDisplayTransform(&position, nullptr);
}

// Applies whichever of the two is given, then shifts the photo so that its edges do not come
// inside the input area. Zoom relies on this clamping and measures only after it.
void GeometryConfigTab::SetDisplayTransform(const Vector2* position, const float* scale) {
  if (!displayImageTransform || !inputAreaTransform) return;
  UI::RectTransform& photo = *displayImageTransform;
  if (position) photo.SetAnchoredPosition(*position);
  if (scale) photo.SetLocalScale({*scale, *scale, 1.0f});
  const float k = photo.LocalScale().x;
  const Vector2 size = photo.Size();
  const Vector2 area = inputAreaTransform->Size();
  // An area without a size would be divided by below; position and scale are already set by then,
  // only the clamping is left out.
  if (area.x <= 0.0f || area.y <= 0.0f) return;
  const auto bounds = [&](Vector2 anchored, Vector2& lo, Vector2& hi) {
    lo = Div(anchored - size * (0.5f * k), area) + Vector2{0.5f, 0.5f};
    hi = Div(anchored + size * (0.5f * k), area) + Vector2{0.5f, 0.5f};
  };
  // Edges are fractions of the area, 0 to 1. A photo 50 wide at scale 2 in an area 100 wide, moved
  // to 20, spans 0.2 to 1.2, so the shift is -0.2. The first pass takes that times 50 and reaches
  // 10, the second takes the remaining -0.1 times 100 and reaches 0.
  const auto shiftOf = [](float lo, float hi) { return hi < 1.0f ? 1.0f - hi : (lo > 0.0f ? -lo : 0.0f); };
  Vector2 a = photo.AnchoredPosition();
  Vector2 lo{};
  Vector2 hi{};
  bounds(a, lo, hi);
  a = a + Mul({shiftOf(lo.x, hi.x), shiftOf(lo.y, hi.y)}, size);
  // A move far past an edge is not covered by a shift in photo units (it can
  // overshoot to the other side): such an axis is clamped in area units.
  bounds(a, lo, hi);
  a = a + Mul({shiftOf(lo.x, hi.x), shiftOf(lo.y, hi.y)}, area);
  photo.SetAnchoredPosition(a);
}

void GeometryConfigTab::ResetDisplayTransform() {
  const Vector2 origin{0.0f, 0.0f};
  const float one = 1.0f;
  SetDisplayTransform(&origin, &one);
  if (!displayImageTransform) return;
  displayImageTransform->SetAnchorMax({1.0f, 1.0f});
  displayImageTransform->SetOffsetMin({0.0f, 0.0f});
  displayImageTransform->SetOffsetMax({0.0f, 0.0f});
  // The offsets set above stretch the photo over its parent, so the fitter has to run again to
  // restore the aspect ratio.
  if (aspectRatioFitter) aspectRatioFitter->Apply();
}

// --- Brush and mode ---

void GeometryConfigTab::SetBrushSize(float scale) {
  if (!inputAreaTransform) return;
  UI::Canvas* canvas = inputAreaTransform->GetSceneObject().GetComponentInParent<UI::Canvas>(true);
  UI::Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
  const Vector2 canvasSize = root ? UI::RectTransform::Of(root->GetSceneObject()).Size() : Vector2{1.0f, 1.0f};
  const Vector2 area = inputAreaTransform->Size();
  if (brush) brush->SetSizeDelta({canvasSize.y * scale * 1.5f, canvasSize.y * scale * 1.5f});
  if (area.x <= 0.0f || area.y <= 0.0f) return;
  // The size is a share of the canvas height, turned into shares of the area per axis so the brush
  // stays as wide as it is high. With a canvas 1000 high, a scale of 0.1 and an area 500 by 1000,
  // the brush is 100 units and brushScale is 0.2 by 0.1.
  brushScale = Vector2{area.y / area.x, 1.0f} * (canvasSize.y * scale / area.y);
}

// Changes only the mode and its marks. The shader keyword follows when the next stroke opens, so a
// stroke already begun keeps its kind.
void GeometryConfigTab::SetMode(Mode newMode) {
  mode = newMode;
  if (paintButton) paintButton->SetCustomHighlightActive(mode == Mode::Paint, selectedToolHighlightKey, false);
  if (eraseButton) eraseButton->SetCustomHighlightActive(mode == Mode::Erase, selectedToolHighlightKey, false);
  for (const auto& indication : drawingIndications) SetShown(indication, mode == Mode::Paint);
  for (const auto& indication : eraseIndications) SetShown(indication, mode == Mode::Erase);
}

// --- Clear and confirm ---

void GeometryConfigTab::OnClearButton() {
  ConfirmScreen* screen = ConfirmScreen::CreateStandardConfirmScreen(DialogTemplates::basicConfirmScreen);
  if (!screen) return;
  const Self self(this);
  screen->Set(resetText, true, [self] {
    if (!self) return;
    self->ShakeScreen(2.0f, 1.2f);
    self->ResetDisplayTransform();
    // Also lets OnConfirmButton go on with no strokes at all, since an emptied mask is a change
    // worth storing.
    self->cleared = true;
    self->ResetResources(true, true);
  });
}

void GeometryConfigTab::OnConfirmButton() {
  // Nothing was drawn or cleared, so the sheet keeps its mask and no question is asked.
  if (!cleared && paths.empty()) {
    BackToPrevious();
    return;
  }
  ConfirmScreen* screen = ConfirmScreen::CreateStandardConfirmScreen(DialogTemplates::basicConfirmScreen);
  if (!screen) return;
  const Self self(this);
  screen->Set(confirmText, true, [self] {
    // A second confirmation while a bake is running is dropped; BakeRoutine resets the flag
    // whether or not it succeeds.
    if (!self || self->baking) return;
    self->baking = true;
    BehaviourExtensions::SafeStartCoroutine(*self, self->BakeRoutine(), false);
  });
}

Platform::Engine::Routine GeometryConfigTab::BakeRoutine() {
  Loading::BeginLoading(generatingText, Loading::LoadingType::POPUPSCREEN, false, 0.0f, true);
  BehaviourExtensions::WaitOneFrame oneFrame;
  co_await oneFrame;
  bool baked = false;
  // The target is checked after the waited frame because leaving the page meanwhile releases it;
  // the bake then counts as failed.
  if (maskTexture) {
    auto engineMask = DataType::Native::Texture2D::Utility::ToTexture2D(maskTexture, false, false,
                                                                        Render::TextureFormat::ARGB32, maskTextureName);
    if (engineMask) {
      baked = BakeMask(std::make_unique<DataType::Native::Texture2D>(
          std::move(engineMask), false, DataType::Texture2D::Encode::PNG, DataType::Texture2D::FilterMode::BILINEAR));
    }
  }
  Loading::EndLoading(Loading::EndLoadingType::ONLYOVERRIDEABLE);
  baking = false;
  if (!baked) {
    // The drawing is as it was; the strokes stay so the player can retry.
    ShowMessage(bakeFailedText);
    co_return;
  }
  BehaviourExtensions::WaitOneFrame nextFrame;
  co_await nextFrame;
  BackToPrevious();
}

bool GeometryConfigTab::BakeMask(std::unique_ptr<DataType::Texture2D> mask) {
  if (!tamble) return false;
  // Colour texture and layers go in as they are and only the mask is new. The layers are handed
  // over as a copy, so a refused image leaves the sheet's own list untouched, and the result tells
  // BakeRoutine whether to return or to show the failure.
  return tamble->SetImage(Edit::Tamble::TextureChoice::Keep(), CopyLayers(*tamble), std::move(mask));
}

}  // namespace TambleEngine::GraphicalInterface::Editor::Classic
