/*
 * Keeps a copy of the package's language list and a position in it, and passes each switch on to
 * the package, which may be absent.
 */
#include "foundation/LanguageManager.h"

#include "foundation/Debug.h"

LanguageManager& LanguageManager::Instance() {
  static LanguageManager manager;
  return manager;
}

LanguageManager::LanguageManager(std::shared_ptr<TambleEngine::Utility::ILocalization> package) {
  SetLocalization(std::move(package));
}

void LanguageManager::SetLocalization(std::shared_ptr<TambleEngine::Utility::ILocalization> package) {
  localization = std::move(package);
  languages = localization ? localization->GetAllLanguages() : std::vector<std::string>{};
  languageIndex = 0;
}

void LanguageManager::ChangeLanguage() {
  if (languages.empty() || !localization) return;
  // With three languages the index runs 0, 1, 2 and back to 0; the check for an empty list above
  // keeps the remainder from dividing by zero.
  languageIndex = (languageIndex + 1) % static_cast<int>(languages.size());
  localization->SetCurrentLanguage(languages[static_cast<std::size_t>(languageIndex)]);
}

void LanguageManager::ChangeLanguage(const std::string& languageName) {
  if (localization && localization->HasLanguage(languageName)) {
    localization->SetCurrentLanguage(languageName);
  } else {
    TambleEngine::Debug::LogError("Tried to change to unavailable language!");
  }
}
