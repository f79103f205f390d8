// The level as every part of the program makes it: the edit-time project.
// It reads and writes the same document as the play-time project and adds,
// when it writes, the placeholder rules for resources a published or copied
// level leaves out, and the list of the resources the level uses.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "level/Project.h"

namespace TambleEngine::Edit {

class Project : public Play::Project {
public:
  // Reads a level from its document and binary half; a level that cannot be
  // read throws Play::LevelFormatError (already logged) and leaves nothing
  // behind.
  Project(std::string_view json, std::span<const std::uint8_t> bytes, Flag flag, bool initializeResources);
  // An empty level.
  explicit Project(bool initializeSystems);

  // The document constructor for callers that take a refusal as a value:
  // none, with the reason in error, when the level cannot be read.
  static std::unique_ptr<Project> TryLoad(std::string_view json, std::span<const std::uint8_t> bytes, Flag flag,
                                          bool initializeResources, std::string& error);

  bool IsEditProject() const override { return true; }

  // With OnlyUsed, NoStandardAssets or NoDeveloperAssets the resources those
  // flags leave out are written as placeholders; "usedResources" follows the
  // project's keys. Every resource is written in full again afterwards.
  Json Serialize(BinaryCollection& collection, Flag flag) override;
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override;

  // Scenes, the blueprints placed in them and everything those refer to, in
  // table order.
  std::vector<Play::Resource*> GetUsedResources() const;
};

// Adds the edit-time resource classes to the resource tables; the project
// does it before it reads anything.
void RegisterResourceTypes();

}  // namespace TambleEngine::Edit
