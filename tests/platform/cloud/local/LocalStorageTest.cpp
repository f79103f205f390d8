/*
 * Checks the object store from both sides: clients send requests and wait for replies, while the
 * cloud's own calls run on the server's thread as `Caller::Cloud()`. Objects are looked at through
 * the service and also as files under the cloud folder, where the key is the relative path. The
 * tests of failed and rolled back writes compare a snapshot taken before with one taken after, so
 * that leftovers show up too.
 */
#include <gtest/gtest.h>

#include "platform/cloud/local/CloudErrors.h"
#include "platform/cloud/local/LocalCloudServer.h"
#include "platform/cloud/support/LocalCloudFixture.h"

namespace {

using Platform::Cloud::Nothing;
using Platform::Cloud::StorageService;
namespace Errors = Platform::Cloud::Local::Errors;

using LocalStorage = TestSupport::LocalCloudFixture;

TEST_F(LocalStorage, ObjectsKeepTheirBytesMetadataAndEntityTag) {
  StorageService::PutObject put;
  put.key = "levels/" + aliceId + "/L 1.lvl";
  put.bytes = "hello";
  put.contentType = "application/octet-stream";
  put.metadata = {{"levelname", "First"}, {"md5", "x"}};
  put.access = StorageService::Access::PublicRead;
  // Starts at 0, so reading 1 afterwards shows that the callback ran and that its last report was
  // the full amount.
  float progress = 0;
  ASSERT_TRUE(
      Await<Nothing>([&](auto reply) { alice->Storage().Put(put, reply, [&](float p) { progress = p; }); }).Ok());
  EXPECT_EQ(progress, 1.0f);

  const auto head = Await<StorageService::ObjectInfo>([&](auto reply) { alice->Storage().Head("b", put.key, reply); });
  ASSERT_TRUE(head.Ok()) << head.error.message;
  EXPECT_EQ(head.value->size, 5);
  // The double quotes are part of the entity tag and must be kept when tags are compared.
  EXPECT_EQ(head.value->entityTag, "\"5d41402abc4b2a76b9719d911017c592\"");  // MD5 of "hello"
  EXPECT_EQ(head.value->metadata, put.metadata);
  EXPECT_EQ(head.value->contentType, "application/octet-stream");

  const auto file = DataFolder("alice") / "downloads" / "L1.lvl";
  const auto got =
      Await<StorageService::ObjectInfo>([&](auto reply) { alice->Storage().GetToFile("b", put.key, file, reply); });
  ASSERT_TRUE(got.Ok()) << got.error.message;
  EXPECT_EQ(Platform::Engine::AtomicFile::Read(file), "hello");

  // What a client puts stays private until the cloud publishes it.
  EXPECT_EQ(Await<StorageService::ObjectInfo>([&](auto reply) { bob->Storage().Head("b", put.key, reply); }).error.code,
            Errors::storageAccessDenied);
  SeedObject(put.key, "hello", true);
  EXPECT_TRUE(Await<StorageService::ObjectInfo>([&](auto reply) { bob->Storage().Head("b", put.key, reply); }).Ok());

  ASSERT_TRUE(Await<Nothing>([&](auto reply) { alice->Storage().Delete("b", put.key, reply); }).Ok());
  // The owner is told that the key is gone, a different code from the refusal Bob got while the
  // object was private.
  EXPECT_EQ(
      Await<StorageService::ObjectInfo>([&](auto reply) { alice->Storage().Head("b", put.key, reply); }).error.code,
      Errors::noSuchKey);
  EXPECT_FALSE(std::filesystem::exists(CloudFolder() / put.key));
}

TEST_F(LocalStorage, PublicAddressesUseTheBaseAddressOrTheFile) {
  EXPECT_EQ(alice->Storage().PublicAddress("b", "levels/x/L.lvl"),
            "file://" + (CloudFolder() / "levels/x/L.lvl").string());
  Platform::Cloud::Local::LocalCloudServer::Options options;
  options.folder = CloudFolder();
  // The base ends in a slash and the key has none in front, so the joined address must hold
  // exactly one between them.
  options.publicBaseUrl = "https://levels.example.test/";
  auto other = std::make_shared<Platform::Cloud::Local::LocalCloudServer>(options);
  Client client(other, DataFolder("carol"));
  EXPECT_EQ(client.Storage().PublicAddress("b", "levels/x/L.lvl"), "https://levels.example.test/levels/x/L.lvl");
}

TEST_F(LocalStorage, KeysNeverLeaveTheCloudFolderOrNameTheDatabase) {
  // The first key climbs two levels from `levels/<id>/` and so lands on the database in the cloud
  // folder. The absolute path matters because joining a folder with an absolute path in
  // `std::filesystem` drops the folder.
  const std::vector<std::string> keys = {"levels/" + aliceId + "/../../cloud.sqlite", "cloud.sqlite",
                                         "cloud.sqlite-wal", "/etc/passwd", "levels/" + aliceId + "/a\\b"};
  for (const std::string& key : keys) {
    StorageService::PutObject put;
    put.key = key;
    put.bytes = "x";
    server->RunOnCloudThread([&] {
      // The call is made as the cloud itself, so the expected code is about the key's name and not
      // about the caller's rights.
      EXPECT_EQ(server->Objects().Put(Platform::Cloud::Local::Caller::Cloud(), put).error.code, "InvalidObjectName")
          << key;
    });
  }
}

// A write that cannot be made answers an error and leaves no row that HEAD
// would answer for; what was stored before keeps its bytes.
TEST_F(LocalStorage, AStoreWhoseWriteFailsLeavesNoObjectBehind) {
  const std::string prefix = "levels/" + aliceId + "/";
  const auto put = [&](const std::string& key, const std::string& bytes) {
    StorageService::PutObject request;
    request.key = key;
    request.bytes = bytes;
    return Await<Nothing>([&](auto reply) { alice->Storage().Put(request, reply, nullptr); });
  };
  const auto head = [&](const std::string& key) {
    return Await<StorageService::ObjectInfo>([&](auto reply) { alice->Storage().Head("b", key, reply); });
  };
  // These two stores set up the collisions below: `dir.lvl` is now a file, and `folder` is now a
  // directory.
  ASSERT_TRUE(put(prefix + "dir.lvl", "kept").Ok());
  ASSERT_TRUE(put(prefix + "folder/child.lvl", "child").Ok());
  // Taken after the two good stores, so only what the failing ones leave could make a difference.
  const auto before = Snapshot();
  for (const std::string& key :
       {prefix + "dir.lvl/child.lvl", prefix + std::string(300, 'a') + ".lvl", prefix + "folder"}) {
    // Each key fails in its own way: a file stands where a directory is needed, a name of 304
    // characters passes the usual limit of 255 bytes, and a directory stands where the file should
    // go.
    EXPECT_FALSE(put(key, "new").Ok()) << key;
    EXPECT_FALSE(head(key).Ok()) << key;
  }
  EXPECT_EQ(Snapshot(), before) << "no row, no bytes and no staged file is left";
  EXPECT_EQ(Platform::Engine::AtomicFile::Read(CloudFolder() / (prefix + "dir.lvl")), "kept");
}

// A store inside a transaction that rolls back leaves the old bytes and row.
TEST_F(LocalStorage, AStoreRolledBackKeepsTheOldObject) {
  const std::string key = "levels/" + aliceId + "/L.lvl";
  SeedObject(key, "old", false);
  const auto before = Snapshot();
  server->RunOnCloudThread([&] {
    // Nothing commits this transaction, so it rolls back when the lambda ends and the object is
    // destroyed. The store itself must succeed first, or the test would show nothing about rolling
    // back.
    Platform::Cloud::Local::SqliteTransaction transaction(server->Database());
    StorageService::PutObject put;
    put.key = key;
    put.bytes = "new";
    ASSERT_TRUE(server->Objects().Put(Platform::Cloud::Local::Caller::Cloud(), put).Ok());
  });
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
