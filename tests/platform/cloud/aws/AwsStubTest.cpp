// The wire client against a loopback stub: Lambda Invoke and Cognito Sync
// (which the emulator does not serve), the identity's keys and their
// refresh, connection failures and what reaches the log.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "platform/cloud/support/LoopbackStub.h"
#include "platform/cloud/support/WireClientFixture.h"
#include "platform/engine/AtomicFile.h"

namespace {

using Json = nlohmann::json;
using Platform::Cloud::Credentials;
using Platform::Cloud::FunctionService;
using Platform::Cloud::Nothing;
using Platform::Cloud::SyncService;
using TestSupport::LoopbackSettings;
using TestSupport::LoopbackStub;

// The sync test spells this id out in its expected path, with the ':' as %3A, so the two have to
// change together.
constexpr const char* poolId = "us-east-2:11111111-2222-3333-4444-555555555555";
// This and the access key are searched for in the log lines, so they must be texts that no
// ordinary line contains.
constexpr const char* secretKey = "stub-secret-key-0123456789abcdef";
constexpr const char* accessKey = "ASIASTUBACCESSKEY01";

// The issue number makes each set of keys recognisable: a request carrying
// "stub-session-token-2-zyxwvutsrq" was signed with the second set handed out.
std::string SessionToken(int issue) { return "stub-session-token-" + std::to_string(issue) + "-zyxwvutsrq"; }

// Serve answers the two identity calls itself and passes other requests to the script a test has
// set. Counters record how many identities and key sets were handed out, and a test clock decides
// when keys expire, so a refresh can be provoked without waiting.
class AwsStub : public TestSupport::WireClientFixture {
protected:
  void SetUp() override {
    WireClientFixture::SetUp();
    // The stub comes before the settings because its address goes into them. From here on its
    // thread may call Serve, which uses the members below.
    stub = std::make_unique<LoopbackStub>([this](const LoopbackStub::Request& request) { return Serve(request); });
    auto settings = LoopbackSettings(stub->Address());
    settings.identityPoolId = poolId;
    MakeClient(settings);
  }
  void TearDown() override {
    WireClientFixture::TearDown();
    // The stub is released here, while the script, its mutex and the counters still exist. It is
    // declared before them, so left to the destructor it would go last, with a thread that could
    // still call Serve.
    stub.reset();
  }

  // Runs on the stub's thread. Identity calls are recognised by their target header and never
  // reach the script, so a test scripts just the service it is about.
  LoopbackStub::Reply Serve(const LoopbackStub::Request& request) {
    const std::string target = request.Header("x-amz-target");
    if (target == "AWSCognitoIdentityService.GetId") {
      // Counting starts at 1, so the first guest of each test is "us-east-2:guest-1".
      ++newIdentities;
      return {200, {}, Json{{"IdentityId", "us-east-2:guest-" + std::to_string(newIdentities.load())}}.dump()};
    }
    if (target == "AWSCognitoIdentityService.GetCredentialsForIdentity") {
      const auto id = Json::parse(request.body).at("IdentityId").get<std::string>();
      // Ids that GetId did not hand out count as unknown to the pool. A cached "us-east-2:lost" is
      // refused here, which drives the client to ask for a new guest.
      if (id.find("guest-") == std::string::npos)
        return {400, {}, R"({"__type":"ResourceNotFoundException","message":"Identity not found"})"};
      ++keyIssues;
      // Keys last one hour by the test clock, not by the system's.
      const auto expiry = stubSeconds.load() + 3600;
      return {200,
              {},
              Json{{"IdentityId", id},
                   {"Credentials",
                    {{"AccessKeyId", accessKey},
                     {"SecretKey", secretKey},
                     {"SessionToken", SessionToken(keyIssues)},
                     {"Expiration", expiry}}}}
                  .dump()};
    }
    // The lock is held while the script runs, so a handler must not call Script() itself: the
    // mutex is not recursive.
    std::lock_guard lock(scriptMutex);
    // Without a script the answer is a 404, so an unplanned request shows up as a service error
    // and does not hang the test.
    if (script) return script(request);
    return {404, {}, R"({"message":"not scripted"})"};
  }

  // The requests to the service's path (those after the identity's).
  std::vector<LoopbackStub::Request> ServiceRequests() const {
    std::vector<LoopbackStub::Request> found;
    // rfind with position 0 tests for a prefix without searching the rest. Requests that have no
    // target header, such as those to Lambda and Sync, do not match and are kept.
    for (auto& request : stub->Requests())
      if (request.Header("x-amz-target").rfind("AWSCognitoIdentityService.", 0) != 0) found.push_back(request);
    return found;
  }

