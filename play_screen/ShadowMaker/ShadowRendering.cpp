/*
 * Connects the shadow code to the lower layers by installing callbacks and service objects.
 * Install reads the line-rendering setting, then registers the line renderers for geometry, the
 * light cameras' pass and the two services. From then on control comes from outside: the
 * presentation service initializes ShadowManager, the player service switches shadows, and
 * geometry layers ask for line objects. Each line object uses the same outlines twice, once for
 * the mesh that blocks light and once for the visible line mesh.
 */
#include "play_screen/ShadowMaker/ShadowRendering.h"

#include <memory>
#include <string>

#include "engine_objects/Native/Geometry.h"
#include "engine_objects/Native/Utility/GameObjectUtility.h"
#include "engine_objects/ShadowMaker/LightCamera.h"
#include "foundation/PlayerPrefs.h"
#include "platform/render/Mesh.h"
#include "play_screen/HealthManager.h"
#include "play_screen/ShadowMaker/LightBlocker.h"
#include "play_screen/ShadowMaker/LineMeshMaker.h"
#include "play_screen/ShadowMaker/ShadowManager.h"
#include "play_screen/ShadowMaker/Utility.h"
#include "shell/services/PresentationServices.h"
#include "simulation/Control/PlayerPresentation.h"

namespace ShadowMaker {
namespace {

namespace Native = TambleEngine::DataType::Native;

class ShadowPresentation final : public TambleEngine::GraphicalInterface::PresentationServices {
public:
  // RecordPass stays without effect until this call has created the materials and maps.
  void InitializeShadowRenderer() override { ShadowManager::Initialize(); }
  void HideCharacterPreview() override {}
};

// The shadow switch and the health relay: the rest stays silent until the
// play screen's controls take it over.
class ShadowSwitch final : public TambleEngine::Play::Control::PlayerPresentation {
public:
  void OnHealthChanged(int health) override {
    // Health can change while no health manager exists; the change is then dropped.
    if (TambleEngine::GraphicalInterface::HealthManager::Find()) {
      TambleEngine::GraphicalInterface::HealthManager::OnHealthChanged(health);
    }
  }
  void PlaySound(const std::string&) override {}
  void SetShadowsActive(bool active) override { ShadowManager::SetActive(active); }
  bool MayDressInEquippedSkins() override { return false; }
};

}  // namespace

void ShadowRendering::Install() {
  installed = true;
  // The default of 1 turns line rendering on for players who have stored nothing; a stored 0 turns
  // it off.
  ShadowManager::SetEnabled(TambleEngine::PlayerPrefs::GetLocalValue(settingsKey, 1) != 0);
  // The first callback asks ShadowManager at each call instead of capturing the value, so a later
  // SetEnabled takes effect without another Install. The second discards the returned object,
  // since the layer object is already its parent.
  Native::Geometry::SetLineRenderers(
      {[] { return ShadowManager::Enabled(); },
       [](Platform::Engine::SceneObject& layerObject, const Native::OutlineLayerData::Outlines& outlines) {
         CreateLineObject(layerObject, outlines);
       }});
  // The first callback builds the shared quad, the second is the pass itself.
  LightCamera::SetRenderer({[] { Utility::FullQuadMesh(); }, &ShadowManager::RecordPass});
  TambleEngine::GraphicalInterface::PresentationServices::Install(std::make_unique<ShadowPresentation>());
  TambleEngine::Play::Control::PlayerPresentation::Install(std::make_unique<ShadowSwitch>());
}

Platform::Engine::SceneObject* ShadowRendering::CreateLineObject(Platform::Engine::SceneObject& layerObject,
                                                                 const Native::OutlineLayerData::Outlines& outlines) {
  namespace Kinds = Native::Utility::Kinds;
  using Native::Utility::ComponentKind;
  // All four components are requested together with the object, and the lookups below fetch the
  // blocker and the receiver to fill them.
  auto* lineObject = Native::Utility::GameObjectUtility::CreateGameObject(
      "LineObject", &layerObject,
      {Kinds::MeshRenderer(), Kinds::MeshFilter(), ComponentKind::Of<LightBlocker>("ShadowMaker.LightBlocker"),
       ComponentKind::Of<LightReceiver>(LightReceiver::className)});
  if (!lineObject) return nullptr;
  // Takes over the layer object's layer, so both are treated alike wherever layers select objects.
  lineObject->SetLayer(layerObject.Layer());
  if (auto* blocker = lineObject->GetComponent<LightBlocker>()) blocker->CreateBlockerMesh(outlines);
  if (auto* receiver = lineObject->GetComponent<LightReceiver>()) {
    receiver->Initialize(LightReceiver::LineMeshMaker::CreateLineMesh(outlines, lineDepth, lineWidth));
  }
  return lineObject;
}

}  // namespace ShadowMaker
