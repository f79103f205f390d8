// The finish screens' services with the editor's publish step: the publish
// button of a play test's finish screen hands its record to the editor
// manager. Everything else is the recording stand-in's until its own layers
// install theirs.
#pragma once

#include <memory>

#include "play_screen/FinishScreenServices.h"

namespace TambleEngine::GraphicalInterface::Editor {

class EditorFinishScreenServices final : public RecordingFinishScreenServices {
public:
  void ToPublishTab(const std::shared_ptr<FinishData>& record) override;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
