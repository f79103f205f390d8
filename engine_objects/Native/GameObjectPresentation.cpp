// The resource, colour, animation, sound and camera operations of the
// engine-backed game object. Colours, textures and scale-offsets go into the
// sheet renderer's property block on one shared material; engine parts an
// object lacks (sheet, renderer, camera, audio source, animation) make these
// do nothing or give their stated defaults.
#include <array>
#include <string>
#include <utility>

#include "engine_objects/Creator.h"
#include "engine_objects/LayerHandle.h"
#include "engine_objects/Native/AnimationClip.h"
#include "engine_objects/Native/AudioClip.h"
#include "engine_objects/Native/GameObject.h"
#include "engine_objects/Native/Geometry.h"
#include "engine_objects/Native/Mesh.h"
#include "engine_objects/Native/Texture2D.h"
#include "engine_objects/Native/Utility/CameraMeshController.h"
#include "engine_objects/Native/Utility/GameObjectLink.h"
#include "engine_objects/Native/Utility/GameObjectUtility.h"
#include "engine_objects/Native/Utility/ParticleStop.h"
#include "engine_objects/ShadowMaker/LightEmitter.h"
#include "foundation/Debug.h"
#include "foundation/MaterialManager.h"
#include "foundation/SceneRoutineHost.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Animation.h"

