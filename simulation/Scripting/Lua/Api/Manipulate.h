// "Manipulate": the record operations (RecordOperations, at once on the
// worker), the operations on another object by its guid and the hiding of
// the caller (queued; an unknown guid does nothing), and the player
// getters (at once, from the player's control scheme).
#pragma once

#include <cstdint>
#include <string>

#include "simulation/Scripting/Lua/Api/RecordOperations.h"
#include "simulation/Scripting/Lua/Api/ScriptApiContext.h"

namespace TambleEngine::Play::Systems::Api {

class Manipulate : public RecordOperations {
public:
  explicit Manipulate(ScriptApiContext& initialContext) : context(initialContext) {}

  void Hide(bool hideGeometry, bool hideGraphics);
  void Hide(std::uint32_t guid, bool hideGeometry, bool hideGraphics);
  void IgnoreUntilFree(std::uint32_t guid);
  void IgnoreFor(std::uint32_t guid, float time);
  void MoveTo(std::uint32_t guid, float xDestination, float yDestination);
  void SetColor(std::uint32_t guid, std::string color);
  void LerpToColor(std::uint32_t guid, std::string color, float duration);
  void PunchColor(std::uint32_t guid, std::string color, float toDuration, float fromDuration);
  void PunchColorRGBA(std::uint32_t guid, float r, float g, float b, float a, float toDuration, float fromDuration);

  float GetPlayerXDirection() const;
  float GetPlayerYDirection() const { return 0; }
  float GetPlayerXMoveDirection() const;
  float GetPlayerYMoveDirection() const;
  bool GetPlayerImmortal() const;

private:
  // Queues work on the game object of the instance with that guid in the
  // active scenes, when it has one.
  template <class Work>
  void OnObject(std::uint32_t guid, Work work);

  ScriptApiContext& context;
};

}  // namespace TambleEngine::Play::Systems::Api