  // Checks the scheme and access key at the start, the region and service in the scope, and which
  // issue of keys was used. The signature value itself is not recomputed here; the sync test does
  // that.
  static void ExpectSigned(const LoopbackStub::Request& request, const std::string& service, int issue) {
    EXPECT_EQ(request.Header("authorization").rfind("AWS4-HMAC-SHA256 Credential=" + std::string(accessKey) + "/", 0),
              0u)
        << request.target;
    EXPECT_NE(request.Header("authorization").find("/us-east-2/" + service + "/aws4_request"), std::string::npos);
    EXPECT_EQ(request.Header("x-amz-security-token"), SessionToken(issue));
  }

  // The stub's thread reads these; sockets do not order memory for the race checker, a mutex and atomics do.
  void Script(std::function<LoopbackStub::Reply(const LoopbackStub::Request&)> handler) {
    std::lock_guard lock(scriptMutex);
    script = std::move(handler);
  }
  // Moves the fixture's clock and the stub's copy together. Moving `now` alone would make the stub
  // hand out keys whose expiry lags behind the client's time.
  void Advance(std::chrono::minutes by) {
    now += by;
    stubSeconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  }

  std::unique_ptr<LoopbackStub> stub;
  std::mutex scriptMutex;
  std::function<LoopbackStub::Reply(const LoopbackStub::Request&)> script;
  // `now` belongs to the base class, so it is already initialised when this copy is taken.
  std::atomic<long long> stubSeconds{std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count()};
  std::atomic<int> newIdentities{0};
  // Raised before the reply is built, so the first token carries the number 1.
  std::atomic<int> keyIssues{0};
};

TEST_F(AwsStub, InvokeCarriesTheQualifierAndThePayloadAndReadsTheFunctionsAnswer) {
  Script([](const LoopbackStub::Request& request) -> LoopbackStub::Reply {
    // The function's name in the path picks the answer, so one script serves both calls of this
    // test.
    if (request.target.find("/Failing/") != std::string::npos)
      return {200, {{"X-Amz-Function-Error", "Unhandled"}, {"X-Amz-Log-Result", "bG9nIGxpbmUK"}}, "{}"};
    return {200, {}, "null"};
  });
  const auto done = Await<FunctionService::Response>([&](auto reply) {
    client->Functions().Invoke({"UserLogin_JS", "PROD", R"({"utcOffset":"2"})"}, reply);
  });
  ASSERT_TRUE(done.Ok()) << done.error.message;
  EXPECT_EQ(done.value->functionError, "");
  EXPECT_EQ(done.value->payload, "null");

  const auto failed = Await<FunctionService::Response>([&](auto reply) {
    client->Functions().Invoke({"Failing", "", "{}"}, reply);
  });
  // A function that failed is still a call that worked: the status is 200, so Ok() holds, and the
  // failure is found in functionError. Callers have to look at both.
  ASSERT_TRUE(failed.Ok()) << failed.error.message;
  EXPECT_EQ(failed.value->functionError, "Unhandled");
  // The header carries the log as base64; the client hands it on decoded, with its line end.
  EXPECT_EQ(failed.value->logResult, "log line\n");

  const auto requests = ServiceRequests();
  // Stops before the indexing below if a request is missing, and shows that each call was sent
  // once.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/2015-03-31/functions/UserLogin_JS/invocations?Qualifier=PROD");
  EXPECT_EQ(requests[0].body, R"({"utcOffset":"2"})");
  EXPECT_EQ(requests[0].Header("x-amz-invocation-type"), "RequestResponse");
  ExpectSigned(requests[0], "lambda", 1);
  // No qualifier named: the version alias every call uses.
  EXPECT_EQ(requests[1].target, "/2015-03-31/functions/Failing/invocations?Qualifier=PROD");
}

TEST_F(AwsStub, SyncListsAndUpdatesWithTheSessionTokenAndMapsAStaleCountToTheConflict) {
  // The first guest's dataset path as it has to appear on the wire, with each ':' encoded. The
  // script compares whole targets, so a different encoding ends in the 404 at its end.
  const std::string datasetPath =
      "/identitypools/us-east-2%3A11111111-2222-3333-4444-555555555555/identities/us-east-2%3Aguest-1/datasets";
  // datasetPath is captured by reference, so the client may send requests just while this test
  // body is running.
  Script([&](const LoopbackStub::Request& request) -> LoopbackStub::Reply {
    if (request.method == "GET" && request.target == datasetPath + "/beatlevels/records?lastSyncCount=0")
      return {200, {}, R"({"Records":[{"Key":"lvl","Value":"{}","SyncCount":4}],"DatasetSyncCount":4,
                           "SyncSessionToken":"sync-token-7","DatasetExists":true,"NextToken":"page 2"})"};
    // The first page's token "page 2" has to come back as page%202, with lastSyncCount unchanged.
    if (request.method == "GET" &&
        request.target == datasetPath + "/beatlevels/records?lastSyncCount=0&nextToken=page%202")
      return {200, {}, R"({"Records":[{"Key":"gone","SyncCount":5}],"DatasetSyncCount":5,"DatasetExists":true})"};
    if (request.method == "POST" && request.target == datasetPath + "/beatlevels") {
      const auto body = Json::parse(request.body);
      // The record stands at count 4. A patch that names another count was made from old data and
      // is refused as a conflict.
      if (body["RecordPatches"][0]["SyncCount"] != 4)
        return {409,
                {{"x-amzn-ErrorType", "ResourceConflictException:http://internal.amazon.com/"}},
                R"({"message":"Current SyncCount for: lvl is: 4 not: 1"})"};
      return {200, {}, R"({"Records":[{"Key":"lvl","Value":"won","SyncCount":5}]})"};
    }
    if (request.method == "GET" && request.target == datasetPath)
      return {200, {}, R"({"Datasets":[{"DatasetName":"beatlevels","NumRecords":2}],"Count":1})"};
    if (request.method == "DELETE" && request.target == datasetPath + "/beatlevels") return {200, {}, "{}"};
    return {404, {}, R"({"message":"unexpected"})"};
  });
  const auto id = Await<std::string>([&](auto reply) { client->Identity().GetIdentityId(reply); });
  // Fatal, because *id.value is dereferenced in the calls that follow.
  ASSERT_EQ(id.value.value_or(""), "us-east-2:guest-1");

