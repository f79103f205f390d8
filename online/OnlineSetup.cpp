/*
 * Chooses between a deployed cloud and one embedded in the process, and connects the online layer
 * to it. One static holder owns the clients and the server; the factories given to NetworkManager
 * look into it when they run, and stored-object downloads use its storage. Set-up first tears down
 * what an earlier set-up left, so it can be repeated. Managers made by the factories receive raw
 * pointers into the holder and must not use them after teardown.
 */
#include "online/OnlineSetup.h"

#include "foundation/Debug.h"
#include "online/ClientAWSManager.h"
#include "online/CloudFrontDoor.h"
#include "online/CloudOnlineServices.h"
#include "online/NetworkManager.h"
#include "online/QZAnalytics.h"
#include "online/RetrieverPictures.h"
#include "online/SocialLinkManager.h"
#include "online/UserManager.h"
#include "platform/cloud/CloudSettings.h"
#include "platform/cloud/FunctionQueue.h"
#include "platform/cloud/FunctionTable.h"
#include "platform/cloud/LocalCloud.h"
#include "platform/cloud/aws/AwsCloudClient.h"
#include "platform/cloud/local/Digests.h"
#include "platform/cloud/local/LocalCloudClient.h"
#include "platform/cloud/local/LocalCloudServer.h"
#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"

namespace TambleEngine::Network {
namespace {

using Platform::Cloud::Local::Caller;
using Platform::Cloud::Local::LocalCloudClient;
using Platform::Cloud::Local::LocalCloudServer;

// The embedded cloud (server and client), or the wire client of a deployed cloud.
struct EmbeddedCloud {
  std::shared_ptr<LocalCloudServer> server;
  std::unique_ptr<LocalCloudClient> client;
  std::unique_ptr<Platform::Cloud::Aws::AwsCloudClient> aws;
  // Over AWS likes, plays and wins go through a function that names the sender.
  std::unique_ptr<Platform::Cloud::FunctionQueue> awsQueue;
  // and the player's own values through one that judges them.
  std::unique_ptr<Platform::Cloud::FunctionTable> awsTable;
  // Stays set after teardown, so Storage, not the bucket, tells whether a cloud is there.
  std::string bucket;

