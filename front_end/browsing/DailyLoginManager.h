// The daily-login calendar's persistent manager. No login count, calendar
// or reward list is kept yet: it holds the place for a calendar to be fed
// later, and adds nothing to its base.
#pragma once

#include "shell/scenes/ScenePersistentObject.h"

namespace TambleEngine::GraphicalInterface {

class DailyLoginManager : public ScenePersistentObject {};

}  // namespace TambleEngine::GraphicalInterface