  // One ListRecords call reads both pages: the records are joined in order and the dataset count
  // is the last page's 5. The session token appears on the first page alone and must survive the
  // second, as an update cannot be matched to its listing without it.
  const auto listed =
      Await<SyncService::Records>([&](auto reply) { client->Sync().ListRecords(*id.value, "beatlevels", 0, reply); });
  ASSERT_TRUE(listed.Ok()) << listed.error.message;
  ASSERT_EQ(listed.value->records.size(), 2u);
  EXPECT_EQ(listed.value->records[0].value, std::optional<std::string>("{}"));
  // A record without a "Value" gives nullopt, which keeps it apart from one whose value is an
  // empty text.
  EXPECT_EQ(listed.value->records[1].value, std::nullopt);
  EXPECT_EQ(listed.value->datasetSyncCount, 5);
  EXPECT_EQ(listed.value->syncSessionToken, "sync-token-7");
  EXPECT_TRUE(listed.value->datasetExists);

  using Patch = SyncService::Patch;
  // Names count 1 where the stub holds 4. The error type arrives as "ResourceConflictException:"
  // with an address behind it, and the client has to cut it at the colon.
  const auto stale = Await<std::vector<SyncService::Record>>([&](auto reply) {
    client->Sync().UpdateRecords(*id.value, "beatlevels", "sync-token-7", {Patch{Patch::Op::Replace, "lvl", "won", 1}},
                                 reply);
  });
  EXPECT_EQ(stale.error.code, "ResourceConflictException");
  const auto updated = Await<std::vector<SyncService::Record>>([&](auto reply) {
    client->Sync().UpdateRecords(*id.value, "beatlevels", "sync-token-7", {Patch{Patch::Op::Replace, "lvl", "won", 4}},
                                 reply);
  });
  ASSERT_TRUE(updated.Ok()) << updated.error.message;
  ASSERT_EQ(updated.value->size(), 1u);
  // The new count comes from the service's answer; the next patch of this record would have to
  // name 5.
  EXPECT_EQ((*updated.value)[0].syncCount, 5);

  const auto datasets =
      Await<std::vector<SyncService::Dataset>>([&](auto reply) { client->Sync().ListDatasets(*id.value, reply); });
  ASSERT_TRUE(datasets.Ok()) << datasets.error.message;
  ASSERT_EQ(datasets.value->size(), 1u);
  EXPECT_EQ((*datasets.value)[0].name, "beatlevels");
  EXPECT_EQ((*datasets.value)[0].numRecords, 2);
  EXPECT_TRUE(Await<Nothing>([&](auto reply) { client->Sync().DeleteDataset(*id.value, "beatlevels", reply); }).Ok());

