// The engine-backed game object's resources and presentation: the sheet on
// a shared material, the colour table and the timed colour routines, the
// behaviour's scripts and layer, animations, sounds, lights, and the level
// camera with its tiled background.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_objects/Native/AnimationClip.h"
#include "engine_objects/Native/AudioClip.h"
#include "engine_objects/Native/Mesh.h"
#include "engine_objects/Native/Texture2D.h"
#include "engine_objects/Native/Utility/CameraMeshController.h"
#include "engine_objects/ShadowMaker/LightEmitter.h"
#include "foundation/BehaviourExtensions.h"
#include "foundation/SceneRoutineHost.h"
#include "foundation/support/LogCapture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/ui/Animation.h"
#include "support/MediaSupport.h"
#include "support/NativeFixture.h"

using namespace TestSupport;
using TambleEngine::Debug;
using Platform::Engine::SceneObject;
using Platform::Render::Color;
using Platform::Render::MeshRenderer;

namespace {

// Empty tags: only their typeid matters, as the key under which SetUp registers a set of
// components and by which a test asks Make for that set.
struct CameraResourceType {};
struct SoundEmitterType {};

// A drawing as the level model hands it over: the pictures, the quad mesh
// and, when given layers, its collision geometry.
class Sheet : public ISheetResource {
public:
  // The quad reaches from -1 to 1 across and from -0.5 to 0.5 up, so its bounds are 2 by 1, the
  // size the first test expects back. RecalculateBounds therefore has to follow SetVertices.
  // Without layers the geometry pointer stays null, and GetGeometry hands out that null.
  explicit Sheet(Geometry::LayerDataList layers = {}) {
    auto picture = MediaTest::Uploaded(4, 2, MediaTest::Gradient(4, 2));
    colorTexture = std::make_unique<Native::Texture2D>(picture, false, Texture2D::Encode::NONE,
                                                       Texture2D::FilterMode::POINT);
    auto quad = std::make_shared<Platform::Render::Mesh>();
    quad->SetVertices({{-1, -0.5f, 0}, {1, -0.5f, 0}, {-1, 0.5f, 0}, {1, 0.5f, 0}});
    // Two triangles that share the diagonal from corner 0 to corner 3.
    quad->SetTriangles({0, 3, 1, 3, 0, 2});
    quad->RecalculateBounds();
    mesh = std::make_unique<Native::Mesh>(quad);
    if (!layers.empty()) geometry = std::make_unique<Native::Geometry>(std::move(layers));
  }
  ~Sheet() override {
    // A test may already have destroyed the mesh or the texture. The wrapper is still held then,
    // so Destroy is called on it a second time here and has to bear that.
    if (colorTexture) colorTexture->Destroy();
    if (mesh) mesh->Destroy();
  }

  // Lends a raw pointer while the sheet keeps ownership, so a sheet must stay alive for as long as
  // anything reads through it.
  SuperDataType* GetDisplayTexture() const override { return colorTexture.get(); }
  SuperDataType* GetColorTexture() const override { return colorTexture.get(); }
  SuperDataType* GetMesh() const override { return mesh.get(); }
  SuperDataType* GetGeometry() const override { return geometry.get(); }
  bool GetContinuousCollisionDetection() const override { return false; }

