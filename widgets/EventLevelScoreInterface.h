// The contest score panel of a level card and of the player's contest
// result: one display-only row per score category lit to the level's
// average, and the total average as a whole number. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/ui/Label.h"
#include "shell/pages/BaseMetaData.h"
#include "shell/widget_bases/BaseInterface.h"
#include "widgets/FrontEndShelfViews.h"
#include "widgets/VoteTypeInterface.h"

namespace TambleEngine::GraphicalInterface::Events {

class EventLevelScoreInterface : public BaseInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Events::EventLevelScoreInterface>();
  static constexpr int nrScores = 5;

  std::string ClassName() const override { return className; }
  virtual void Set(std::shared_ptr<const ContestEventView> event, std::shared_ptr<BaseMetaData> level);

  // --- Authored data ---
  Platform::UI::Label* eventScoreTotalText = nullptr;
  std::vector<VoteTypeInterface*> voteTypeInterface;
};

}  // namespace TambleEngine::GraphicalInterface::Events
