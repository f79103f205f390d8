// A move of a placed instance between two positions copied at recording.
#pragma once

#include "editing/Commands/InstanceCommand.h"
#include "platform/engine/Vec.h"

namespace TambleEngine::Edit::Commands {

class InstanceMove final : public InstanceCommand {
public:
  static constexpr std::string_view fullClassName = "TambleEngine.Edit.Commands.InstanceMove";
  using Vector3 = Platform::Engine::Vec3;

  InstanceMove(const Play::Instance& instance, Vector3 initialStartPosition, Vector3 initialFinalPosition);

  void Execute() override { MoveTo(finalPosition); }
  void Revert() override { MoveTo(startPosition); }

private:
  void MoveTo(Vector3 position) const;

  Vector3 startPosition;
  Vector3 finalPosition;
};

}  // namespace TambleEngine::Edit::Commands