  std::unique_ptr<Native::Texture2D> colorTexture;
  std::unique_ptr<Native::Mesh> mesh;
  std::unique_ptr<Native::Geometry> geometry;
};

struct CameraResource : ICameraResource {
  float size = 10;
  float GetSize() const override { return size; }
};

struct AnimationResource : IAnimationResource {
  explicit AnimationResource(bool loop)
      : clip(std::make_shared<const Platform::UI::AnimationClip>(Platform::UI::AnimationClip{"Wobble", 1, loop, {}})) {}
  SuperDataType* GetAnimationClip() const override { return &clip; }
  // Mutable because the getter is const but has to hand out a pointer through which the clip can
  // be changed.
  mutable Native::AnimationClip clip;
};

struct SoundResource : ISoundResource {
  SoundResource() : clip(Platform::Audio::AudioClip::Create("Pop", 4410, 1, 44100, false)) {}
  SuperDataType* GetAudioClip() const override { return &clip; }
  mutable Native::AudioClip clip;
};

// Layers 3 and -1; layer 3's second script has a collision function.
struct BehaviorResource : IBehaviorResource {
  // The largest int stands for "no layer chosen". Any other value is a mask with one bit set, as
  // with 4096 in the behaviour test.
  int physicsLayer = 2147483647;
  int GetPhysicsLayer() const override { return physicsLayer; }
  std::vector<int> GetScriptLayerKeys() const override { return {3, -1}; }
  // Layer 3 gets "walk" and "bump", layer -1 gets only "walk". The flag beside each script says
  // whether it has a collision function, so exactly one of the three scripts carries true.
  std::vector<CompiledScript> CompileScripts(int key, GameObject& gameObject) const override {
    std::vector<CompiledScript> compiled;
    compiled.push_back({Creator::Script("walk", gameObject), false});
    if (key == 3) compiled.push_back({Creator::Script("bump", gameObject), true});
    return compiled;
  }
};

// Stands in for the UI utility's routine host.
class RoutineHost : public Platform::Engine::Component {};

class GameObjectPresentation : public NativeFixture {
protected:
  // The base fixture comes first because the scene object below is made in the scene it prepares.
  // The routine host must be installed before a test starts a timed colour, since those routines
  // are refused without one.
  void SetUp() override {
    NativeFixture::SetUp();
    RenderTest::Context();
    RoutineHost* host = &SceneObject::Create("UtilityDummyObject")->AddComponent<RoutineHost>();
    // The lambda keeps a bare pointer to the host component, so it must not be called once that
    // component is gone. TearDown takes it out before the base fixture cleans up.
    TambleEngine::SceneRoutineHost::Install([host](Platform::Engine::Routine routine) {
      return TambleEngine::BehaviourExtensions::SafeStartCoroutine(*host, std::move(routine), false);
    });
    Native::GameObject::RegisterResourceComponents(typeid(CameraResourceType), Native::GameObject::CameraComponents());
    Native::GameObject::RegisterResourceComponents(typeid(SoundEmitterType), Native::GameObject::AudioSourceComponents());
  }

  void TearDown() override {
    // Uninstalls first, while the host component that the installed lambda points to still exists.
    TambleEngine::SceneRoutineHost::Install({});
    NativeFixture::TearDown();
  }

  // The name is set because the message about an unknown colour begins with it; the colour test
  // looks for "Blob:".
  Native::GameObject& MakeDrawn(Sheet& sheet) {
    Native::GameObject& object = Make();
    object.SetName("Blob");
    object.SetTamble(&sheet);
    return object;
  }

  // Gives null when the object shows no sheet, so a test can check for that. Shown does not check,
  // and may only be called on an object with a sheet.
  static MeshRenderer* SheetRenderer(Native::GameObject& object) {
    SceneObject* sheet = object.GetTambleObject();
    return sheet ? sheet->GetComponent<MeshRenderer>() : nullptr;
  }

  // Reads the colour from the renderer's property block, not from the material. The material is
  // shared by all sheets, so a colour of one object's own has to live in the block.
  static Color Shown(Native::GameObject& object) {
    return SheetRenderer(object)->GetRenderer().PropertyBlock().GetColor("_Color");
  }

  // Compares with a small tolerance, because the colours come from divisions by 255 and from
  // fades. The text names the case in a failure.
  static void ExpectColor(Color actual, Color expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
  }
};

constexpr Color white{1, 1, 1, 1};
constexpr Color red{1, 0, 0, 1};

}  // namespace