  for (const auto& request : ServiceRequests()) {
    ExpectSigned(request, "cognito-sync", 1);
    // What arrived is what was signed: the host, the headers and the path as sent.
    Platform::Cloud::Aws::HttpRequest sent;
    // Signs the request once more from the parts that arrived. If the client had signed a path,
    // query, body or content type other than the one it sent, the two signatures would differ.
    sent.method = request.method;
    sent.url = stub->Address() + request.target;
    sent.body = request.body;
    sent.service = "cognito-sync";
    sent.region = "us-east-2";
    EXPECT_EQ(request.Header("host"), stub->Address().substr(std::string("http://").size()));
    if (!request.Header("content-type").empty()) sent.headers = {{"Content-Type", request.Header("content-type")}};
    // The arrived x-amz-date is reused, since a signature made for another second would not match.
    const auto resigned =
        Platform::Cloud::Aws::SigV4Headers(sent, {accessKey, secretKey, SessionToken(1)}, request.Header("x-amz-date"));
    // Relies on SigV4Headers returning Authorization as its last entry.
    EXPECT_EQ(request.Header("authorization"), resigned.back().second) << request.target;
    // The listings and the deletion have no body, so the checks on the patch below do not apply to
    // them.
    if (request.method != "POST") {
      EXPECT_EQ(request.Header("content-type"), "") << "no body, no content type: " << request.method;
      continue;
    }
    const auto body = Json::parse(request.body);
    // Holds for the refused and the accepted update alike, as they differ in nothing but the
    // SyncCount.
    EXPECT_EQ(body["SyncSessionToken"], "sync-token-7");
    EXPECT_EQ(body["RecordPatches"][0]["Op"], "replace");
    EXPECT_EQ(body["RecordPatches"][0]["Value"], "won");
  }
}

TEST_F(AwsStub, TheIdentityIsCachedOwnerOnlyAndItsKeysAreRefreshedBeforeTheyExpire) {
  Script([](const LoopbackStub::Request&) -> LoopbackStub::Reply { return {200, {}, "{}"}; });
  const auto id = Await<std::string>([&](auto reply) { client->Identity().GetIdentityId(reply); });
  ASSERT_EQ(id.value.value_or(""), "us-east-2:guest-1");
  const auto cache = DataFolder() / "id.cache";
  struct stat info {};
  ASSERT_EQ(::stat(cache.c_str(), &info), 0);
  // The mask drops the file type and leaves the permission bits: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600);
  EXPECT_NE(Platform::Engine::AtomicFile::Read(cache).value_or("").find("us-east-2:guest-1"), std::string::npos);

  const auto credentials = Await<Credentials>([&](auto reply) { client->Identity().GetCredentials(*id.value, reply); });
  ASSERT_TRUE(credentials.Ok());
  EXPECT_EQ(credentials.value->token, SessionToken(1));
  // The client gives keys for its own identity alone; another id is refused with an error code
  // instead of being answered with the wrong keys.
  EXPECT_EQ(
      Await<Credentials>([&](auto reply) { client->Identity().GetCredentials("us-east-2:other", reply); }).error.code,
      "NotAuthorizedException");

  // Looks `client` up at each call, so it can still be used after the client has been replaced
  // further down.
  auto invoke = [&] {
    return Await<FunctionService::Response>([&](auto reply) {
      client->Functions().Invoke({"F", "PROD", "{}"}, reply);
    });
  };
  ASSERT_TRUE(invoke().Ok());
  // The keys expire 60 minutes after their issue. 50 minutes on, 10 are left and the same keys
  // sign again; 6 minutes later 4 are left, which is below the limit of five, and a second set is
  // fetched.
  Advance(std::chrono::minutes(50));
  ASSERT_TRUE(invoke().Ok());
  EXPECT_EQ(keyIssues, 1) << "keys with ten minutes left are kept";
  Advance(std::chrono::minutes(6));
  ASSERT_TRUE(invoke().Ok());
  EXPECT_EQ(keyIssues, 2) << "keys within five minutes of their expiry are fetched anew";
  EXPECT_EQ(ServiceRequests().back().Header("x-amz-security-token"), SessionToken(2));
  // Refreshing keys does not ask for a new identity; the count stays at the first guest.
  EXPECT_EQ(newIdentities, 1);

  // A later run signs in with the cached id and asks for no new identity.
  client.reset();
  // The settings are built in place by a lambda that is called at once. The new client shares
  // nothing with the old one except the data folder, so the id can come from the cache file alone.
  MakeClient([&] {
    auto settings = LoopbackSettings(stub->Address());
    settings.identityPoolId = poolId;
    return settings;
  }());
  // Known before the first request of this client, as it is read without a callback.
  EXPECT_EQ(client->Identity().CachedIdentityId(), std::optional<std::string>("us-east-2:guest-1"));
  ASSERT_TRUE(invoke().Ok());
  EXPECT_EQ(newIdentities, 1);
}