  // Returns null when neither cloud is set up; the pointer is valid until the next teardown.
  Platform::Cloud::StorageService* Storage() {
    if (aws) return &aws->Storage();
    return client ? &client->Storage() : nullptr;
  }
};

// Created on first use, and one instance serves the whole process.
EmbeddedCloud& Embedded() {
  static EmbeddedCloud cloud;
  return cloud;
}

// The shipped archive becomes the cloud's copy when the stored one differs.
void SeedCatalog(LocalCloudServer& server, const std::filesystem::path& archive) {
  const auto bytes = Platform::Engine::AtomicFile::Read(archive);
  if (!bytes) {
    Debug::LogError("Local cloud: the catalog " + archive.string() + " cannot be read.");
    return;
  }
  const std::string key = "Configs/" + std::string(NetworkManager::VersionQualifier) + "/catalog.zip";
  // Queued, not waited for: the cloud serves whatever comes later after it.
  server.Post([&server, key, bytes = std::move(*bytes)] {
    const auto stored = server.Objects().Head(Caller::Cloud(), key);
    // The entity tag includes its double quotes, so they are added around the MD5 text before
    // comparing. Without them equal content would look different and be stored again at each
    // start.
    const std::string tag = "\"" + Platform::Cloud::Local::Md5Hex(bytes) + "\"";
    if (stored.Ok() && stored.value->entityTag == tag) return;
    Platform::Cloud::StorageService::PutObject put;
    put.key = key;
    put.bytes = bytes;
    put.contentType = "application/zip";
    const auto written = server.Objects().Put(Caller::Cloud(), put);
    if (!written.Ok()) Debug::LogError("Local cloud: the catalog copy cannot be stored: " + written.error.message);
  });
}

}  // namespace

void SetUpOnline(const OnlineOptions& options) {
  using Platform::Cloud::CloudSettings;
  std::string error;
  // A load error is logged and set-up goes on with the settings that Load returned.
  CloudSettings settings = CloudSettings::Load(options.cloudConfig, &error);
  if (!error.empty()) Debug::LogError(error);
  // Must come before the embedded server is opened, which takes its folder from StorageRoot.
  Platform::Cloud::LocalCloud::SetStorageRoot(options.cloudDir);
  UserManager::probeAddress = settings.probeUrl;

  QZAnalytics::iOSAppId = settings.analyticsIOSAppId;
  QZAnalytics::debugAppId = settings.analyticsIOSAppId;
  QZAnalytics::androidAppId = settings.analyticsAndroidAppId;
  QZAnalytics::serverUrl = settings.analyticsServerUrl;
  // Shared links show a level's thumbnail from the bucket's public address.
  SocialLinkManager::publicBaseAddress = settings.publicBaseUrl;
  // Adds the slash that separates the base from what follows: a base ending in "files" becomes
  // "files/", one ending in "files/" stays, and an empty base stays empty.
  if (!settings.publicBaseUrl.empty() && !settings.publicBaseUrl.ends_with('/'))
    SocialLinkManager::publicBaseAddress += '/';

  // Closes the clouds of an earlier set-up before new ones are made, so two servers never share
  // the folder.
  TearDownOnline();
  LevelMetaData::SetPictureSource(std::make_shared<RetrieverPictures>());
  auto& cloud = Embedded();
  const auto dataFolder = Platform::Engine::Application::PersistentDataPath();
  cloud.bucket = settings.bucket;
  // This branch returns early, so the function host, the catalog archive and prepareServer in the
  // options have no effect on a deployed cloud.
  if (settings.provider == CloudSettings::Provider::Aws) {
    // A deployed cloud runs its own functions and holds its own catalog copy.
    cloud.aws = std::make_unique<Platform::Cloud::Aws::AwsCloudClient>(
        Platform::Cloud::Aws::AwsOptions{settings, dataFolder, {}, Platform::Cloud::Aws::AwsOptions{}.workers, {}});
    // The queue and the table are built on the client's services, so the client has to exist first
    // and has to be released last.
    cloud.awsQueue = std::make_unique<Platform::Cloud::FunctionQueue>(cloud.aws->Functions());
    cloud.awsTable = std::make_unique<Platform::Cloud::FunctionTable>(cloud.aws->Table(), cloud.aws->Functions());
    // The captures are copies because the factory may run after this function has returned. The
    // clients are looked up at that time, so the factory may run only while this cloud is set up.
    NetworkManager::SetFactories(
        [dataFolder, bucket = settings.bucket, likeQueue = settings.likeLevelQueueUrl,
         playQueue = settings.playAndWinQueueUrl] {
          auto& aws = *Embedded().aws;
          return std::make_unique<ClientAWSManager>(
              CloudClients{aws.Identity(), aws.Sync(), aws.Functions(), *Embedded().awsTable, dataFolder,
                           &aws.Storage(), bucket, Embedded().awsQueue.get(), likeQueue, playQueue},
              std::make_unique<UserManagerLogin>());
        },
        nullptr);
    OnlineServices::Install(std::make_unique<CloudOnlineServices>());
    GraphicalInterface::OnlineFrontDoor::Install(std::make_unique<CloudFrontDoor>());
    return;
  }
  LocalCloudServer::Options serverOptions;
  serverOptions.folder = Platform::Cloud::LocalCloud::StorageRoot();
  serverOptions.region = settings.region;
  std::string keptAside;
  // The preparation captures options by reference, so it has to run before SetUpOnline returns. It
  // sets the function host first, then lets the caller declare tables, then queues the catalog. A
  // non-empty keptAside means that a damaged database was replaced.
  cloud.server = LocalCloudServer::OpenOrRecover(
      serverOptions,
      [&options](LocalCloudServer& server) {
        if (options.functionHost) server.SetFunctionHost(options.functionHost);
        if (options.prepareServer) options.prepareServer(server);
        if (options.catalogArchive) SeedCatalog(server, *options.catalogArchive);
      },
      &keptAside);
  if (!keptAside.empty())
    Debug::LogWarning("The cloud database was damaged and was kept aside as " + keptAside +
                      "; a fresh cloud was started.");
  cloud.client = std::make_unique<LocalCloudClient>(cloud.server, dataFolder);

  // Works like the AWS factory, but takes the queue and table straight from the embedded client
  // and passes no queue addresses.
  NetworkManager::SetFactories(
      [dataFolder, bucket = settings.bucket] {
        auto& client = *Embedded().client;
        // The embedded cloud's consumers listen on the queue names themselves.
        return std::make_unique<ClientAWSManager>(
            CloudClients{client.Identity(), client.Sync(), client.Functions(), client.Table(), dataFolder,
                         &client.Storage(), bucket, &client.Queue()},
            std::make_unique<UserManagerLogin>());
      },
      nullptr);
  OnlineServices::Install(std::make_unique<CloudOnlineServices>());
  GraphicalInterface::OnlineFrontDoor::Install(std::make_unique<CloudFrontDoor>());
}

// Waits for the server's pending work, such as a queued catalog copy, before releasing anything.
// Dependents go before what they were built on: client before server, queue and table before aws.
// A second call finds null pointers and does nothing.
void TearDownOnline() {
  auto& cloud = Embedded();
  if (cloud.server) cloud.server->WaitUntilIdle();
  cloud.client.reset();
  cloud.server.reset();
  cloud.awsQueue.reset();
  cloud.awsTable.reset();
  cloud.aws.reset();
}

// Returns at once when there is no embedded server, which includes a deployed cloud.
void WaitForEmbeddedCloud() {
  if (Embedded().server) Embedded().server->WaitUntilIdle();
}

// Without storage the answer comes before this function returns; otherwise it comes from the
// transfer's completion handler. An empty answer is allowed, and the file is still fetched then.
void DownloadStoredObject(const std::string& key, const std::filesystem::path& file, StoredObjectAnswer answer) {
  auto* storage = Embedded().Storage();
  if (!storage) {
    if (answer) answer(std::nullopt, "the cloud is not set up");
    return;
  }
  // The path and the answer are captured by value because the handler may run after the caller's
  // arguments are gone.
  storage->GetToFile(
      Embedded().bucket, key, file,
      [file, answer](const Platform::Cloud::CloudResult<Platform::Cloud::StorageService::ObjectInfo>& got) {
        if (!answer) return;
        if (!got.Ok()) {
          answer(std::nullopt, got.error.message);
          return;
        }
        // The result carries only object information, so the bytes are read back from the file
        // that was just written. A failed read is reported like a failed download.
        const auto bytes = Platform::Engine::AtomicFile::Read(file);
        if (!bytes) {
          answer(std::nullopt, "the download cannot be read back");
          return;
        }
        // Success is a filled optional with an empty error text, so callers should test the
        // optional.
        answer(std::vector<std::uint8_t>(bytes->begin(), bytes->end()), "");
      });
}

}  // namespace TambleEngine::Network