// Two objects show the same sheet, so the shared material can be checked by comparing pointers.
// The picture is looked up in the property block, which is what lets objects with different
// pictures keep one material.
TEST_F(GameObjectPresentation, ASheetIsShownThroughOneSharedMaterialAndGoesWhenReplaced) {
  Sheet sheet;
  Native::GameObject& first = MakeDrawn(sheet);
  Native::GameObject& second = MakeDrawn(sheet);
  MeshRenderer* renderer = SheetRenderer(first);
  ASSERT_NE(renderer, nullptr);
  const auto& drawn = renderer->GetRenderer();
  ASSERT_NE(drawn.SharedMaterial(), nullptr);
  EXPECT_EQ(drawn.SharedMaterial()->GetShader()->Name(), "TambleEngine/Play/Transparent");
  EXPECT_EQ(drawn.SharedMaterial(), SheetRenderer(second)->GetRenderer().SharedMaterial());
  EXPECT_EQ(drawn.PropertyBlock().GetTexture("_MainTex"), sheet.colorTexture->GetTexture());
  EXPECT_EQ(renderer->GetRenderer().GetMesh(), sheet.mesh->GetMesh());
  EXPECT_FALSE(renderer->castShadows || renderer->receiveShadows || renderer->motionVectors);
  float w = 0, h = 0;
  first.GetTambleBoundSize(w, h);
  // From -1 to 1 is 2 wide, from -0.5 to 0.5 is 1 high.
  EXPECT_FLOAT_EQ(w, 2);
  EXPECT_FLOAT_EQ(h, 1);

  // Setting the sheet again, or none, gives back what was there.
  first.SetTamble(&sheet);
  // Still one child: the new sheet object took the place of the old one and was not added beside
  // it.
  EXPECT_EQ(first.GetGameObject()->ChildCount(), 1u);
  first.SetTamble(nullptr);
  EXPECT_EQ(first.GetGameObject()->ChildCount(), 0u);
  EXPECT_EQ(first.GetTambleObject(), nullptr);

  Sheet withoutMesh;
  // The wrapper stays but its engine mesh is gone, so GetMesh returns a usable pointer with
  // nothing behind it. That is a different case from a null sheet.
  withoutMesh.mesh->Destroy();
  LogCapture log;
  first.SetTamble(&withoutMesh);
  EXPECT_TRUE(log.Contains("TambleEngine.DataType.Native.GameObject.SetTamble: Adding tamble without mesh.",
                           Debug::LogType::Error));
  Sheet withoutPicture;
  withoutPicture.colorTexture->Destroy();
  first.SetTamble(&withoutPicture);
  EXPECT_EQ(first.GetTambleObject(), nullptr) << "no picture: nothing to show";
}

// Each name is set in turn on one object and the shown colour read back. Names are case sensitive:
// "pink" is in the table, "Pink" is not and falls back to white. It comes after "gray", so the
// white seen there is a real change and not a leftover.
TEST_F(GameObjectPresentation, ColoursByNameAndByVectorAreShownButNotStored) {
  Sheet sheet;
  Native::GameObject& object = MakeDrawn(sheet);
  const struct {
    const char* name;
    Color shown;
  } cases[] = {
      {"pink", {1, 0.8f, 0.8f, 1}},
      {"-", {255 / 255.0f, 192 / 255.0f, 114 / 255.0f, 1}},
      {"+", {186 / 255.0f, 204 / 255.0f, 94 / 255.0f, 1}},
      {"whiteTransparent02", {1, 1, 1, 0.25f}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},
      {"Pink", white},
  };
  for (const auto& c : cases) {
    object.SetColor(c.name);
    ExpectColor(Shown(object), c.shown, c.name);
  }
  // The capture starts after the loop, so the unknown name is set once more to have its message
  // recorded.
  LogCapture log;
  object.SetColor("Pink");
  EXPECT_TRUE(log.Contains("Blob: Tried setting color: 'Pink' but it didn't exist, setting default white.",
                           Debug::LogType::Error));

  // The fourth component, 0.2, is dropped: what is shown has alpha 1.
  object.SetColor(*Creator::Vector4(1, 0, 0, 0.2f));
  ExpectColor(Shown(object), red, "a vector colour is opaque");
  const auto stored = object.GetColor();
  // White sums to 1 + 1 + 1 + 1 = 4, while a stored opaque red would give 2.
  EXPECT_EQ(stored->X() + stored->Y() + stored->Z() + stored->W(), 4) << "the stored colour stays white";
}

