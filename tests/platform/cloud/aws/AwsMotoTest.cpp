// The wire client against `moto_server` on loopback: the identity's keys
// signing the other services' requests, object metadata and entity tags
// through HEAD, and queue messages with their sender's attribute.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include "platform/cloud/support/MotoCloud.h"
#include "platform/engine/AtomicFile.h"

namespace {

using Platform::Cloud::Credentials;
using Platform::Cloud::Nothing;
using Platform::Cloud::QueueService;
using Platform::Cloud::StorageService;
using Platform::Cloud::Aws::AwsQueue;

// Each byte gives two digits, high half first, so 0x9a becomes "9a". The digits are lower case
// because the result is compared as text with the entity tag.
std::string Md5Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    static constexpr char digits[] = "0123456789abcdef";
    hex += digits[digest[i] >> 4];
    hex += digits[digest[i] & 15];
  }
  return hex;
}

// SetUp starts the emulator, which in turn has the client made, and then signs in as a guest. If
// either step fails or is skipped, gtest does not run the test body, so the tests can rely on a
// working client and a filled identityId.
class AwsMoto : public TestSupport::WireClientFixture {
protected:
  void SetUp() override {
    WireClientFixture::SetUp();
    std::string reason;
    // The settings are handed out by Start, so the client is made inside the first callback. The
    // second looks `client` up when it is called, and its `auto&` return type hands back the
    // object itself instead of a copy.
    if (!moto.Start([this](auto settings) { MakeClient(settings); }, [this]() -> auto& { return *client; }, &reason)) {
      // A missing emulator program skips the test; any other reason fails it, so that a broken
      // start is not mistaken for a machine without the program. Both macros return from SetUp.
      if (reason == TestSupport::MotoServer::absentMessage) GTEST_SKIP() << reason;
      FAIL() << reason;
    }
    const auto id = Await<std::string>([&](auto reply) { client->Identity().GetIdentityId(reply); });
    ASSERT_TRUE(id.Ok()) << id.error.message;
    identityId = *id.value;
  }

  TestSupport::MotoCloud moto;
  // Set as the last step of SetUp; the tests use it as a table key, as part of an object key and
  // as the sender's attribute.
  std::string identityId;
};

TEST_F(AwsMoto, TheGuestIdentitysKeysSignTheOtherRequests) {
  EXPECT_FALSE(identityId.empty());
  // A missing cache file reads as "" here, so it fails the search and does not dereference an
  // empty optional.
  EXPECT_NE(Platform::Engine::AtomicFile::Read(DataFolder() / "id.cache").value_or("").find(identityId),
            std::string::npos);
  const auto credentials =
      Await<Credentials>([&](auto reply) { client->Identity().GetCredentials(identityId, reply); });
  ASSERT_TRUE(credentials.Ok()) << credentials.error.message;
  EXPECT_EQ(credentials.value->identityId, identityId);
  EXPECT_FALSE(credentials.value->token.empty());
  // The set-up's table, bucket and queues were made with these keys; a read signs with them too.
  const auto read = Await<Platform::Cloud::TableService::Item>([&](auto reply) {
    // No item was put under this id. The service answers that with success and an empty item, so
    // Ok() speaks for the request and not for the row.
    client->Table().Get({"KQ_Users", {{"userID", {{"S", identityId}}}}, "", {}}, reply);
  });
  ASSERT_TRUE(read.Ok()) << read.error.message;
  EXPECT_TRUE(read.value->empty());
  ExpectNotLogged({credentials.value->token});
}

