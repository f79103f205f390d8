/*
 * Checks loading of physics materials by asset name: the shipped ones first, then good and bad
 * files written to a scratch folder. MaterialLibrary keeps what it read in static state and
 * resolves names against Application's streaming assets path, so both outlive a single test. Each
 * test therefore clears the library first, and the one that redirects the path puts it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/engine/Application.h"
#include "platform/physics/MaterialLibrary.h"

namespace {

using Platform::Engine::Application;
using Platform::Physics::Material;
using Platform::Physics::MaterialLibrary;

TEST(MaterialLibrary, ShipsTheThreeMaterialsTheGameLoads) {
  MaterialLibrary::Clear();
  for (const char* path : {"Physics2DMaterial/FrictionPhysics2DMaterial",
                           "Physics2DMaterial/MediumFrictionBouncyPhysics2DMaterial",
                           "Physics2DMaterial/NoFrictionPhysics2DMaterial"}) {
    EXPECT_TRUE(MaterialLibrary::Load(path).has_value()) << path;
  }
  EXPECT_EQ(MaterialLibrary::Load("Physics2DMaterial/NoFrictionPhysics2DMaterial"), (Material{0.0f, 0.0f}));
  EXPECT_FALSE(MaterialLibrary::Load("").has_value());
  EXPECT_FALSE(MaterialLibrary::Load("Physics2DMaterial/Missing").has_value());
}

TEST(MaterialLibrary, RefusesAssetsThatAreNotMaterialsAndKeepsWhatItRead) {
  const std::filesystem::path shipped = Application::StreamingAssetsPath();
  // TAMBLE_DATA_DIR must be set in the environment, since the result of getenv goes straight into
  // a path.
  const std::filesystem::path dir = std::filesystem::path(std::getenv("TAMBLE_DATA_DIR")) / "assets";
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the text is on disk before any
  // Load.
  const auto write = [&](const char* name, const char* text) { std::ofstream(dir / (std::string(name) + ".json")) << text; };
  write("good", R"({"friction": 0.25, "bounciness": 0.75})");
  write("negative", R"({"friction": -1, "bounciness": 0})");
  write("text", R"({"friction": "high", "bounciness": 0})");
  write("broken", R"({"friction": 0.3,)");
  write("array", "[1, 2]");
  Application::SetStreamingAssetsPath(dir);
  MaterialLibrary::Clear();

  EXPECT_EQ(MaterialLibrary::Load("good"), (Material{0.25f, 0.75f}));
  for (const char* bad : {"negative", "text", "broken", "array"}) EXPECT_FALSE(MaterialLibrary::Load(bad)) << bad;
  std::filesystem::remove(dir / "good.json");
  EXPECT_EQ(MaterialLibrary::Load("good"), (Material{0.25f, 0.75f})) << "read once, then kept";

  // Restore the path and drop "good", or later tests in this process would see the scratch folder.
  Application::SetStreamingAssetsPath(shipped);
  MaterialLibrary::Clear();
}

}  // namespace
