/*
 * Lets a script act on objects and ask about the player. The changing calls only queue work: for a
 * guid, OnObject wraps the work in an action that finds the target once it runs and hands over
 * both the caller and the target's game object. The player getters bypass the queue and read the
 * control scheme at the moment of the call, each with a fixed answer for when there is none.
 */
#include "simulation/Scripting/Lua/Api/Manipulate.h"

#include "level/Instance.h"
#include "level/Project.h"

namespace TambleEngine::Play::Systems::Api {

// The guid is looked up when the action runs, not at the call, so an object removed in between is
// skipped. The target handed to work has been checked, but the caller's own game object may still
// be null. The action becomes a std::function, so work must be copyable.
template <class Work>
void Manipulate::OnObject(std::uint32_t guid, Work work) {
  context.RegisterAsyncAction([this, guid, work = std::move(work)](Instance& caller) {
    Instance* target = context.GetProject().FindInstance(guid);
    if (target != nullptr && target->GetGameObject() != nullptr) work(caller, *target->GetGameObject());
  });
}

void Manipulate::Hide(bool hideGeometry, bool hideGraphics) {
  context.RegisterAsyncAction([hideGeometry, hideGraphics](Instance& caller) {
    if (DataType::GameObject* object = caller.GetGameObject()) object->Hide(hideGeometry, hideGraphics);
  });
}

void Manipulate::Hide(std::uint32_t guid, bool hideGeometry, bool hideGraphics) {
  OnObject(guid, [=](Instance&, DataType::GameObject& object) { object.Hide(hideGeometry, hideGraphics); });
}

void Manipulate::IgnoreUntilFree(std::uint32_t guid) {
  OnObject(guid, [this](Instance& caller, DataType::GameObject& object) {
    if (caller.GetGameObject() != nullptr) context.IgnoreUntilFree(*caller.GetGameObject(), object);
  });
}

void Manipulate::IgnoreFor(std::uint32_t guid, float time) {
  OnObject(guid, [this, time](Instance& caller, DataType::GameObject& object) {
    if (caller.GetGameObject() != nullptr) context.IgnoreFor(*caller.GetGameObject(), object, time);
  });
}

void Manipulate::MoveTo(std::uint32_t guid, float xDestination, float yDestination) {
  OnObject(guid, [=](Instance&, DataType::GameObject& object) {
    float x = 0, y = 0, z = 0;
    // Only x and y move; z is read back first so that the object keeps its depth.
    object.GetPosition(x, y, z);
    object.SetPosition(xDestination, yDestination, z);
  });
}

void Manipulate::SetColor(std::uint32_t guid, std::string color) {
  OnObject(guid, [color = std::move(color)](Instance&, DataType::GameObject& object) { object.SetColor(color); });
}

void Manipulate::LerpToColor(std::uint32_t guid, std::string color, float duration) {
  OnObject(guid, [color = std::move(color), duration](Instance&, DataType::GameObject& object) {
    object.LerpToColor(color, duration);
  });
}

void Manipulate::PunchColor(std::uint32_t guid, std::string color, float toDuration, float fromDuration) {
  OnObject(guid, [color = std::move(color), toDuration, fromDuration](Instance&, DataType::GameObject& object) {
    object.PunchColor(color, toDuration, fromDuration);
  });
}

void Manipulate::PunchColorRGBA(std::uint32_t guid, float r, float g, float b, float a, float toDuration,
                                float fromDuration) {
  OnObject(guid, [=](Instance&, DataType::GameObject& object) { object.PunchColor(r, g, b, a, toDuration, fromDuration); });
}

// Without a player the answer is 1, the same as facing right, so a script can multiply by it and
// never gets 0.
float Manipulate::GetPlayerXDirection() const {
  const PlayerControls* player = context.GetPlayerControls();
  return player == nullptr || player->FacesRight() ? 1.0f : -1.0f;
}

float Manipulate::GetPlayerXMoveDirection() const {
  const PlayerControls* player = context.GetPlayerControls();
  return player != nullptr ? player->XMoveDirection() : 0.0f;
}

// Only the sign of the velocity counts: -3.5 gives -1, and exactly 0 or no player gives 0.
float Manipulate::GetPlayerYMoveDirection() const {
  const PlayerControls* player = context.GetPlayerControls();
  const float v = player != nullptr ? player->YVelocity() : 0.0f;
  return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f;
}

bool Manipulate::GetPlayerImmortal() const {
  const PlayerControls* player = context.GetPlayerControls();
  return player != nullptr && player->IsImmortal();
}

}  // namespace TambleEngine::Play::Systems::Api