TEST_F(AwsMoto, ObjectMetadataAndTheEntityTagComeBackThroughHead) {
  // 14 bytes, two of them control characters, so the size and digest below also cover content that
  // is not plain text.
  const std::string bytes = "level bytes \x01\x02";
  StorageService::PutObject put;
  put.bucket = TestSupport::MotoCloud::bucket;
  // The raw key holds a space, which the client has to encode for the URL. The metadata value
  // "My%20Level" is already encoded and has to come back exactly as given.
  put.key = "levels/" + identityId + "/My Level.lvl";
  put.bytes = bytes;
  put.contentType = "application/octet-stream";
  put.metadata = {{"name", "My%20Level"}, {"kqversion", "1.2"}};
  put.access = StorageService::Access::PublicRead;
  std::vector<float> progress;
  const auto stored = Await<Nothing>(
      [&](auto reply) { client->Storage().Put(put, reply, [&](float done) { progress.push_back(done); }); });
  ASSERT_TRUE(stored.Ok()) << stored.error.code << ": " << stored.error.message;
  // back() on an empty vector is undefined, hence the fatal check first. Just the final value is
  // pinned, since the number of progress calls depends on the transfer.
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 1.0f);

  const auto head = Await<StorageService::ObjectInfo>(
      [&](auto reply) { client->Storage().Head(TestSupport::MotoCloud::bucket, put.key, reply); });
  ASSERT_TRUE(head.Ok()) << head.error.message;
  EXPECT_EQ(head.value->metadata, put.metadata);
  // The entity tag of an object stored in one plain put is its MD5 digest, and the double quotes
  // are part of the value.
  EXPECT_EQ(head.value->entityTag, "\"" + Md5Hex(bytes) + "\"");
  EXPECT_EQ(head.value->size, static_cast<std::int64_t>(bytes.size()));
}

TEST_F(AwsMoto, AMessageComesBackWithItsSendersAttribute) {
  const QueueService::Message message{
      moto.LikeQueueUrl(), R"({"uuid":"levels/a.lvl","like":true})", {{"cognitoid", identityId}}};
  const auto sent = Await<std::string>([&](auto reply) { client->Queue().Send(message, reply); });
  ASSERT_TRUE(sent.Ok()) << sent.error.message;
  const auto received = Await<std::vector<AwsQueue::Received>>(
      [&](auto reply) { client->Queue().Receive(moto.LikeQueueUrl(), 10, 0, reply); });
  ASSERT_TRUE(received.Ok()) << received.error.message;
  ASSERT_EQ(received.value->size(), 1u);
  const auto& got = received.value->front();
  EXPECT_EQ(got.messageId, *sent.value);
  EXPECT_EQ(got.message.body, message.body);
  EXPECT_EQ(got.message.stringAttributes, message.stringAttributes);
  // Deletion goes by the receipt handle of this delivery, not by the message id. An emptied queue
  // then answers with success and an empty list, not with an error.
  EXPECT_TRUE(Await<Nothing>([&](auto reply) {
                client->Queue().DeleteMessage(moto.LikeQueueUrl(), got.receiptHandle, reply);
              }).Ok());
  const auto empty = Await<std::vector<AwsQueue::Received>>(
      [&](auto reply) { client->Queue().Receive(moto.LikeQueueUrl(), 10, 0, reply); });
  ASSERT_TRUE(empty.Ok());
  EXPECT_TRUE(empty.value->empty());
}

// Does not build on AwsMoto, whose SetUp needs a successful sign-in; here the sign-in itself has
// to fail.
class AwsMotoTls : public TestSupport::WireClientFixture {};

TEST_F(AwsMotoTls, AServiceWhoseCertificateCannotBeVerifiedIsRefused) {
  const auto program = TestSupport::MotoServer::Find();
  if (!program) GTEST_SKIP() << TestSupport::MotoServer::absentMessage;
  TestSupport::MotoServer server;
  ASSERT_TRUE(server.Start(*program, true));
  auto settings = TestSupport::LoopbackSettings(server.Address());
  settings.identityPoolId = "us-east-2:00000000-0000-0000-0000-000000000000";
  MakeClient(settings);
  const auto id = Await<std::string>([&](auto reply) { client->Identity().GetIdentityId(reply); });
  EXPECT_EQ(id.error.code, "CertificateError");
  // The storage call has to end with the same code as the identity call, so a caller can tell a
  // certificate failure from an absent network whichever service it used.
  const auto put = Await<Nothing>([&](auto reply) {
    StorageService::PutObject object;
    object.bucket = TestSupport::MotoCloud::bucket;
    object.key = "logs/x.txt";
    client->Storage().Put(object, reply);
  });
  EXPECT_EQ(put.error.code, "CertificateError");
}

}  // namespace
