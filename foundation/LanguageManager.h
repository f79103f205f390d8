// Switches the display language over the localisation package: by name, or
// to the next one of the package's list.
#pragma once

#include "foundation/ILocalization.h"

#include <memory>
#include <string>
#include <vector>

class LanguageManager {
public:
  // The manager, made on first use; without a localisation package it has
  // no languages.
  static LanguageManager& Instance();

  explicit LanguageManager(std::shared_ptr<TambleEngine::Utility::ILocalization> localization = nullptr);

  // Connects the localisation package and reads its language list.
  void SetLocalization(std::shared_ptr<TambleEngine::Utility::ILocalization> localization);
  // The next language of the list (from the first: the second); nothing
  // when there are none.
  void ChangeLanguage();
  // Makes the named language current, or logs that it is not available.
  void ChangeLanguage(const std::string& languageName);

private:
  std::shared_ptr<TambleEngine::Utility::ILocalization> localization;
  std::vector<std::string> languages;
  int languageIndex = 0;
};
