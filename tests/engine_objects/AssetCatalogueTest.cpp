// The catalogue of shipped assets: which names are well formed, and which
// files and registered templates a name finds.
#include <gtest/gtest.h>

#include "engine_objects/Native/AssetCatalogue.h"
#include "foundation/support/LogCapture.h"
#include "support/MediaSupport.h"

using namespace TambleEngine;
using Catalogue = DataType::Native::AssetCatalogue;

namespace {

TEST(AssetCatalogueTest, WellFormedNames) {
  for (const char* name : {"Textures/Background", "a", "Effects/Fire Big", "x/y/z"}) {
    EXPECT_TRUE(Catalogue::IsWellFormed(name)) << name;
  }
  // The string with the embedded NUL is built with an explicit length of 3; as a plain literal it
  // would end at the NUL and be tested as the well-formed "a". The last entry has only ordinary
  // letters, so its 257 characters alone get it refused.
  const std::string bad[] = {"", "/etc/passwd", "../x", "a/../b", "a/./b", "a//b", "a/", "a\\b", "C:/x",
                             std::string("a\0b", 3), "a\nb", std::string(257, 'a')};
  for (const std::string& name : bad) EXPECT_FALSE(Catalogue::IsWellFormed(name)) << name;
}

TEST(AssetCatalogueTest, FindsShippedFilesByNameWithoutRegardToCase) {
  // The files hold one byte each and are no real image or sound, so a match here rests on the name
  // and not on decoding the content.
  MediaTest::ShippedAssets assets({{"textures/background.png", {1}}, {"audio/click.wav", {2}}, {"notes.txt", {3}}});
  EXPECT_EQ(Catalogue::FindFile(Catalogue::Kind::Texture, "Textures/Background", "Test"),
            assets.Root() / "textures/background.png");
  EXPECT_EQ(Catalogue::FindFile(Catalogue::Kind::AudioClip, "audio/click", "Test"), assets.Root() / "audio/click.wav");
  TestSupport::LogCapture log;
  // Three different misses: a file that exists but is a sound, a file that exists but is no
  // texture, and a path that climbs out of the root.
  EXPECT_FALSE(Catalogue::FindFile(Catalogue::Kind::Texture, "audio/click", "Test"));
  EXPECT_FALSE(Catalogue::FindFile(Catalogue::Kind::Texture, "notes", "Test"));
  EXPECT_FALSE(Catalogue::FindFile(Catalogue::Kind::Texture, "../textures/background", "Test"));
  EXPECT_TRUE(log.Contains("Test: Refused asset path (notes): not a shipped asset.", Debug::LogType::Warning));
  EXPECT_TRUE(log.Contains("Test: Refused asset path (../textures/background): relative segment.",
                           Debug::LogType::Warning));
}

TEST(AssetCatalogueTest, RegisteredTemplatesAreNamesOnly) {
  Catalogue::Register(Catalogue::Kind::Prefab, "Characters/Hero");
  EXPECT_TRUE(Catalogue::Contains(Catalogue::Kind::Prefab, "characters/hero", "Test"));
  EXPECT_FALSE(Catalogue::Contains(Catalogue::Kind::ParticleEffect, "Characters/Hero", "Test"));
  // The catalogue is shared by the whole process, so a name left registered would still be found
  // by later tests.
  Catalogue::Unregister(Catalogue::Kind::Prefab, "Characters/Hero");
  EXPECT_FALSE(Catalogue::Contains(Catalogue::Kind::Prefab, "Characters/Hero", "Test"));
  // Registering a malformed name throws, whereas looking one up logs a warning and finds nothing.
  EXPECT_THROW(Catalogue::Register(Catalogue::Kind::Prefab, "../Hero"), std::invalid_argument);
}

}  // namespace
