// The one way every subsystem shows a loading screen: BeginLoading (a
// screen of a type with a text, an optional progress display, a minimum
// showing time, an override rule, callbacks and an optional key),
// HandleLoading (progress and a sub-text) and EndLoading. The screens
// themselves install their implementation; until then no screen shows: a
// began action runs at once and a finished action when the loading is
// ended (not INSTANT). Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface {

class LoadingScreenManager {
public:
  enum class LoadingType {
    FULLSCREEN = 0,
    POPUPSCREEN = 1,
    INPUTBLOCK = 2,
    LOGO = 3,
    ILLUSTRATEDRAWING1 = 4,
    EDITORMANAGER = 5,
    CAMPLOADINGSCREEN = 6,
    PUBLISHPROJECTSCREEN = 7,
    LEVELINFOSCREEN = 8
  };
  enum class EndLoadingType { DOFINISH = 0, INSTANT = 1, ALLOWOVERRIDE = 2, ONLYOVERRIDEABLE = 3 };

  // What shows the screens.
  class Screens {
  public:
    virtual ~Screens() = default;
    virtual void BeginLoading(const std::string& customLoadingText, LoadingType loadingType, bool displayProgress,
                              float minimumLoadingTime, bool canBeOverriden, Utility::ActionDelegate callbackBeganLoading,
                              Utility::ActionDelegate callbackFinished, const std::optional<std::string>& handleKey) = 0;
    virtual void HandleLoading(float progress, const std::string& subText) = 0;
    virtual void EndLoading(EndLoadingType endLoadingType, const std::optional<std::string>& handleKey) = 0;
    virtual bool IsShowingLoadingScreen() const = 0;
  };

  static void BeginLoading(const std::string& customLoadingText, LoadingType loadingType, bool displayProgress,
                           float minimumLoadingTime, bool canBeOverriden, Utility::ActionDelegate callbackBeganLoading = {},
                           Utility::ActionDelegate callbackFinished = {},
                           const std::optional<std::string>& handleKey = std::nullopt);
  static void HandleLoading(float progress, const std::string& subText);
  static void EndLoading(EndLoadingType endLoadingType, const std::optional<std::string>& handleKey = std::nullopt);
  static bool IsShowingLoadingScreen();

  // None puts the default (no screens) back.
  static void Install(std::unique_ptr<Screens> screens);
};

}  // namespace TambleEngine::GraphicalInterface
