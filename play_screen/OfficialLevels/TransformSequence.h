// An object of an official level's presentation scene that moves between
// authored poses: playing a sequence moves, turns and scales it from where
// it is to the sequence's pose over the sequence's time, and ends exactly
// on that pose. A new play takes over from the running one. Main thread
// only.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Vec.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface::OfficialLevels {

class TransformSequence final : public Platform::Engine::Component {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::OfficialLevels::TransformSequence>();

  struct Sequence {
    Platform::Engine::Vec3 position{};
    Platform::Engine::Vec3 rotation{};  // Euler angles in degrees
    Platform::Engine::Vec3 scale{1, 1, 1};
    float time = 1;
  };

  std::vector<Sequence> sequences;

  void Play(int index);
  int GetCount() const { return static_cast<int>(sequences.size()); }
  bool IsMoving() const { return moveCo.IsRunning(); }

private:
  Platform::Engine::Routine MoveIE(Sequence target);

  Platform::Engine::RoutineHandle moveCo;
};

}  // namespace TambleEngine::GraphicalInterface::OfficialLevels