namespace TambleEngine::DataType::Native {

using Platform::Engine::Handle;
using Platform::Engine::Routine;
using Platform::Render::CameraComponent;
using Platform::Render::Color;
using Platform::Render::MeshRenderer;
using Utility::GameObjectUtility;
using MaterialManager = TambleEngine::Utility::Native::MaterialManager;
namespace Kinds = Utility::Kinds;

namespace {

constexpr const char* sheetShader = "TambleEngine/Play/Transparent";
constexpr Color white{1, 1, 1, 1};

std::string Message(const char* operation, const std::string& sentence) {
  return std::string(GameObject::className) + "." + operation + ": " + sentence;
}

struct NamedColor {
  const char* name;
  Color color;
};

// The size must match the number of entries. A larger one would leave entries whose name is null,
// and the comparison in GameObject::NamedColor() cannot take a null pointer. Both spellings of
// grey are listed because the lookup is an exact match.
constexpr std::array<NamedColor, 16> namedColors{{
    {"green", {0, 1, 0, 1}},
    {"yellow", {1, 0.92156863f, 0.015686275f, 1}},
    {"pink", {1, 0.8f, 0.8f, 1}},
    {"-", {1, 0.7529412f, 0.44705883f, 1}},
    {"+", {0.7294118f, 0.8f, 0.36862746f, 1}},
    {"red", {1, 0, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"blue", {0, 0, 1, 1}},
    {"whiteTransparent01", {1, 1, 1, 0.5f}},
    {"whiteTransparent02", {1, 1, 1, 0.25f}},
    {"whiteTransparent03", {1, 1, 1, 0.1f}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"white", {1, 1, 1, 1}},
}};

// Mixes each channel, alpha included: 0.2 towards 1.0 at t = 0.25 gives 0.4. The factor is not
// clamped, so the caller keeps it between 0 and 1, as the loop in Fade() does.
Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Looks the renderer up again on every call, because a fade runs over many frames and the sheet
// can be gone by then. A null renderer is passed on to the material manager.
void Show(const Handle<MeshRenderer>& renderer, Color color) {
  MeshRenderer* target = renderer.Get();
  MaterialManager::SetPropertyBlock(target ? &target->GetRenderer() : nullptr,
                                                     [color](auto& block) { block.SetColor("_Color", color); });
}

// Shows from..to over the duration, one step a frame; none when it is 0.
Routine Fade(Handle<MeshRenderer> renderer, Color from, Color to, float duration) {
  // The condition also guards the division: with a duration of 0 or less the body is not entered.
  // The first step has timer 0 and shows the start colour.
  for (float timer = 0; timer < duration; timer += static_cast<float>(Platform::Engine::Clock::DeltaTime())) {
    Show(renderer, Lerp(from, to, timer / duration));
    co_await Platform::Engine::NextFrame();
  }
  // The last step of the loop stops short of the end, so the exact target is set here. With 0.1 s
  // frames and a duration of 0.25 s the loop shows 0, 40 and 80 percent, and this line the rest.
  Show(renderer, to);
}

// The parameters are copies, since a routine outlives the call that starts it and references to
// the caller's values would dangle.
Routine LerpRoutine(Handle<MeshRenderer> renderer, Color start, Color target, float duration) {
  co_await Fade(renderer, start, target, duration);
  co_await Platform::Engine::NextFrame();
}

Routine PunchRoutine(Handle<MeshRenderer> renderer, Color start, Color target, float timeTo, float timeBack) {
  // The first fade ends on the target and the second starts from it, so there is no jump between
  // them. Together they take about timeTo plus timeBack and leave the start colour showing.
  co_await Fade(renderer, start, target, timeTo);
  co_await Fade(renderer, target, start, timeBack);
  co_await Platform::Engine::NextFrame();
}

// Halvings of the mask while it is above 1: 1 gives 0, 512 gives 9.
int MaskToLayerIndex(int mask) {
  int index = 0;
  // For a mask with several bits the highest one decides: 6 becomes 3 and then 1, which gives 2. A
  // mask of 0 or below skips the loop and gives 0.
  for (; mask > 1; mask >>= 1) ++index;
  return index;
}

template <class T>
T* EngineItem(SuperDataType* item) {
  // A null item, or one of another implementation of the interface, gives null, so callers test a
  // single pointer for both cases.
  return dynamic_cast<T*>(item);
}

// The engine object's component of that type; null without either.
template <class T>
T* ComponentOf(const Platform::Engine::SceneObject* object) {
  return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

// --- Resources ---

void GameObject::SetTamble(ISheetResource* tamble) {
  // The old sheet goes first, even for a null resource, so SetTamble(nullptr) is the way to clear
  // the object. This also gives back a light made by SetController(), which therefore has to be
  // called after this method.
  RemoveSheetChildren();
  SceneObject* object = gameObject.Get();
  if (!tamble || !object) return;
  // The colour texture decides whether there is a sheet at all. Without one the method ends here
  // and the object stays empty.
  auto* colorTexture = EngineItem<Native::Texture2D>(tamble->GetColorTexture());
  if (!colorTexture || !colorTexture->GetTexture()) return;

  SceneObject* sheet = GameObjectUtility::CreateGameObject(
      "TambleObject", object, {Kinds::MeshFilter(), Kinds::MeshRenderer(), Kinds::Animation()});
  tambleObject = sheet;
  // A recycled sheet may still carry another scale, so it is put back to 1 before use.
  if (auto* transform = Platform::Engine::Transform::Of(*sheet)) transform->SetLocalScale({1, 1, 1});
  auto* renderer = sheet->GetComponent<MeshRenderer>();
  meshRenderer = renderer;
  renderer->castShadows = false;
  renderer->receiveShadows = false;
  renderer->useLightProbes = false;
  renderer->useReflectionProbes = false;
  renderer->motionVectors = false;
  // A pooled sheet would otherwise show its earlier user's colour and picture.
  renderer->GetRenderer().SetPropertyBlock({});
  sheet->GetComponent<Platform::UI::Animation>()->cullingType = Platform::UI::Animation::CullingType::BasedOnRenderers;

  auto* filter = sheet->GetComponent<Platform::Render::MeshFilter>();
  auto* mesh = EngineItem<Native::Mesh>(tamble->GetMesh());
  if (mesh && mesh->GetMesh()) {
    filter->SetSharedMesh(mesh->GetMesh());
  } else {
    // The mesh is cleared on purpose: a pooled filter could otherwise keep the mesh of its earlier
    // user. The sheet itself stays, and only the error tells of the missing mesh.
    filter->SetSharedMesh(nullptr);
    Debug::LogError(Message("SetTamble", "Adding tamble without mesh."));
  }
  renderer->GetRenderer().SetSharedMaterial(MaterialManager::LoadMaterial(sheetShader, {}));
  auto* display = EngineItem<Native::Texture2D>(tamble->GetDisplayTexture());
  std::shared_ptr<Platform::Render::Texture> picture = display ? display->GetTexture() : nullptr;
  // The picture goes into the property block, not into the material, because other sheets share
  // that material. It has to follow the clearing of the block above, which would wipe it.
  MaterialManager::SetPropertyBlock(&renderer->GetRenderer(),
                                                     [&picture](auto& block) { block.SetTexture("_MainTex", picture); });

  auto* geometry = EngineItem<Native::Geometry>(tamble->GetGeometry());
  // AttachGeometry() sets the bound size from the geometry, so this path returns before the mesh
  // bounds are used. Without collider geometry the size comes from the mesh, and without a mesh
  // the stored size is left alone.
  if (geometry && geometry->CanGenerateCollider()) {
    AttachGeometry(*geometry, tamble->GetContinuousCollisionDetection() ? CollisionDetectionMode::Continuous
                                                                        : CollisionDetectionMode::Discrete);
    return;
  }
  if (const auto& shown = filter->SharedMesh()) {
    const auto size = shown->GetBounds().size;
    SetTambleLocalBoundSize(size.x, size.y);
  }
}

void GameObject::SetBehavior(IBehaviorResource* behavior) {
  // The old scripts are dropped before the null test, so a null behavior leaves the object without
  // scripts.
  scriptDict.Clear();
  if (!behavior) return;
  // The resource holds the layer as a bit mask while the engine object wants an index, hence the
  // conversion: a mask of 512 selects layer 9. NONE keeps the object on its present layer.
  if (const int mask = behavior->GetPhysicsLayer(); mask != static_cast<int>(LayerHandle::Layer::NONE)) {
    SetPhysicsLayer(MaskToLayerIndex(mask));
  }
  for (const int key : behavior->GetScriptLayerKeys()) {
    auto& scripts = scriptDict.Reset(key);
    for (auto& compiled : behavior->CompileScripts(key, *this)) {
      // Entries that did not compile to a script are skipped, so the lists hold no null pointers.
      if (!compiled.script) continue;
      if (compiled.collisionFunction) collisionFunction = true;
      // The index is set while this entry still owns the script; after the move below its pointer
      // is empty.
      compiled.script->SetLayerIndex(key);
      scripts.push_back(std::move(compiled.script));
    }
  }
}

void GameObject::SetCamera(ICameraResource* camera) {
  SceneObject* object = gameObject.Get();
  if (!camera || !object) return;
  if (auto* component = object->GetComponent<CameraComponent>()) {
    Platform::Render::Camera& view = component->View();
    view.SetClearFlags(Platform::Render::CameraClearFlags::SolidColor);
    view.SetBackgroundColor(Color::Black());
    view.SetOrthographicSize(camera->GetSize());
    view.SetDepth(-1);
    using Layer = LayerHandle::Layer;
    // The Layer values are bit masks, so they can be joined directly into the set of layers this
    // camera draws.
    view.SetCullingMask(static_cast<std::uint32_t>(Layer::TAMBLEENGINE) | static_cast<std::uint32_t>(Layer::GOAL) |
                        static_cast<std::uint32_t>(Layer::PLAYER) | static_cast<std::uint32_t>(Layer::DEFAULT));
    // The play camera switches it on.
    component->SetEnabled(false);
  }
  // Initialised once only, so a later SetCamera() on the same object does not repeat it.
  if (auto* background = object->GetComponent<Utility::CameraMeshController>(); background && !background->IsInitialized()) {
    background->Initialize();
  }
  // The listener starts switched off and stays so until ToggleListener(true).
  if (auto* listener = object->GetComponent<Platform::Audio::AudioListener>()) listener->SetEnabled(false);
}

void GameObject::SetController(Play::Controller* controller) {
  SceneObject* object = gameObject.Get();
  if (!controller || !object) return;
  // Each call creates another child and does not look for an existing one. RemoveSheetChildren()
  // finds it by this name, so the two strings must stay the same.
  SceneObject* light = GameObjectUtility::CreateGameObject("LightObject", object, {Kinds::LightEmitter()});
  if (auto* transform = Platform::Engine::Transform::Of(*light)) {
    const auto local = transform->LocalPosition();
    // Only the height is fixed; x and z keep the values the new child came with.
    transform->SetLocalPosition({local.x, 0.85f, local.z});
  }
  if (auto* emitter = light->GetComponent<ShadowMaker::LightEmitter>()) {
    emitter->SetFullBrightRadius(0.8f);
    emitter->SetRadius(15);
    emitter->SetAmbient(0.75f);
  }
}

// The audio source comes with the component set.
void GameObject::SetAudioSource(Play::AudioSource*) {}

// --- Sound and animation ---

void GameObject::PlaySound(ISoundResource* sound) {
  // A null sound, an item of another type and an empty clip all end in silence, without a log
  // entry.
  auto* clip = sound ? EngineItem<Native::AudioClip>(sound->GetAudioClip()) : nullptr;
  auto* source = ComponentOf<Platform::Audio::AudioSource>(gameObject.Get());
  if (clip && clip->GetAudioClip() && source) source->PlayOneShot(clip->GetAudioClip());
}

void GameObject::PlayAnimation(IAnimationResource* animation) {
  SceneObject* sheet = GetTambleObject();
  if (!sheet) return;
  auto* stored = animation ? EngineItem<Native::AnimationClip>(animation->GetAnimationClip()) : nullptr;
  const auto clip = stored ? stored->GetAnimationClip() : nullptr;
  auto* component = sheet->GetComponent<Platform::UI::Animation>();
  if (!clip || !component) return;
  // A looping clip that is already set is left alone, so calling this every frame does not restart
  // it. A clip that does not loop passes this test and is played again.
  if (clip->loop && component->Clip() == clip) return;
  // The previous clip is taken out first, so that clips do not pile up on the component with each
  // change.
  if (component->Clip()) component->RemoveClip(component->Clip());
  component->SetClip(clip);
  component->AddClip(clip, clip->name);
  component->Play();
}

void GameObject::StopAnimation() {
  SceneObject* object = gameObject.Get();
  if (!object || object->ChildCount() < 2) return;
  SceneObject& sheet = *object->Child(1);
  auto* component = sheet.GetComponent<Platform::UI::Animation>();
  if (!component) return;
  // Stopped before the transform is reset, since a clip still playing could move the sheet away
  // again.
  component->Stop();
  if (auto* transform = Platform::Engine::Transform::Of(sheet)) transform->ResetLocal();
  // PlayAnimation() skips a looping clip that is still set, so clearing it here is what lets the
  // same clip be started again later.
  if (component->Clip()) {
    component->RemoveClip(component->Clip());
    component->SetClip(nullptr);
  }
}

bool GameObject::IsPlayingAnimation() const {
  const SceneObject* object = gameObject.Get();
  if (!object || object->ChildCount() <= 1) return false;
  const auto* component = object->Child(1)->GetComponent<Platform::UI::Animation>();
  return component && component->IsPlaying();
}

// The effect is the object itself when it is an effect object, else its
// direct child of that name; the level's effect system stops it.
bool GameObject::StopParticleSystem(Play::Project& project) {
  try {
    SceneObject* object = GetGameObject();
    if (object == nullptr) return false;
    SceneObject* effect = object->Name() == particleSystemName ? object : nullptr;
    // The object itself takes precedence over its children, and the search ends at the first child
    // that matches. Deeper levels are not searched.
    for (std::size_t i = 0; effect == nullptr && i < object->ChildCount(); ++i) {
      if (object->Child(i)->Name() == particleSystemName) effect = object->Child(i);
    }
    if (effect == nullptr) return false;
    auto* link = effect->GetComponent<Utility::GameObjectLink>();
    // The link leads from the engine object back to the game object that the effect system works
    // with; without it there is nothing to hand over.
    if (link == nullptr || link->link == nullptr) return false;
    return Utility::ParticleStop::Stop(project, *link->link);
  } catch (const std::exception& exception) {
    // An exception from the effect system is logged and becomes false, so a caller cannot tell it
    // from an effect that was not found except by the log.
    Debug::Log(std::string(className) + ".StopParticleSystem: " + exception.what());
    return false;
  }
}

// --- Camera and listener ---

void GameObject::ToggleListener(bool on) {
  if (auto* listener = ComponentOf<Platform::Audio::AudioListener>(gameObject.Get())) listener->SetEnabled(on);
}

void GameObject::ToggleCamera(bool on) {
  SceneObject* object = gameObject.Get();
  if (!object) return;
  if (auto* camera = object->GetComponent<CameraComponent>()) camera->SetEnabled(on);
  // An object with a camera mesh is switched as a whole, which takes its children and other
  // components along; for the rest only the camera component changes.
  if (object->GetComponent<Utility::CameraMeshController>()) object->SetActive(on);
}

void GameObject::SetCameraOrthoGraphic(float size) { SetOrthographicSize(size); }

float GameObject::GetCameraOrthoGraphic() const {
  const auto* camera = ComponentOf<CameraComponent>(gameObject.Get());
  return camera ? camera->View().OrthographicSize() : 0;
}

float GameObject::GetOrthographicSize() const {
  const auto* camera = ComponentOf<CameraComponent>(gameObject.Get());
  // Answers -1 without a camera, while GetCameraOrthoGraphic() answers 0 in the same case, so a
  // test for a missing camera has to fit the getter used.
  return camera ? camera->View().OrthographicSize() : -1;
}

void GameObject::SetOrthographicSize(float size) {
  if (auto* camera = ComponentOf<CameraComponent>(gameObject.Get())) camera->View().SetOrthographicSize(size);
}

std::unique_ptr<Vector2> GameObject::WorldToScreenPoint(const Vector3& point) const {
  const auto* camera = ComponentOf<CameraComponent>(gameObject.Get());
  // The point (-1, -1) stands for a missing camera in both conversions. It is an ordinary vector,
  // so the caller has to test for it.
  if (!camera) return Creator::Vector2(-1, -1);
  const auto screen = camera->View().WorldToScreenPoint({point.X(), point.Y(), point.Z()});
  return Creator::Vector2(screen.x, screen.y);
}

std::unique_ptr<Vector2> GameObject::ScreenToWorldPoint(const Vector2& point) const {
  const auto* camera = ComponentOf<CameraComponent>(gameObject.Get());
  if (!camera) return Creator::Vector2(-1, -1);
  // The input has no depth, so 0 is passed for it, and the depth of the result is dropped.
  const auto world = camera->View().ScreenToWorldPoint({point.X(), point.Y(), 0});
  return Creator::Vector2(world.x, world.y);
}

// --- Hiding, texture and colour ---

void GameObject::Hide(bool hideGeometry, bool hideGraphics) {
  // The parameters say what to hide and SetActive() what to show, hence the negation. Both parts
  // are set on each call, so Hide(false, false) brings everything back.
  if (SceneObject* sheet = GetTambleObject()) sheet->SetActive(!hideGraphics);
  if (SceneObject* geometry = GetGeometryObject()) geometry->SetActive(!hideGeometry);
}

Platform::Render::Renderer* GameObject::SheetRenderer() {
  FetchTambleObject();
  MeshRenderer* renderer = meshRenderer.Get();
  return renderer ? &renderer->GetRenderer() : nullptr;
}

void GameObject::SetTextureScaleOffset(const Vector4& scaleOffset) {
  const Platform::Render::Vector4 value{scaleOffset.X(), scaleOffset.Y(), scaleOffset.Z(), scaleOffset.W()};
  MaterialManager::SetPropertyBlock(SheetRenderer(),
                                                     [value](auto& block) { block.SetVector("_ScaleOffset", value); });
}

// The match is exact and case-sensitive: "red" is found, while "Red" logs an error and gives
// white.
Color GameObject::NamedColor(const std::string& colorName) const {
  for (const auto& entry : namedColors) {
    if (colorName == entry.name) return entry.color;
  }
  Debug::LogError(name + ": Tried setting color: '" + colorName + "' but it didn't exist, setting default white.");
  return white;
}

Color GameObject::StoredColor() const {
  return color ? Color{color->X(), color->Y(), color->Z(), color->W()} : white;
}

void GameObject::SetColor(const std::string& colorName) {
  // A running fade would paint over the new colour on its next frame, so it is stopped first.
  LerpColorStop();
  FetchTambleObject();
  Show(meshRenderer, NamedColor(colorName));
}

void GameObject::SetColor(const Vector4& rgb) {
  LerpColorStop();
  FetchTambleObject();
  // Alpha is fixed at 1; the fourth component of the argument is ignored.
  Show(meshRenderer, {rgb.X(), rgb.Y(), rgb.Z(), 1});
}

std::unique_ptr<Vector4> GameObject::GetColor() const {
  const Color stored = StoredColor();
  return Creator::Vector4(stored.r, stored.g, stored.b, stored.a);
}

void GameObject::LerpToColor(const std::string& colorName, float duration) {
  LerpColorStop();
  const Color target = NamedColor(colorName);
  FetchTambleObject();
  // The routine gets its own copies of the renderer handle and the start colour, so later changes
  // to either member do not reach a fade under way. The start is the stored colour, or white if
  // none is stored.
  lerpColorCo = SceneRoutineHost::SafeStart(LerpRoutine(meshRenderer, StoredColor(), target, duration));
}

void GameObject::PunchColor(const std::string& colorName, float timeTo, float timeBack) {
  const Color target = NamedColor(colorName);
  // Only resolves the name; the overload it calls stops the old fade and starts the new one.
  PunchColor(target.r, target.g, target.b, target.a, timeTo, timeBack);
}

void GameObject::PunchColor(float r, float g, float b, float a, float timeTo, float timeBack) {
  LerpColorStop();
  FetchTambleObject();
  lerpColorCo = SceneRoutineHost::SafeStart(PunchRoutine(meshRenderer, StoredColor(), {r, g, b, a}, timeTo, timeBack));
}

// Leaves the sheet in whatever mix was shown last; neither start nor target is restored. Callers
// use it whether or not a fade is running, so Stop() is also called on an empty handle.
void GameObject::LerpColorStop() {
  lerpColorCo.Stop();
  lerpColorCo = {};
}

}  // namespace TambleEngine::DataType::Native