// Steps through 40 frames of 0.02 seconds, 0.8 in all, which is twice the 0.1 + 0.3 seconds the
// punch takes. The first moments at which red and then white are reached are noted and compared
// with those durations.
TEST_F(GameObjectPresentation, PunchGoesToTheColourAndBackInTheGivenTimes) {
  Sheet sheet;
  Native::GameObject& object = MakeDrawn(sheet);
  object.PunchColor("red", 0.1f, 0.3f);
  ExpectColor(Shown(object), white, "at the start");
  // A time of -1 means not reached yet. If a colour is never reached the value stays -1, and the
  // comparison below fails.
  double time = 0, redAt = -1, whiteAgainAt = -1;
  for (int frame = 0; frame < 40; ++frame) {
    Frames(1);
    time += 0.02;
    const Color shown = Shown(object);
    if (redAt < 0 && shown.g < 1e-5f) redAt = time;
    // White counts only after red was seen, because the object starts out white and would match at
    // once.
    if (redAt >= 0 && whiteAgainAt < 0 && shown.g > 1 - 1e-5f) whiteAgainAt = time;
    if (redAt < 0) {
      EXPECT_EQ(shown.r, 1) << "only green and blue fade on the way to red";
    }
  }
  // The tolerance is two frames, 0.04 seconds, and a little for rounding: a fade can only be seen
  // to end at a frame.
  EXPECT_NEAR(redAt, 0.1, 0.041) << "red after the to-duration";
  EXPECT_NEAR(whiteAgainAt, 0.4, 0.041) << "white again after the from-duration";
  ExpectColor(Shown(object), white, "ends white");
}

TEST_F(GameObjectPresentation, AColourRoutineStopsWithTheNextColourAndWithTheObject) {
  Sheet sheet;
  Native::GameObject& object = MakeDrawn(sheet);
  object.LerpToColor("blue", 1);
  // 25 frames are 0.5 seconds, so the one-second fade is about half done when green is set. If it
  // went on, the next five frames would pull the colour towards blue.
  Frames(25);
  object.SetColor("green");
  Frames(5);
  ExpectColor(Shown(object), {0, 1, 0, 1}, "the fade stopped, green stays");

  // The same check for both ways of ending an object: a fade is started, the object is cleared or
  // destroyed, and one routine fewer must be running at once, without waiting for a frame.
  for (const bool destroy : {false, true}) {
    Native::GameObject& fading = MakeDrawn(sheet);
    // Fetched before the object is cleared, since afterwards the wrapper no longer leads to this
    // renderer.
    MeshRenderer* renderer = SheetRenderer(fading);
    fading.LerpToColor("blue", 1);
    Frames(2);
    // Counted relative to this moment, so other routines that happen to run do not disturb the
    // result.
    const std::size_t running = Platform::Engine::Routines::RunningCount();
    destroy ? fading.Destroy() : fading.Clear();
    EXPECT_EQ(Platform::Engine::Routines::RunningCount(), running - 1) << (destroy ? "Destroy" : "Clear");
    if (!destroy) {
      // Cleared, the engine object is no longer this wrapper's; nothing writes to its sheet.
      const Color before = renderer->GetRenderer().PropertyBlock().GetColor("_Color");
      Frames(5);
      ExpectColor(renderer->GetRenderer().PropertyBlock().GetColor("_Color"), before, "after Clear");
    }
  }
}

