// The built-in particle effect templates: each a named engine template whose
// root carries one particle system, catalogued under its name and taken
// from and given back to the object pools. Registering the first one also
// gives particle effects their pool operations. Main thread only.
#pragma once

#include <string>

namespace TambleEngine::DataType::Native {

class ParticleTemplates {
public:
  // Registers or replaces the template of that name.
  static void Register(const std::string& name, float duration, bool loop);
  // The effects that ship with the game.
  static void RegisterBuiltIn();
};

}  // namespace TambleEngine::DataType::Native
