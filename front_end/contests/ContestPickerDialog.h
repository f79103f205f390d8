// The contest picker's dialog: the contest data's entries on the
// "EventShelfSelectionScreen" shelf dialog, one contest card each, the
// first for no contest. Installed over the contest data's services so that
// the publish flow's picker shows it. Main thread only.
#pragma once

#include "progression/Events/EventServices.h"

namespace TambleEngine::GraphicalInterface::Events {

class ContestPickerServices final : public EventServices {
public:
  bool OpenSelection(const std::string& infoText, const std::vector<Choice>& choices, std::size_t preselected,
                     std::function<void(std::size_t)> onConfirm, std::function<void()> onCancel) override;

  static void Install();
};

}  // namespace TambleEngine::GraphicalInterface::Events