// Undoes the host that SetUp installed, then asks for a fade. The request must leave a message and
// nothing else: no routine is started and the colour is untouched.
TEST_F(GameObjectPresentation, WithoutARoutineHostAColourRoutineIsRefusedAndTheColourStays) {
  TambleEngine::SceneRoutineHost::Install({});
  Sheet sheet;
  Native::GameObject& object = MakeDrawn(sheet);
  LogCapture log;
  const std::size_t running = Platform::Engine::Routines::RunningCount();
  const Color before = Shown(object);
  object.LerpToColor("blue", 0.1f);
  // Ten frames are 0.2 seconds, twice the length of the fade, so one that did run would have
  // reached blue by now.
  Frames(10);
  EXPECT_EQ(Platform::Engine::Routines::RunningCount(), running);
  ExpectColor(Shown(object), before, "no fade ran");
  EXPECT_TRUE(
      log.Contains("TambleEngine.SceneRoutineHost.SafeStart: No routine host is in place.", Debug::LogType::Error));
}

// Sets a behaviour three times on one object: with a layer mask, with no layer chosen, and as
// null. Before each new call the scripts bound so far are destroyed but left in the dictionary;
// SetBehavior replaces or empties the entries itself.
TEST_F(GameObjectPresentation, BehaviourBindsItsScriptsPerLayerAndSetsThePhysicsLayer) {
  Native::GameObject& object = Make();
  BehaviorResource behavior;
  behavior.physicsLayer = 4096;
  object.SetBehavior(&behavior);
  // The resource gives a mask, the object keeps an index: 4096 is 2 to the power of 12, so the
  // layer is 12.
  EXPECT_EQ(object.GetPhysicsLayer(), 12);
  ASSERT_EQ(object.GetScriptDictionary().Count(), 2u);
  // Layers keep the order of the resource's keys and are not sorted, or -1 would come first.
  EXPECT_EQ(object.GetScriptDictionary().begin()->layerIndex, 3);
  EXPECT_EQ(object.GetScriptDictionary().Find(3)->size(), 2u);
  EXPECT_EQ((*object.GetScriptDictionary().Find(-1))[0]->GetLayerIndex(), -1);
  // One script with a collision function is enough, here "bump" on layer 3.
  EXPECT_TRUE(object.HasCollisionFunction());

  behavior.physicsLayer = 2147483647;
  // Takes an index directly, unlike the mask in the behaviour. The 5 differs from the earlier 12,
  // so the check below shows that it was kept.
  object.SetPhysicsLayer(5);
  for (auto& layer : object.GetScriptDictionary()) {
    for (auto& script : layer.scripts) script->Destroy();
  }
  object.SetBehavior(&behavior);
  EXPECT_EQ(object.GetPhysicsLayer(), 5) << "no layer chosen: the object keeps its own";
  for (auto& layer : object.GetScriptDictionary()) {
    for (auto& script : layer.scripts) script->Destroy();
  }
  object.SetBehavior(nullptr);
  EXPECT_EQ(object.GetScriptDictionary().Count(), 0u);
}

// Given layers, the sheet also brings collision geometry, which becomes the first child and leaves
// the sheet object as child 1. Both rounds use the same animation component, so the second also
// shows that a clip can follow one that was stopped.
TEST_F(GameObjectPresentation, ALoopingAnimationIsNotRestartedAndStoppingResetsTheSheet) {
  Sheet sheet(Layers(Outline({Rectangle(2, 1)})));
  Native::GameObject& object = MakeDrawn(sheet);
  ASSERT_EQ(object.GetGameObject()->Child(1), object.GetTambleObject()) << "the sheet follows the geometry";
  auto* animation = object.GetTambleObject()->GetComponent<Platform::UI::Animation>();
  for (const bool loop : {true, false}) {
    // The clip lives for one round only. StopAnimation has to let go of it before the round ends,
    // which the null check on Clip confirms.
    AnimationResource clip(loop);
    object.PlayAnimation(&clip);
    // Ten frames are 0.2 seconds. That is past the 0.1 checked below, so a restart, which puts the
    // time back to 0, can be told from a clip that plays on.
    Frames(10);
    EXPECT_TRUE(object.IsPlayingAnimation());
    object.PlayAnimation(&clip);
    if (loop) {
      EXPECT_GT(animation->Time(), 0.1f) << "a looping clip plays on";
    } else {
      EXPECT_EQ(animation->Time(), 0) << "a clip that does not loop starts again";
    }
    EXPECT_EQ(animation->ClipCount(), 1u);
    // The test's clip moves nothing, so the scale is changed by hand to have something for
    // StopAnimation to reset.
    Platform::Engine::Transform::Of(*object.GetTambleObject())->SetLocalScale({2, 2, 1});
    object.StopAnimation();
    EXPECT_FALSE(object.IsPlayingAnimation());
    EXPECT_EQ(animation->Clip(), nullptr);
    EXPECT_EQ(Platform::Engine::Transform::Of(*object.GetTambleObject())->LocalScale(), (Platform::Engine::Vec3{1, 1, 1}));
  }
}

