/*
 * Checks how a client gets, keeps and replaces its guest identity, which lives in `id.cache` in
 * the client's data folder. Several tests rewrite that file and then build a new client on the
 * same folder, because a new client starts from what the file says. Signing in afterwards shows
 * which id the cloud gives for that token, and the file is read back to see what was kept.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/cloud/local/CloudErrors.h"
#include "platform/cloud/local/IdentityCache.h"
#include "platform/cloud/support/LocalCloudFixture.h"
#include "support/TextShape.h"

namespace {

using Platform::Cloud::Credentials;
using Platform::Cloud::Local::IdentityCache;
using Platform::Engine::AtomicFile;

using LocalIdentity = TestSupport::LocalCloudFixture;

TEST_F(LocalIdentity, TwoDataFoldersAreTwoIdentitiesKeptAcrossRestarts) {
  EXPECT_TRUE(MatchesShape(aliceId, "us-east-2:%%%%%%%%-%%%%-4%%%-*"));
  EXPECT_NE(aliceId, bobId);
  EXPECT_EQ(alice->Identity().CachedIdentityId(), aliceId);

  // Both clients were built on the old server, so they go first and new ones are made on the new
  // `server`. Ids that survive this must come from disk, not from memory.
  alice.reset();
  bob.reset();
  StopServer();
  StartServer();
  alice = std::make_unique<Client>(server, DataFolder("alice"));
  bob = std::make_unique<Client>(server, DataFolder("bob"));
  EXPECT_EQ(alice->Identity().CachedIdentityId(), aliceId);  // known before any request
  EXPECT_EQ(SignIn(*alice), aliceId);
  EXPECT_EQ(SignIn(*bob), bobId);
}

TEST_F(LocalIdentity, TheTokenIsKeptOwnerOnlyAndOnlyItsDigestIsStored) {
  const auto cache = IdentityCache(DataFolder("alice")).Read();
  ASSERT_TRUE(cache);
  EXPECT_EQ(cache->identityId, aliceId);
  EXPECT_EQ(cache->token.size(), 64u);  // 256 bits in hexadecimal
  struct stat info {};
  ASSERT_EQ(::stat((DataFolder("alice") / "id.cache").c_str(), &info), 0);
  // The mask drops the file type bits from `st_mode` and leaves the permissions: read and write
  // for the owner, nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  server->WaitUntilIdle();
  // SQLite can hold recent writes in the write-ahead log before they reach the main file, so both
  // are searched.
  for (const char* file : {"cloud.sqlite", "cloud.sqlite-wal"}) {
    const auto bytes = AtomicFile::Read(CloudFolder() / file).value_or("");
    EXPECT_EQ(bytes.find(cache->token), std::string::npos) << file;
  }
  const auto credentials = Await<Credentials>([&](auto reply) { alice->Identity().GetCredentials(aliceId, reply); });
  ASSERT_TRUE(credentials.Ok());
  EXPECT_EQ(credentials.value->token, cache->token);
  // Alice's own token does not open Bob's id: naming an id in the request is not enough.
  const auto others = Await<Credentials>([&](auto reply) { alice->Identity().GetCredentials(bobId, reply); });
  EXPECT_EQ(others.error.code, Platform::Cloud::Local::Errors::notAuthorized);
}

TEST_F(LocalIdentity, AChangedTokenIsANewGuestNeverAnotherPlayer) {
  // Alice's cache gets Bob's id with a token that differs from Bob's in one digit.
  auto forged = *IdentityCache(DataFolder("bob")).Read();
  // A final '0' becomes '1' and any other digit becomes '0', so the token always differs from
  // Bob's and is still hexadecimal.
  forged.token.back() = forged.token.back() == '0' ? '1' : '0';
  ASSERT_TRUE(IdentityCache(DataFolder("alice")).Write(forged));
  alice = std::make_unique<Client>(server, DataFolder("alice"));
  std::vector<std::pair<std::string, std::string>> changes;
  alice->Identity().SetIdentityChanged(
      [&](const std::string& oldId, const std::string& newId) { changes.emplace_back(oldId, newId); });

  const std::string served = SignIn(*alice);
  EXPECT_NE(served, bobId);
  EXPECT_NE(served, aliceId);
  ASSERT_EQ(changes.size(), 1u);
  // The old id reported is Bob's, since that is what the rewritten cache named.
  EXPECT_EQ(changes[0], std::make_pair(bobId, served));
  EXPECT_EQ(IdentityCache(DataFolder("alice")).Read()->identityId, served);
  EXPECT_EQ(SignIn(*bob), bobId);
}

// The token says who the caller is: an id edited into the cache is put
// right from the cloud's answer, and the change is told.
TEST_F(LocalIdentity, AnEditedIdentityIdIsCorrectedFromTheToken) {
  auto edited = *IdentityCache(DataFolder("alice")).Read();
  edited.identityId = bobId;
  ASSERT_TRUE(IdentityCache(DataFolder("alice")).Write(edited));
  alice = std::make_unique<Client>(server, DataFolder("alice"));
  std::vector<std::pair<std::string, std::string>> changes;
  alice->Identity().SetIdentityChanged(
      [&](const std::string& oldId, const std::string& newId) { changes.emplace_back(oldId, newId); });
  // Before a request is made the client has only the file to go by, so the edited id shows here.
  EXPECT_EQ(alice->Identity().CachedIdentityId(), bobId);

  EXPECT_EQ(SignIn(*alice), aliceId);
  EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{bobId, aliceId}}));
  EXPECT_EQ(alice->Identity().CachedIdentityId(), aliceId);
  EXPECT_EQ(IdentityCache(DataFolder("alice")).Read()->identityId, aliceId);
  EXPECT_EQ(IdentityCache(DataFolder("alice")).Read()->token, edited.token) << "the token stays";
  EXPECT_EQ(SignIn(*bob), bobId);
}

TEST_F(LocalIdentity, ADamagedCacheIsKeptAsideAndANewGuestSignsIn) {
  const auto cache = DataFolder("alice") / "id.cache";
  // The text stops inside the object, so it cannot be parsed as JSON.
  ASSERT_TRUE(AtomicFile::Write(cache, "{\"identityId\": 12"));
  alice = std::make_unique<Client>(server, DataFolder("alice"));
  EXPECT_FALSE(alice->Identity().CachedIdentityId());
  const std::string fresh = SignIn(*alice);
  EXPECT_NE(fresh, aliceId);
  EXPECT_EQ(IdentityCache(DataFolder("alice")).Read()->identityId, fresh);
  int kept = 0;
  // The name is matched by its prefix, and the bytes must be the damaged ones unchanged.
  for (const auto& entry : std::filesystem::directory_iterator(DataFolder("alice")))
    if (entry.path().filename().string().starts_with("id.cache.damaged-")) {
      ++kept;
      EXPECT_EQ(AtomicFile::Read(entry.path()), "{\"identityId\": 12");
    }
  EXPECT_EQ(kept, 1);
}

TEST_F(LocalIdentity, NoAnswerRunsInsideTheRequestCall) {
  bool answered = false;
  alice->Identity().GetIdentityId([&](const auto&) { answered = true; });
  // The server has finished its work here, so a missing answer can only be waiting for
  // `RunPending` on this thread.
  server->WaitUntilIdle();
  EXPECT_FALSE(answered);
  Platform::Engine::MainThreadDispatcher::RunPending();
  EXPECT_TRUE(answered);
}

}  // namespace