TEST_F(AwsStub, AnIdentityThePoolDoesNotKnowBecomesANewGuestAndIsReported) {
  ASSERT_TRUE(
      Platform::Engine::AtomicFile::Write(DataFolder() / "id.cache", R"({"identityId":"us-east-2:lost","token":""})"));
  // SetUp has already made a client, before this cache file was written. A new one is needed for
  // the lost id to be picked up.
  client.reset();
  auto settings = LoopbackSettings(stub->Address());
  settings.identityPoolId = poolId;
  MakeClient(settings);
  std::vector<std::pair<std::string, std::string>> changes;
  std::mutex mutex;
  // Set before the first GetIdentityId, because the replacement happens during that call. The
  // mutex lets the callback come from another thread.
  client->Identity().SetIdentityChanged([&](const std::string& oldId, const std::string& newId) {
    std::lock_guard lock(mutex);
    changes.emplace_back(oldId, newId);
  });
  const auto id = Await<std::string>([&](auto reply) { client->Identity().GetIdentityId(reply); });
  EXPECT_EQ(id.value.value_or(""), "us-east-2:guest-1");
  std::lock_guard lock(mutex);
  // Comparing the whole list also shows that the change is reported once, with the old id first.
  EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"us-east-2:lost", "us-east-2:guest-1"}}));
}

TEST_F(AwsStub, ARefusedConnectionIsNetworkUnavailable) {
  // Replaces the client made in SetUp, whose stub does answer, by one that points at a port nobody
  // listens on.
  client.reset();
  auto settings = LoopbackSettings("http://127.0.0.1:" + std::to_string(LoopbackStub::ClosedPort()));
  settings.identityPoolId = poolId;
  MakeClient(settings);
  Platform::Cloud::StorageService::PutObject object;
  object.bucket = "bucket";
  object.key = "levels/a.lvl";
  object.bytes = "x";
  const auto put = Await<Nothing>([&](auto reply) { client->Storage().Put(object, reply); });
  // The same message is expected for a storage call and for the sign-in, so callers can recognise
  // a missing network without knowing which request failed first.
  EXPECT_EQ(put.error.message, "Network Unavailable");
  const auto id = Await<std::string>([&](auto reply) { client->Identity().GetIdentityId(reply); });
  EXPECT_EQ(id.error.message, "Network Unavailable");
}

TEST_F(AwsStub, NoKeyOrSessionTokenReachesALogLine) {
  // A service that echoes the request's token in its error message.
  Script([](const LoopbackStub::Request& request) -> LoopbackStub::Reply {
    // The first issue of keys signs this call, so the echoed text holds SessionToken(1) and the
    // access key. The client logs service errors, which makes this message a way for both to reach
    // the log.
    return {400,
            {},
            Json{{"__type", "ValidationException"},
                 {"message", "bad token " + request.Header("x-amz-security-token") + " for " + accessKey}}
                .dump()};
  });
  const auto failed = Await<FunctionService::Response>([&](auto reply) {
    client->Functions().Invoke({"F", "PROD", "{}"}, reply);
  });
  EXPECT_EQ(failed.error.code, "ValidationException");
  // Makes sure the failure was written at all. Otherwise the check for absent secrets would also
  // pass on an empty log.
  bool logged = false;
  for (const auto& line : LogLines()) logged = logged || line.find("ValidationException") != std::string::npos;
  EXPECT_TRUE(logged) << "the failure is logged";
  ExpectNotLogged({secretKey, accessKey, SessionToken(1)});
}