// The first object was made without the emitter components, and PlaySound on it only has to
// return. The second plays the same sound twice on its one source.
TEST_F(GameObjectPresentation, SoundsPlayOnTheObjectsSourceAndControllersGetALight) {
  SoundResource sound;
  Native::GameObject& silent = Make();
  silent.PlaySound(&sound);
  Native::GameObject& emitter = Make({typeid(SoundEmitterType)});
  emitter.PlaySound(&sound);
  emitter.PlaySound(&sound);
  auto* source = emitter.GetGameObject()->GetComponent<Platform::Audio::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->Sounding().size(), 2u) << "one-shots play on top of each other";

  // The object reads nothing of a controller but that there is one.
  emitter.SetController(reinterpret_cast<TambleEngine::Play::Controller*>(&sound));
  // SetController makes the light as a child with this name. It sits 0.85 above the object's own
  // position, since the height is read in local coordinates.
  SceneObject* light = emitter.GetGameObject()->FindChild("LightObject");
  ASSERT_NE(light, nullptr);
  EXPECT_FLOAT_EQ(Platform::Engine::Transform::Of(*light)->LocalPosition().y, 0.85f);
  const auto* emitted = light->GetComponent<ShadowMaker::LightEmitter>();
  EXPECT_EQ(std::make_tuple(emitted->FullBrightRadius(), emitted->Radius(), emitted->Ambient()),
            std::make_tuple(0.8f, 15.0f, 0.75f));
}

// The object is made without camera components, so each query must answer with a fixed value: -1
// for points and for the size, 0 for the orthographic setting.
TEST_F(GameObjectPresentation, WithoutCameraTheCameraOperationsGiveTheirDefaults) {
  Native::GameObject& object = Make();
  const auto screen = object.WorldToScreenPoint(*Creator::Vector3(1, 2, 0));
  const auto world = object.ScreenToWorldPoint(*Creator::Vector2(1, 2));
  EXPECT_EQ(std::make_pair(screen->X(), screen->Y()), std::make_pair(-1.0f, -1.0f));
  EXPECT_EQ(std::make_pair(world->X(), world->Y()), std::make_pair(-1.0f, -1.0f));
  EXPECT_EQ(object.GetOrthographicSize(), -1);
  EXPECT_EQ(object.GetCameraOrthoGraphic(), 0);
}

