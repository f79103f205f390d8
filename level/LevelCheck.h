// The checks of a level just read that no stored object can make on its own:
// every reference names what it must (a blueprint for each instance, the held
// resources and scripts in their tables), no two objects share a guid, and
// what the level would build stays within LevelLimits. A level that fails
// them is refused whole: played with parts dropped, it would be saved back
// over the player's files without them.
#pragma once

namespace TambleEngine::Play {

class Project;

class LevelCheck {
public:
  // Throws LevelFormatError naming the first fault found. A level read to be
  // merged with the standard assets before it is initialised may still name
  // placeholders; one about to be initialised may not.
  static void Check(const Project& project, bool placeholdersAllowed);
};

}  // namespace TambleEngine::Play
