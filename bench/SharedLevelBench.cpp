// A 1 MB shared level through the embedded cloud: packed and compressed,
// uploaded through the storage transfers, moderated by "OnPublish_JS"
// (stored size, MD5, unpacking, the JSON parse, metadata, thumbnail, and the
// listing transaction that makes both objects public), then downloaded into
// a fresh local file with its MD5 checked and unpacked again. Next to it the
// same packed bytes written to a plain file and read back. Reports both
// times per level and their ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cloud_functions/LevelFunctions.h"
#include "foundation/MD5.h"
#include "online/AWSLambda.h"
#include "online/AWSS3.h"
#include "online/SharedLevelFile.h"
#include "platform/cloud/local/LocalCloudClient.h"
#include "platform/cloud/local/LocalCloudServer.h"
#include "platform/engine/Application.h"
#include "platform/engine/MainThreadDispatcher.h"

namespace {

using Clock = std::chrono::steady_clock;
using TambleEngine::Network::AWSLambda;
using TambleEngine::Network::AWSS3;
using TambleEngine::Network::SharedLevelFile;
using Bytes = std::vector<std::uint8_t>;

// The process id at the end of the name keeps two benchmarks running at once out of each other's
// files.
std::filesystem::path Folder(const char* name) {
  return std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()));
}

// Half a megabyte of JSON text and half of binary collection, neither of
// which compresses to nothing.
struct Level {
  std::string json;
  Bytes binary;
};
// The fixed starting seed gives the same binary part in each run.
Level MakeLevel() {
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    // The multiplication wraps modulo 2^32, as unsigned arithmetic does. Only the top byte is
    // handed out, a value from 0 to 255, because the low bits of such a generator repeat after
    // short periods.
    seed = seed * 1664525u + 1013904223u;
    return seed >> 24;
  };
  Level level;
  std::string text;
  // Each pass adds one letter and up to three more characters. A draw of 35 for the letter picks
  // index 3, "d", and a draw of 6 for the length keeps two of "xyz", which gives "dxy". At about
  // 2.5 characters a pass, the 131072 passes make roughly 320 KB.
  for (int i = 0; i < 512 * 1024 / 4; ++i)
    text += "abcdefghijklmnop"[next() % 16] + std::string("xyz").substr(0, next() % 4);
  level.json = nlohmann::json{{"resourceDict", nlohmann::json::object()}, {"notes", text}}.dump();
  for (int i = 0; i < 512 * 1024; ++i) level.binary.push_back(static_cast<std::uint8_t>(next()));
  return level;
}

// Callbacks queued for the main thread run in RunPending, so the caller's thread has to keep
// turning this loop. It returns only when a callback sets done; with a request that never calls
// back it would go on forever.
void Pump(Platform::Cloud::Local::LocalCloudServer& server, const bool& done) {
  while (!done) {
    server.WaitUntilIdle();
    Platform::Engine::MainThreadDispatcher::RunPending();
  }
}

