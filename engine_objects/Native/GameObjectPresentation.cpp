// The resource, colour, animation, sound and camera operations of the
// engine-backed game object. The sheet's graphics, the colour routines, the
// camera and the audio parts come with the presentation layer; until then
// these answer as an object without those engine parts does: nothing
// happens and getters give their stated defaults.
#include "engine_objects/Creator.h"
#include "engine_objects/Native/GameObject.h"
#include "engine_objects/Native/Utility/GameObjectLink.h"
#include "engine_objects/Native/Utility/ParticleStop.h"
#include "foundation/Debug.h"
#include "platform/engine/SceneObject.h"

namespace TambleEngine::DataType::Native {

void GameObject::PlaySound(Play::Sound*) {}
void GameObject::PlayAnimation(Play::Animation*) {}
void GameObject::StopAnimation() {}

// The effect is the object itself when it is an effect object, else its
// direct child of that name.
bool GameObject::StopParticleSystem(Play::Project& project) {
  try {
    SceneObject* object = GetGameObject();
    if (object == nullptr) return false;
    SceneObject* effect = object->Name() == particleSystemName ? object : nullptr;
    for (std::size_t i = 0; effect == nullptr && i < object->ChildCount(); ++i) {
      if (object->Child(i)->Name() == particleSystemName) effect = object->Child(i);
    }
    if (effect == nullptr) return false;
    auto* link = effect->GetComponent<Utility::GameObjectLink>();
    if (link == nullptr || link->link == nullptr) return false;
    return Utility::ParticleStop::Stop(project, *link->link);
  } catch (const std::exception& exception) {
    Debug::Log(std::string(className) + ".StopParticleSystem: " + exception.what());
    return false;
  }
}
bool GameObject::IsPlayingAnimation() const { return false; }
void GameObject::ToggleListener(bool) {}
void GameObject::ToggleCamera(bool) {}
void GameObject::SetCameraOrthoGraphic(float) {}
float GameObject::GetCameraOrthoGraphic() const { return 0; }
std::unique_ptr<Vector2> GameObject::WorldToScreenPoint(const Vector3&) const { return Creator::Vector2(-1, -1); }
std::unique_ptr<Vector2> GameObject::ScreenToWorldPoint(const Vector2&) const { return Creator::Vector2(-1, -1); }
float GameObject::GetOrthographicSize() const { return -1; }
void GameObject::SetOrthographicSize(float) {}

void GameObject::Hide(bool hideGeometry, bool hideGraphics) {
  if (SceneObject* sheet = GetTambleObject()) sheet->SetActive(!hideGraphics);
  if (SceneObject* geometry = GetGeometryObject()) geometry->SetActive(!hideGeometry);
}

void GameObject::SetTextureScaleOffset(const Vector4&) {}
void GameObject::SetColor(const std::string&) { LerpColorStop(); }
void GameObject::SetColor(const Vector4&) { LerpColorStop(); }

std::unique_ptr<Vector4> GameObject::GetColor() const {
  return color ? Creator::Vector4(color->X(), color->Y(), color->Z(), color->W()) : Creator::Vector4(1, 1, 1, 1);
}

void GameObject::LerpToColor(const std::string&, float) { LerpColorStop(); }
void GameObject::PunchColor(const std::string&, float, float) { LerpColorStop(); }
void GameObject::PunchColor(float, float, float, float, float, float) { LerpColorStop(); }

void GameObject::LerpColorStop() {
  if (lerpColorCo) lerpColorCo.Stop();
  lerpColorCo = {};
}

// The sheet's graphics and its geometry come through AttachGeometry once the
// drawing resource hands them over; here only the leftovers go.
void GameObject::SetTamble(Play::Tamble*) { RemoveSheetChildren(); }

void GameObject::SetBehavior(Play::Behavior*) { scriptDict.Clear(); }
void GameObject::SetCamera(Play::Camera*) {}
void GameObject::SetController(Play::Controller*) {}
void GameObject::SetAudioSource(Play::AudioSource*) {}

}  // namespace TambleEngine::DataType::Native
