// The shell fixture plus a fresh item catalog: its own data folder and
// settings, an empty item asset store with a few test assets, a recording
// cloud download, and helpers that write catalog archives.
#pragma once

#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/PlayerPrefs.h"
#include "platform/engine/Application.h"
#include "progression/Database/CatalogDatabase.h"
#include "progression/Items/InventoryItemClasses.h"
#include "progression/Items/ItemAssetStore.h"
#include "progression/Items/MetadataItem.h"
#include "shell/support/ShellFixture.h"
#include "shell/utility/UtilityCoroutine.h"

namespace ProgressionTest {

namespace fs = std::filesystem;
using TambleEngine::Json;
using TambleEngine::Database::CatalogDatabase;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Every request the catalog makes of the cloud download, answered by the test.
struct RecordingDownloader {
  // Requests are kept in order of arrival, and Answer and Fail both reply to the newest. One must
  // have been made before either is called, since back() on an empty vector is undefined.
  std::vector<CatalogDatabase::DownloadRequest> requests;

  // Works on a copy of the request, because the callback may start another download, and the
  // resulting push_back could move the vector's elements while one of them is being called.
  void Answer(std::vector<std::uint8_t> bytes) {
    auto request = requests.back();
    request.onBytes(std::move(bytes), request.localPath);
  }
  void Fail(const std::string& message) { requests.back().onFailure(std::runtime_error(message)); }
};

// Builds a record's JSON text. The extra fields are written last, so one named Key, Tags or Type
// replaces the value made from the parameters.
inline std::string Record(const std::string& key, const std::vector<std::string>& tags, const std::string& type,
                          Json extra = Json::object()) {
  Json record = {{"Key", key}, {"Tags", tags}, {"Type", type}};
  for (auto& [name, value] : extra.items()) record[name] = value;
  return record.dump();
}

// The description is derived from the key: AVATAR_ONE gets "AVATAR_ONE text", so a test can tell
// the items apart by it.
inline std::string Inventory(const std::string& key, const std::vector<std::string>& tags, const std::string& asset) {
  return Record(key, tags, "INVENTORYITEM", {{"CustomData", {{"asset", asset}, {"desc", key + " text"}}}});
}

// A zip archive with the entries in the given order.
inline std::vector<std::uint8_t> ZipBytes(const Entries& entries) {
  // The process id keeps test processes that run side by side from writing to the same file.
  // Within one process the name is reused from call to call.
  const fs::path path = fs::temp_directory_path() / ("tamble-zip-" + std::to_string(::getpid()) + ".zip");
  fs::remove(path);
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const auto& [name, text] : entries) {
    // The final 0 leaves the text's ownership with the caller, and libzip reads it only in
    // zip_close. The strings in entries must therefore stay alive and unchanged until then, which
    // is why the loop binds references and not copies.
    zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
    // With this flag a repeated name replaces the earlier entry instead of making the call fail.
    zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
  }
  // The archive reaches the disk only here, so reading it back has to come after. With no entries
  // libzip leaves no file, and the result is an empty vector.
  zip_close(archive);
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(path);
  return bytes;
}

// Missing parent folders are created, and an existing file is replaced as a whole.
inline void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test its own data folder and catalog. Tests either load an archive directly with Load
// or LoadFile, or go through Download, where the recorded request is answered with chosen bytes.
class CatalogFixture : public ShellTest::ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    TambleEngine::GraphicalInterface::Utility::TryInitialize();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id, suite and test name together keep tests apart, also when several processes run
    // at once. The removal below clears what an earlier process with the same id may have left.
    dataDir = fs::temp_directory_path() /
              ("tamble-progression-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    Platform::Engine::Application::SetPersistentDataPath(dataDir);
    TambleEngine::PlayerPrefs::DeleteLocalValues();
    CatalogDatabase::Reset();
    // The callback captures the fixture and stores into its downloads member, so it must not be
    // called once the fixture is gone.
    CatalogDatabase::SetDownloader(
        [this](CatalogDatabase::DownloadRequest request) { downloads.requests.push_back(std::move(request)); });
    namespace Items = TambleEngine::Items;
    // This folder is not created here, so the store starts without asset files and the
    // registrations below supply the test assets.
    Items::ItemAssetStore::SetRoot(dataDir / "no-items");
    Items::ItemAssetStore::Register("Test/Avatar1", std::make_shared<Items::AvatarItem>());
    Items::ItemAssetStore::Register("Test/Avatar2", std::make_shared<Items::AvatarItem>());
    Items::ItemAssetStore::Register("Test/Gold", std::make_shared<Items::CurrencyRegularFreeItem>());
    Items::ItemAssetStore::Register("Test/Head", std::make_shared<Items::SkinPlatformHeadItem>());
    Items::ItemAssetStore::Register("Test/NotAnItem", std::make_shared<Items::MetadataItem>());
  }

  void TearDown() override {
    CatalogDatabase::Reset();
    TambleEngine::Items::ItemAssetStore::Reset();
    ShellFixture::TearDown();
    // The overload with an error code does not throw, so a folder that cannot be deleted does not
    // fail a finished test.
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
  }

  // Loads the archive as the cached catalog and waits for the load's end.
  std::exception_ptr LoadFile(const fs::path& path) {
    // The completion callback writes to these locals by reference, so the function has to keep
    // running frames until the callback has been called.
    bool done = false;
    std::exception_ptr error;
    TambleEngine::GraphicalInterface::Utility::Coroutine::SafeStartCoroutine(
        CatalogDatabase::SetDatabaseFromFileIE(path.string(),
                                               [&](std::exception_ptr e) {
                                                 error = e;
                                                 done = true;
                                               }),
        true);
    EXPECT_TRUE(FramesUntil([&] { return done; }, 5000));
    // A null pointer means that the load succeeded. Otherwise it holds the error that the load
    // ended with.
    return error;
  }

  // Each call overwrites the same load.zip, so a test can load one catalog after another.
  std::exception_ptr Load(const Entries& entries) {
    const fs::path path = dataDir / "load.zip";
    WriteFile(path, ZipBytes(entries));
    return LoadFile(path);
  }

  // Downloads these bytes as the announced version; true when the login
  // went on (the callback ran).
  bool Download(const std::vector<std::uint8_t>& bytes, const std::string& announced) {
    bool done = false;
    CatalogDatabase::DownloadDatabase([&done] { done = true; }, announced);
    // Without a request there is nothing to answer, so the result is false at once. With one,
    // false means that the callback had not run by the frame limit.
    if (downloads.requests.empty()) return false;
    downloads.Answer(bytes);
    return FramesUntil([&] { return done; }, 5000);
  }

  // Runs frames until the idle-time build queue is empty.
  void Idle() {
    FramesUntil([] { return TambleEngine::GraphicalInterface::Utility::Coroutine::Request::QueuedCount() == 0; }, 5000);
    Frames(3, 1.0 / 60.0);
  }

  fs::path dataDir;
  RecordingDownloader downloads;
};

}  // namespace ProgressionTest
