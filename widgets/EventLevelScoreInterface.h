// The contest score panel of a level card: the contest screens fill it
// with the level's scores in the contest. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "foundation/TypeName.h"
#include "shell/pages/BaseMetaData.h"
#include "shell/widget_bases/BaseInterface.h"
#include "widgets/FrontEndShelfViews.h"

namespace TambleEngine::GraphicalInterface::Events {

class EventLevelScoreInterface : public BaseInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Events::EventLevelScoreInterface>();
  std::string ClassName() const override { return className; }
  virtual void Set(std::shared_ptr<const ContestEventView> event, std::shared_ptr<BaseMetaData> level) = 0;
};

}  // namespace TambleEngine::GraphicalInterface::Events