// Follows a camera from its component list through set-up, movement, a second set-up and switching
// off. The numbers hang together: size 10 is half the view's height, so the view is 20 high and,
// at an aspect of 1.5, 30 wide.
TEST_F(GameObjectPresentation, TheCameraBackgroundTilesTheWorldAndStaysInPlace) {
  const std::vector<Platform::Render::Color32> plain(1024 * 512, {200, 210, 220, 255});
  // Has to be in place before the background is set up, and stay in scope through the second
  // Initialize. The picture is twice as wide as high, which shows in the tiling below.
  MediaTest::ShippedAssets assets({{"textures/background.png", MediaTest::Png(1024, 512, plain)}});
  std::vector<std::string> kinds;
  for (const auto& kind : Native::GameObject::ResourceTypesToComponentTypes({{typeid(CameraResourceType)}})) {
    kinds.emplace_back(kind.fullName);
  }
  // Comparing whole vectors checks the order of the components as well as which ones there are.
  EXPECT_EQ(kinds, (std::vector<std::string>{"TambleEngine.DataType.Native.Utility.GameObjectLink",
                                             "Platform.Render.CameraComponent", "Platform.Audio.AudioListener",
                                             "TambleEngine.DataType.Native.Utility.CameraMeshController",
                                             "ShadowMaker.LightCamera"}));
  Native::GameObject& camera = Make({typeid(CameraResourceType)});
  auto* view = camera.GetGameObject()->GetComponent<Platform::Render::CameraComponent>();
  ASSERT_NE(view, nullptr);
  // Fixed before the first frame, because the quad's width is worked out from it.
  view->View().SetAspect(1.5f);
  CameraResource resource;
  camera.SetCamera(&resource);
  EXPECT_FALSE(view->Enabled()) << "the play camera switches it on";
  EXPECT_EQ(camera.GetOrthographicSize(), 10);
  camera.ToggleCamera(true);
  // The background is looked at only after the camera was switched on and a frame has passed.
  Frames(1);

  auto* background = camera.GetGameObject()->GetComponent<Native::Utility::CameraMeshController>();
  ASSERT_TRUE(background->IsInitialized());
  const auto quadScale = background->MeshTransform()->LocalScale();
  EXPECT_EQ(quadScale, (Platform::Engine::Vec3{30, 20, 1}));
  // One repeat of the picture covers 45 by 22.5 units, keeping its two to one shape. The view
  // shows 30 / 45 = 0.6667 of it across and 20 / 22.5 = 0.8889 up, which are the texture scales
  // checked next.
  EXPECT_FLOAT_EQ(background->TilingVector().x, 45);
  EXPECT_FLOAT_EQ(background->TilingVector().y, 22.5f);
  const auto scale = background->Material()->GetTextureScale("_MainTex");
  EXPECT_NEAR(scale.x, 0.6667f, 1e-4f);
  EXPECT_NEAR(scale.y, 0.8889f, 1e-4f);
  EXPECT_EQ(background->Material()->GetShader()->Name(), "Unlit/Texture");

  // Half a view across and up, the picture has moved on by half its scale.
  camera.SetPosition(15, 10, 0);
  Frames(1);
  const auto offset = background->Material()->GetTextureOffset("_MainTex");
  EXPECT_NEAR(offset.x, 0, 1e-5f);
  EXPECT_NEAR(offset.y, 0, 1e-5f);

  // A second set-up makes a new quad and destroys the one it replaces.
  auto* filter = background->MeshTransform()->GetSceneObject().GetComponent<Platform::Render::MeshFilter>();
  // Held across the second set-up, so that the old mesh can still be examined after the filter has
  // let go of it.
  const auto replaced = filter->SharedMesh();
  background->Initialize();
  EXPECT_NE(filter->SharedMesh(), replaced);
  EXPECT_EQ(replaced->SubMeshCount(), 0) << "the replaced quad was destroyed";
  EXPECT_EQ(camera.GetGameObject()->ChildCount(), 1u) << "the quad child is reused";

  camera.ToggleCamera(false);
  EXPECT_FALSE(camera.GetGameObject()->ActiveSelf()) << "the camera object goes with its background";
}

// Setting a colour leaves the stored one white, as the colour test shows, so the clone's red has
// to come from what the original's sheet shows and not from GetColor.
TEST_F(GameObjectPresentation, ACloneShowsTheSameColour) {
  Sheet sheet;
  Native::GameObject& object = MakeDrawn(sheet);
  object.SetColor("red");
  Native::GameObject& clone = Keep(object.Instantiate(9));
  ExpectColor(Shown(clone), red, "the clone's sheet");
}
