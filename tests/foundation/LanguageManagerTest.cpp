/*
 * Checks that a language manager steps through the languages of a localisation package and refuses
 * names the package does not offer. The tests keep a shared pointer to the fake package, so they
 * can read which language the manager last set on it.
 */
#include "foundation/LanguageManager.h"

#include "support/CapturedLog.h"

#include <gtest/gtest.h>

namespace {

// A localisation package with a fixed language list.
class FakeLocalization final : public TambleEngine::Utility::ILocalization {
public:
  explicit FakeLocalization(std::vector<std::string> initialAll) : all(std::move(initialAll)) {}
  std::vector<std::string> GetAllLanguages() const override { return all; }
  bool HasLanguage(std::string_view name) const override {
    return std::find(all.begin(), all.end(), name) != all.end();
  }
  void SetCurrentLanguage(std::string_view name) override { current = name; }

  std::vector<std::string> all;
  // Begins as English even when the list is empty, so the tests can see that nothing was set.
  std::string current = "English";
};

}  // namespace

TEST(LanguageManager, CyclingVisitsTheNextLanguagesAndWrapsAround) {
  auto package = std::make_shared<FakeLocalization>(std::vector<std::string>{"English", "German", "French"});
  LanguageManager manager(package);
  std::vector<std::string> chosen;
  // Starting at English, four steps over three languages pass the end once, so the fourth repeats
  // the first.
  for (int i = 0; i < 4; ++i) {
    manager.ChangeLanguage();
    chosen.push_back(package->current);
  }
  EXPECT_EQ(chosen, (std::vector<std::string>{"German", "French", "English", "German"}));
}

TEST(LanguageManager, CyclingWithoutLanguagesDoesNothing) {
  auto package = std::make_shared<FakeLocalization>(std::vector<std::string>{});
  LanguageManager manager(package);
  manager.ChangeLanguage();
  EXPECT_EQ(package->current, "English");
  // A manager built without a package must also accept the call and do nothing.
  LanguageManager unconnected;
  unconnected.ChangeLanguage();
}

TEST(LanguageManager, ChangingToAnUnavailableLanguageLogsAndKeepsTheCurrentOne) {
  auto package = std::make_shared<FakeLocalization>(std::vector<std::string>{"English", "German"});
  LanguageManager manager(package);
  TestSupport::CapturedLog log;
  manager.ChangeLanguage("Klingon");
  EXPECT_EQ(package->current, "English");
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"Tried to change to unavailable language!"});
  manager.ChangeLanguage("German");
  EXPECT_EQ(package->current, "German");
}
