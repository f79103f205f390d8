// What the UI utility's project-list orders read of a project's metadata:
// its name and when it was last edited. The project store's metadata
// records implement it, so that the shell can sort them without knowing
// the layers above.
#pragma once

#include <string>

#include "shell/utility/Utility.h"
#include "shell/utility/UtilityDate.h"

namespace TambleEngine::GraphicalInterface {

class Utility::IProjectMetaDataRecord {
public:
  virtual ~IProjectMetaDataRecord() = default;

  // The project's name as the player gave it.
  virtual std::string ProjectName() const = 0;
  // When the project was last edited, to the minute.
  virtual Utility::Date ProjectLastEditedDate() const = 0;
};

}  // namespace TambleEngine::GraphicalInterface