TEST_F(AwsStub, TableRepliesKeepUnprocessedKeysAndTheServicesErrors) {
  using Platform::Cloud::TableService;
  Script([](const LoopbackStub::Request& request) -> LoopbackStub::Reply {
    // Answers for "a" and leaves "b" unprocessed, as the service does when a batch exceeds its
    // limits. Other table calls get the throttling error.
    if (request.Header("x-amz-target") == "DynamoDB_20120810.BatchGetItem")
      return {200, {}, R"({"Responses":{"KQ_Users":[{"userID":{"S":"a"},"avatarID":{"S":"cat"}}]},
                           "UnprocessedKeys":{"KQ_Users":{"Keys":[{"userID":{"S":"b"}}],
                           "ProjectionExpression":"avatarID, userID"}}})"};
    return {400, {}, R"({"__type":"com.amazonaws.dynamodb.v20120810#ProvisionedThroughputExceededException",
                         "message":"Rate of requests exceeds the allowed throughput."})"};
  });
  TableService::BatchGet batch;
  batch.requestItems["KQ_Users"] = {{{{"userID", {{"S", "a"}}}}, {{"userID", {{"S", "b"}}}}}, "avatarID, userID", {}};
  const auto read =
      Await<TableService::BatchGetResult>([&](auto reply) { client->Table().BatchGetItems(batch, reply); });
  ASSERT_TRUE(read.Ok()) << read.error.message;
  ASSERT_EQ(read.value->responses.at("KQ_Users").size(), 1u);
  // The client does not ask again for "b" on its own. It returns the key with its projection, so
  // the caller has what it needs for a further request.
  const auto& unprocessed = read.value->unprocessedKeys.at("KQ_Users");
  ASSERT_EQ(unprocessed.keys.size(), 1u);
  EXPECT_EQ(unprocessed.keys[0].at("userID"), (Json{{"S", "b"}}));
  EXPECT_EQ(unprocessed.projectionExpression, "avatarID, userID");

  TableService::UpdateItem update;
  update.tableName = "KQ_Users";
  update.key = {{"userID", {{"S", "a"}}}};
  update.attributeUpdates["progress"] = {{{"N", "3"}}, TableService::AttributeUpdate::Action::PUT};
  update.returnValues = "ALL_NEW";
  const auto throttled = Await<TableService::Item>([&](auto reply) { client->Table().Update(update, reply); });
  // The service puts a namespace before the name; the client keeps the part behind the '#', so
  // callers compare plain names.
  EXPECT_EQ(throttled.error.code, "ProvisionedThroughputExceededException");

  const auto requests = ServiceRequests();
  // One batch read and one update: neither the unprocessed key nor the throttled update led to a
  // second attempt.
  ASSERT_EQ(requests.size(), 2u);
  ExpectSigned(requests[1], "dynamodb", 1);
  EXPECT_EQ(requests[1].Header("content-type"), "application/x-amz-json-1.0");
  // Compared as parsed JSON, so the order of the members and the white space do not matter.
  EXPECT_EQ(Json::parse(requests[1].body),
            Json::parse(R"({"TableName":"KQ_Users","Key":{"userID":{"S":"a"}},"ReturnValues":"ALL_NEW",
                            "AttributeUpdates":{"progress":{"Action":"PUT","Value":{"N":"3"}}}})"));
}

TEST_F(AwsStub, StorageAddressesEncodeEachKeySegment) {
  // The '/' between segments stays, while ':' and the space inside them are encoded. With a
  // loopback endpoint the bucket is the first part of the path.
  EXPECT_EQ(client->Storage().PublicAddress("kq-bucket", "levels/us-east-2:id/My Level.lvl"),
            stub->Address() + "/kq-bucket/levels/us-east-2%3Aid/My%20Level.lvl");
  client.reset();
  // Without an endpoint the bucket moves into the host name. No region is set here, so the
  // us-east-2 in the address is the settings' default.
  Platform::Cloud::CloudSettings settings;
  settings.bucket = "kq-bucket";
  MakeClient(settings);
  EXPECT_EQ(client->Storage().PublicAddress("kq-bucket", "thumbnails/a b/c.jpg"),
            "https://kq-bucket.s3.us-east-2.amazonaws.com/thumbnails/a%20b/c.jpg");
  client.reset();
  // A public base address takes the place of host and bucket, although the bucket is still set.
  // Its closing '/' must not lead to a double one before the key.
  settings.publicBaseUrl = "https://cdn.example.com/";
  MakeClient(settings);
  EXPECT_EQ(client->Storage().PublicAddress("kq-bucket", "levels/x y.lvl"), "https://cdn.example.com/levels/x%20y.lvl");
}

}  // namespace
