// An enter area that fires once per visit: the one trigger client below
// this object is the enter trigger, with the cooldown; a copy of its area,
// larger by exitResetTriggerSize, is made beside it as the exit trigger,
// and the player leaving that larger area re-arms the enter. So walking in,
// stepping out a little and back in fires the enter actions only once.
// Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "play_screen/OfficialLevels/TriggerClient.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface::OfficialLevels {

class EnterTriggerClient final : public Platform::Engine::Component {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::OfficialLevels::EnterTriggerClient>();

  float exitResetTriggerSize = 1.5f;

  void SubscribeOnTriggerEnter2D(const TriggerClient::CollisionDelegate& action);
  void UnsubscribeOnTriggerEnter2D(const TriggerClient::CollisionDelegate& action);

  TriggerClient* OnEnterTrigger() const { return onEnterTrigger.Get(); }
  TriggerClient* OnExitTrigger() const { return onExitTrigger.Get(); }

protected:
  void Awake() override;

private:
  // The exit area: the enter trigger's object made again with its collider
  // scaled, under this object.
  TriggerClient* MakeExitTrigger(TriggerClient& enter);

  Platform::Engine::Handle<TriggerClient> onEnterTrigger;
  Platform::Engine::Handle<TriggerClient> onExitTrigger;
};

}  // namespace TambleEngine::GraphicalInterface::OfficialLevels