// The time runs from packing to unpacking, with each request finished before the next starts. The
// caller must have signed in, loaded MD5 and set the persistent data path. A different round gives
// different keys and a different local file.
double CloudSeconds(Platform::Cloud::Local::LocalCloudServer& server, AWSS3& s3, AWSLambda& lambda,
                    const std::string& identity, const Level& level, int round) {
  const auto start = Clock::now();
  const Bytes stored =
      SharedLevelFile::Compress(SharedLevelFile::Pack(SharedLevelFile::AsciiJson(level.json), level.binary));
  // The hash is taken over the compressed bytes, which are the ones uploaded. The same value can
  // therefore go into the metadata and check the download.
  const std::string md5 = TambleEngine::Utility::FUtility::MD5::GenerateMD5Value(stored);
  const std::string name = "B" + std::to_string(round);
  const std::string key = SharedLevelFile::LevelKey(identity, name);
  const auto metadata = SharedLevelFile::MakeMetadata({.name = "Bench level",
                                                       .levelKey = key,
                                                       .appVersion = "1.5.0",
                                                       .creator = identity,
                                                       .username = "Bench",
                                                       .md5 = md5});
  // One flag serves all the requests in turn. It must be reset before each is queued, and Pump
  // must finish before this function returns, because the callbacks hold references to these
  // locals.
  bool done = false;
  const Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0};
  // The thumbnail and the level are both stored before the publish call, which is given only the
  // level's key.
  s3.QueueTransfer(std::make_shared<AWSS3::UploadRequest>("bench", SharedLevelFile::ThumbnailKey(identity, name), jpeg,
                                                          std::nullopt, [&done](const std::string&) { done = true; }));
  Pump(server, done);
  done = false;
  s3.QueueTransfer(std::make_shared<AWSS3::UploadRequest>("bench", key, stored,
                                                          AWSS3::Metadata(metadata.begin(), metadata.end()),
                                                          [&done](const std::string&) { done = true; }));
  Pump(server, done);
  done = false;
  bool passed = false;
  lambda.CallFunction(
      "OnPublish_JS", {{"fileLocation", key}},
      [&](const AWSLambda::Json& reply) {
        // A reply without this field counts as not passed. The error callback sets only done, so a
        // failed call also ends in the exception below instead of being timed as a good round.
        passed = reply.value("passedModeration", false);
        done = true;
      },
      [&done](const std::exception&) { done = true; });
  Pump(server, done);
  if (!passed) throw std::runtime_error("the bench level did not pass moderation");
  done = false;
  Bytes downloaded;
  auto download = std::make_shared<AWSS3::DownloadRequest>(
      "bench", key, (Platform::Engine::Application::PersistentDataPath() / "levels" / name).string(),
      [&](const Bytes& bytes, const std::string&) {
        downloaded = bytes;
        done = true;
      },
      md5);
  // The check is switched on before the transfer is queued, so it is already set when the transfer
  // starts.
  download->VerifyContent = true;
  s3.QueueTransfer(download);
  Pump(server, done);
  const auto unpacked = SharedLevelFile::Unpack(downloaded);
  benchmark::DoNotOptimize(unpacked.binary.data());
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// This is the baseline: packing, one write and one read, without compression, hashing or requests.
double PlainSeconds(const std::filesystem::path& file, const Level& level) {
  const auto start = Clock::now();
  const Bytes packed = SharedLevelFile::Pack(level.json, level.binary);
  // The stream is a temporary that ends with this statement, which flushes and closes the file.
  // With a named stream still open, the read below could miss the last buffered bytes.
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
  std::ifstream in(file, std::ios::binary);
  const Bytes back{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  benchmark::DoNotOptimize(back.data());
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_PublishAndDownloadOneMegabyteLevel(benchmark::State& state) {
  Platform::Engine::Application::MarkMainThread();
  const auto root = Folder("tamble-bench-level-");
  // Process ids are reused, so a folder left by an earlier run is cleared first.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "device");
  // CloudSeconds builds its download path from this setting, so it has to be in place before the
  // first round.
  Platform::Engine::Application::SetPersistentDataPath(root / "device");
  TambleEngine::Utility::FUtility::MD5::Load();
  Platform::Cloud::Local::LocalCloudServer::Options options;
  options.folder = root / "cloud";
  auto server = std::make_shared<Platform::Cloud::Local::LocalCloudServer>(options);
  // The functions are registered before the client exists, ahead of the first call to them.
  CloudFunctions::LevelFunctions::Serve(*server);
  auto client = std::make_unique<Platform::Cloud::Local::LocalCloudClient>(server, root / "device");
  std::string identity;
  bool signedIn = false;
  client->Identity().GetIdentityId([&](const auto& result) {
    // A failed sign-in leaves the identity empty but still sets the flag, so Pump ends either way.
    identity = result.value.value_or("");
    signedIn = true;
  });
  Pump(*server, signedIn);
  AWSS3 s3(client->Storage(), "bench");
  AWSLambda lambda(client->Functions());
  // The level is built once, outside the timed loop, and both halves work on it.
  const Level level = MakeLevel();

  double cloud = 0;
  double plain = 0;
  int round = 0;
  for (auto _ : state) {
    // The cloud half gets a new name each time, B0, B1 and so on, while the plain half truncates
    // and rewrites one file.
    cloud += CloudSeconds(*server, s3, lambda, identity, level, round++);
    plain += PlainSeconds(root / "plain.bin", level);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["cloud_ms_per_level"] = cloud / runs * 1e3;
  state.counters["plain_ms_per_level"] = plain / runs * 1e3;
  state.counters["cloud_per_plain"] = cloud / plain;
  // Outstanding work is finished first, then the client and the server are let go, and only then
  // is the folder holding their files removed.
  server->WaitUntilIdle();
  client.reset();
  server.reset();
  std::filesystem::remove_all(root);
}
// The fixed count makes the counters the mean of five levels. Real time is used because the main
// thread spends part of each round waiting for the server.
BENCHMARK(BM_PublishAndDownloadOneMegabyteLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
