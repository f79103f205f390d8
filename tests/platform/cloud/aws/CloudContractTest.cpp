// One table of Table, Storage and Queue cases run against the embedded
// cloud (the cloud's own handles) and against the wire client on
// `moto_server`: both give the results the table expects.
#include <gtest/gtest.h>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/cloud/local/LocalCloudServer.h"
#include "platform/cloud/local/PrivilegedServices.h"
#include "platform/cloud/support/MotoCloud.h"
#include "platform/engine/AtomicFile.h"

namespace {

using Json = nlohmann::json;
using Platform::Cloud::CloudResult;
using Platform::Cloud::Nothing;
using Platform::Cloud::QueueService;
using Platform::Cloud::StorageService;
using Platform::Cloud::TableService;
using Item = TableService::Item;
using Value = TableService::AttributeValue;

// The service's typed form carries numbers as decimal text, so 5 becomes {"N":"5"}; the expected
// texts below have the quotes for that reason.
Value N(long long n) { return Value{{"N", std::to_string(n)}}; }
Value S(const std::string& s) { return Value{{"S", s}}; }
Item UserKey(const std::string& id) { return {{"userID", S(id)}}; }

// The services a case runs on, and how a call is made and awaited there.
struct Services {
  // The three handles are references, so a Services object must not outlive the cloud or client it
  // was made from.
  TableService& table;
  StorageService& storage;
  QueueService& queue;
  std::string bucket;
  std::string queueUrl;
  std::filesystem::path folder;
  // Makes the call where the provider wants it: on the cloud's own thread for the embedded cloud,
  // directly on the test's thread for the wire client.
  std::function<void(const std::function<void()>&)> run;
  // One turn of waiting. The wire client's replies are queued for the main thread and arrive just
  // when this runs them; for the embedded cloud it does nothing.
  std::function<void()> pump;

  template <class Answer, class Start>
  CloudResult<Answer> Await(Start&& start) {
    // The callback fills this local variable, and it stays empty until the service has answered.
    std::optional<CloudResult<Answer>> answer;
    run([&] { start([&](const CloudResult<Answer>& result) { answer = result; }); });
    // The limit counts turns, not time. A wire turn with nothing pending sleeps for 1 ms, so
    // 120,000 idle turns are at least two minutes.
    for (int pump_ = 0; !answer && pump_ < 120'000; ++pump_) pump();
    // An answer that never comes turns into the text "error TestTimeout", which fails the
    // comparison of that case and lets the table go on.
    return answer.value_or(CloudResult<Answer>::Failure("TestTimeout", "no answer came"));
  }
};

// The answer as text: the value's, or "error " and the service's code.
template <class Answer>
std::string Outcome(const CloudResult<Answer>& result, const std::function<std::string(const Answer&)>& describe) {
  // Leaves out the error's message, since the two providers need to agree on the codes and not on
  // the wording.
  return result.Ok() ? describe(*result.value) : "error " + result.error.code;
}
// The JSON objects are sorted by name, so equal items give equal text whatever order their
// attributes were stored in.
std::string ItemText(const Item& item) { return Json(item).dump(); }
std::string Done(const Nothing&) { return "done"; }
// The steps' outcomes in order (a braced list is evaluated left to right).
std::string Steps(std::initializer_list<std::string> outcomes) {
  // Joined with "; " and nothing before the first, as in "done; {}".
  std::string text;
  for (const auto& outcome : outcomes) text += (text.empty() ? "" : "; ") + outcome;
  return text;
}

// Stores the whole item, replacing one with the same key. Many cases use it for preparation and
// drop its text; a failed put then shows in the later read.
std::string PutUser(Services& cloud, const Item& item) {
  return Outcome<Nothing>(cloud.Await<Nothing>([&](auto reply) {
    cloud.table.Put({"KQ_Users", item, {}}, reply);
  }),
                          Done);
}
// An empty projection reads the whole item. `names` resolves the '#' placeholders a projection may
// use.
std::string GetUser(Services& cloud, const std::string& id, const std::string& projection = "",
                    std::map<std::string, std::string> names = {}) {
  return Outcome<Item>(cloud.Await<Item>([&](auto reply) {
    cloud.table.Get({"KQ_Users", UserKey(id), projection, names}, reply);
  }),
                       ItemText);
}
std::string UpdateUser(Services& cloud, const std::string& id, const std::string& expression,
                       std::map<std::string, std::string> names, std::map<std::string, Value> values) {
  TableService::UpdateItem update;
  update.tableName = "KQ_Users";
  update.key = UserKey(id);
  // The fields are the update expression, the condition (none here), the names and the values.
  update.expressions = {expression, "", std::move(names), std::move(values)};
  // Makes the reply the whole item after the change, so a case can compare the final state without
  // another read.
  update.returnValues = "ALL_NEW";
  return Outcome<Item>(cloud.Await<Item>([&](auto reply) { cloud.table.Update(update, reply); }), ItemText);
}

// The same `run` is used for both providers and has to give the same text on each, so its result
// must not hold anything that varies, such as generated ids or times.
struct ContractCase {
  std::string name;
  std::function<std::string(Services&)> run;
  std::string expected;
};

// Each case stores what it needs itself. The embedded cloud is new for each one, but the emulator
// keeps its state, so a case that uses other ids, keys or files than those named in ClearWire has
// to add them there.
std::vector<ContractCase> Cases() {
  return {
      {"a put item reads back whole",
       [](Services& cloud) {
         return Steps(
             {PutUser(cloud, {{"userID", S("a")}, {"rank", N(3)}, {"username", S("Ann")}}), GetUser(cloud, "a")});
       },
       R"(done; {"rank":{"N":"3"},"userID":{"S":"a"},"username":{"S":"Ann"}})"},
      {"a get reads only the projected names",
       [](Services& cloud) {
         PutUser(cloud, {{"userID", S("a")}, {"rank", N(3)}, {"username", S("Ann")}});
         // The projection names the attribute through "#r"; the reply has the real name, and the
         // key is left out as it was not asked for.
         return GetUser(cloud, "a", "#r", {{"#r", "rank"}});
       },
       R"({"rank":{"N":"3"}})"},
      {"a missing item reads as empty", [](Services& cloud) { return GetUser(cloud, "nobody"); }, "{}"},
      {"an attribute put with all new values returns the typed document",
       [](Services& cloud) {
         PutUser(cloud, {{"userID", S("a")}, {"inventory", Value{{"M", {{"Coins", N(5)}}}}}});
         TableService::UpdateItem update;
         update.tableName = "KQ_Users";
         update.key = UserKey("a");
         // Uses the older per-attribute form of an update instead of an expression. "inventory" is
         // not mentioned and has to stay as it was.
         update.attributeUpdates["progress"] = {N(3), TableService::AttributeUpdate::Action::PUT};
         update.attributeUpdates["achievements"] = {Value{{"L", {S("2230")}}},
                                                    TableService::AttributeUpdate::Action::PUT};
         update.returnValues = "ALL_NEW";
         return Outcome<Item>(cloud.Await<Item>([&](auto reply) { cloud.table.Update(update, reply); }), ItemText);
       },
       R"({"achievements":{"L":[{"S":"2230"}]},"inventory":{"M":{"Coins":{"N":"5"}}},"progress":{"N":"3"},)"
       R"("userID":{"S":"a"}})"},
      {"the four inventory expressions grant and buy",
       [](Services& cloud) {
         // Gem starts absent and takes 4, 4 and 1, which makes 9. Coins go from 100 by -30 and -5
         // to 65. Hat ends at 2 and Cape at 7.
         PutUser(cloud, {{"userID", S("a")}, {"inventory", Value{{"M", {{"Coins", N(100)}, {"Hat", N(1)}}}}}});
         // ADD treats a missing number as 0, so the first grant creates the entry and the second
         // raises it to 8.
         UpdateUser(cloud, "a", "ADD inventory.#id :amount", {{"#id", "Gem"}}, {{":amount", N(4)}});
         UpdateUser(cloud, "a", "ADD inventory.#id :amount", {{"#id", "Gem"}}, {{":amount", N(4)}});
         // Hat is already there, so if_not_exists keeps its 1; the same expression for Cape below
         // finds nothing and stores the 7.
         UpdateUser(cloud, "a", "SET inventory.#id = if_not_exists(inventory.#id, :newitem)", {{"#id", "Hat"}},
                    {{":newitem", N(7)}});
         UpdateUser(cloud, "a", "SET inventory.#id = if_not_exists(inventory.#id, :newitem)", {{"#id", "Cape"}},
                    {{":newitem", N(7)}});
         // Setting the item and taking its price happen in one update, so neither can take effect
         // without the other.
         UpdateUser(cloud, "a", "SET inventory.#id = :item ADD inventory.#currid :curamount",
                    {{"#id", "Hat"}, {"#currid", "Coins"}}, {{":item", N(2)}, {":curamount", N(-30)}});
         return UpdateUser(cloud, "a", "ADD inventory.#id :amount, inventory.#currid :curamount",
                           {{"#id", "Gem"}, {"#currid", "Coins"}}, {{":amount", N(1)}, {":curamount", N(-5)}});
       },
       R"({"inventory":{"M":{"Cape":{"N":"7"},"Coins":{"N":"65"},"Gem":{"N":"9"},"Hat":{"N":"2"}}},)"
       R"("userID":{"S":"a"}})"},
      {"a failed condition is the conditional-check error and changes nothing",
       [](Services& cloud) {
         PutUser(cloud, {{"userID", S("a")}, {"rank", N(3)}});
         TableService::PutItem put{"KQ_Users", {{"userID", S("a")}, {"rank", N(9)}}, {}};
         // The item "a" exists, so the condition fails. The read afterwards still has to show rank
         // 3 and not 9.
         put.expressions.conditionExpression = "attribute_not_exists(userID)";
         return Steps({Outcome<Nothing>(cloud.Await<Nothing>([&](auto reply) { cloud.table.Put(put, reply); }), Done),
                       GetUser(cloud, "a")});
       },
       R"(error ConditionalCheckFailedException; {"rank":{"N":"3"},"userID":{"S":"a"}})"},
      {"a batch read returns only the projected names of the items found",
       [](Services& cloud) {
         PutUser(cloud, {{"userID", S("a")}, {"avatarID", S("cat")}, {"rank", N(1)}});
         PutUser(cloud, {{"userID", S("b")}, {"avatarID", S("dog")}, {"rank", N(2)}});
         TableService::BatchGet batch;
         // "nobody" has no item. It is left out of the answer and does not count as unprocessed,
         // which is kept for keys the service did not get to.
         batch.requestItems["KQ_Users"] = {{UserKey("a"), UserKey("b"), UserKey("nobody")}, "avatarID, userID", {}};
         return Outcome<TableService::BatchGetResult>(
             cloud.Await<TableService::BatchGetResult>([&](auto reply) { cloud.table.BatchGetItems(batch, reply); }),
             [](const TableService::BatchGetResult& result) {
               // The table's entry may be absent from the answer, and at() would throw then.
               auto items = result.responses.count("KQ_Users") ? result.responses.at("KQ_Users") : std::vector<Item>{};
               // A batch read promises no order, so the items are sorted by their text before they
               // are compared.
               std::sort(items.begin(), items.end(),
                         [](const Item& x, const Item& y) { return ItemText(x) < ItemText(y); });
               return Json(items).dump() + " unprocessed " + std::to_string(result.unprocessedKeys.size());
             });
       },
       R"([{"avatarID":{"S":"cat"},"userID":{"S":"a"}},{"avatarID":{"S":"dog"},"userID":{"S":"b"}}] unprocessed 0)"},
      {"a query by key finds the item",
       [](Services& cloud) {
         PutUser(cloud, {{"userID", S("a")}, {"rank", N(1)}});
         TableService::Query query;
         query.tableName = "KQ_Users";
         query.keyConditionExpression = "userID = :u";
         // The value is passed through the placeholder ":u"; the condition itself holds no data.
         query.values = {{":u", S("a")}};
         return Outcome<TableService::QueryResult>(
             cloud.Await<TableService::QueryResult>([&](auto reply) { cloud.table.QueryItems(query, reply); }),
             [](const TableService::QueryResult& result) { return Json(result.items).dump(); });
       },
       R"([{"rank":{"N":"1"},"userID":{"S":"a"}}])"},
      {"a deleted item is gone",
       [](Services& cloud) {
         PutUser(cloud, {{"userID", S("a")}});
         return Steps({Outcome<Nothing>(cloud.Await<Nothing>([&](auto reply) {
                         cloud.table.Delete({"KQ_Users", UserKey("a"), {}}, reply);
                       }),
                                        Done),
                       GetUser(cloud, "a")});
       },
       "done; {}"},
      {"a transaction writes all or, cancelled, nothing",
       [](Services& cloud) {
         PutUser(cloud, {{"userID", S("a")}, {"rank", N(1)}});
         // Builds the same two writes each time, a put of "b" and an update of "a", and varies the
         // update's condition. The put has no condition of its own.
         auto write = [&](const std::string& condition) {
           TableService::TransactItem put;
           put.put = TableService::PutItem{"KQ_Users", {{"userID", S("b")}, {"rank", N(5)}}, {}};
           TableService::TransactItem update;
           // The member is an optional and has to be given a value before its fields can be set
           // through the arrow.
           update.update = TableService::UpdateItem{};
           update.update->tableName = "KQ_Users";
           update.update->key = UserKey("a");
           update.update->expressions = {"SET #r = :r", condition, {{"#r", "rank"}}, {{":r", N(2)}}};
           return Outcome<Nothing>(cloud.Await<Nothing>([&](auto reply) {
             cloud.table.TransactWrite({put, update}, reply);
           }),
                                   Done);
         };
         // The first condition asks that "a" does not exist, which is false, so the put of "b" is
         // cancelled too and "b" reads as {}. Without a condition both writes happen: rank 2 for
         // "a" and rank 5 for "b".
         return Steps({write("attribute_not_exists(userID)"), GetUser(cloud, "b"), write(""), GetUser(cloud, "a"),
                       GetUser(cloud, "b")});
       },
       R"(error TransactionCanceledException; {}; done; {"rank":{"N":"2"},"userID":{"S":"a"}}; )"
       R"({"rank":{"N":"5"},"userID":{"S":"b"}})"},
      {"a table that does not exist is not found",
       [](Services& cloud) {
         // A missing table is an error, unlike a missing item, which reads as {}.
         return Outcome<Item>(cloud.Await<Item>([&](auto reply) {
           cloud.table.Get({"KQ_Missing", UserKey("a"), "", {}}, reply);
         }),
                              ItemText);
       },
       "error ResourceNotFoundException"},
      {"an object's metadata, size and entity tag come back from head and get",
       [](Services& cloud) {
         StorageService::PutObject put;
         put.bucket = cloud.bucket;
         put.key = "levels/a/My Level.lvl";
         put.bytes = "abc";
         put.contentType = "application/octet-stream";
         // The md5 entry is the digest of the bytes "abc". The entity tag in the expected text is
         // the same digest in quotes, although one is stored by the caller and the other is made
         // by the service.
         put.metadata = {{"name", "My%20Level"}, {"md5", "900150983cd24fb0d6963f7d28e17f72"}};
         put.access = StorageService::Access::PublicRead;
         auto describe = [](const StorageService::ObjectInfo& info) {
           return std::to_string(info.size) + " " + info.entityTag + " " + Json(info.metadata).dump();
         };
         const auto file = cloud.folder / "download.lvl";
         // The steps depend on their order: the object has to be stored before it is asked for,
         // and the file is read once the download has answered.
         return Steps({Outcome<Nothing>(cloud.Await<Nothing>([&](auto reply) { cloud.storage.Put(put, reply); }), Done),
                       Outcome<StorageService::ObjectInfo>(cloud.Await<StorageService::ObjectInfo>([&](auto reply) {
                         cloud.storage.Head(cloud.bucket, put.key, reply);
                       }),
                                                           describe),
                       Outcome<StorageService::ObjectInfo>(cloud.Await<StorageService::ObjectInfo>([&](auto reply) {
                         cloud.storage.GetToFile(cloud.bucket, put.key, file, reply);
                       }),
                                                           describe),
                       Platform::Engine::AtomicFile::Read(file).value_or("no file")});
       },
       R"(done; 3 "900150983cd24fb0d6963f7d28e17f72" {"md5":"900150983cd24fb0d6963f7d28e17f72","name":"My%20Level"}; )"
       R"(3 "900150983cd24fb0d6963f7d28e17f72" {"md5":"900150983cd24fb0d6963f7d28e17f72","name":"My%20Level"}; abc)"},
      {"a deleted or never stored object is no such key, and its download leaves no file",
       [](Services& cloud) {
         StorageService::PutObject put;
         put.bucket = cloud.bucket;
         put.key = "thumbnails/a/t.jpg";
         put.bytes = "jpg";
         // The reply is dropped; what matters is that the key exists before it is deleted below.
         cloud.Await<Nothing>([&](auto reply) { cloud.storage.Put(put, reply); });
         auto head = [&](const std::string& key) {
           return Outcome<StorageService::ObjectInfo>(
               cloud.Await<StorageService::ObjectInfo>(
                   [&](auto reply) { cloud.storage.Head(cloud.bucket, key, reply); }),
               [](const StorageService::ObjectInfo&) { return std::string("found"); });
         };
         const auto file = cloud.folder / "missing.jpg";
         // Finished before the list below is built, so the check for the file sees what the failed
         // download left behind.
         const std::string download = Outcome<StorageService::ObjectInfo>(
             cloud.Await<StorageService::ObjectInfo>(
                 [&](auto reply) { cloud.storage.GetToFile(cloud.bucket, "thumbnails/a/none.jpg", file, reply); }),
             [](const StorageService::ObjectInfo&) { return std::string("found"); });
         // The expected text tells the three errors apart by position: the download of a key never
         // stored, the head after the deletion, and the head of another key never stored.
         return Steps(
             {download, std::filesystem::exists(file) ? "file" : "no file",
              Outcome<Nothing>(
                  cloud.Await<Nothing>([&](auto reply) { cloud.storage.Delete(cloud.bucket, put.key, reply); }), Done),
              head(put.key), head("thumbnails/a/never.jpg")});
       },
       "error NoSuchKey; no file; done; error NoSuchKey; error NoSuchKey"},
      {"a message with the sender's attribute is sent",
       [](Services& cloud) {
         const QueueService::Message message{
             cloud.queueUrl, R"({"uuid":"levels/a/x.lvl","like":true})", {{"cognitoid", "a"}}};
         // The id differs from run to run, so its length is compared instead: the 36 characters of
         // a UUID in text form.
         return Outcome<std::string>(cloud.Await<std::string>([&](auto reply) { cloud.queue.Send(message, reply); }),
                                     [](const std::string& id) { return "sent, id of " + std::to_string(id.size()); });
       },
       "sent, id of 36"},
  };
}

// What the cases leave behind on the emulator, which lives for the whole table.
void ClearWire(Services& cloud) {
  // The replies are ignored, because most cases store just some of these, and deleting what is not
  // there is no concern.
  for (const char* id : {"a", "b"})
    cloud.Await<Nothing>([&](auto reply) { cloud.table.Delete({"KQ_Users", UserKey(id), {}}, reply); });
  // The keys have to match those the storage cases put; an object left behind would still be found
  // by a later case.
  for (const char* key : {"levels/a/My Level.lvl", "thumbnails/a/t.jpg"})
    cloud.Await<Nothing>([&](auto reply) { cloud.storage.Delete(cloud.bucket, key, reply); });
  // With an error code the call does not throw when there is no file. A download left in place
  // could make a later read succeed without a new one.
  std::error_code ignored;
  std::filesystem::remove(cloud.folder / "download.lvl", ignored);
}

// Nothing is started in SetUp. The emulator is started inside the test, so that its absence does
// not keep the embedded half from running.
class CloudContract : public TestSupport::WireClientFixture {};

TEST_F(CloudContract, BothProvidersGiveTheSameResults) {
  TestSupport::MotoCloud moto;
  std::string skipped;
  const bool wire =
      moto.Start([this](auto settings) { MakeClient(settings); }, [this]() -> auto& { return *client; }, &skipped);
  // A missing emulator program lets the test go on with the embedded cloud alone; another reason
  // for a failed start ends it here.
  if (!wire && skipped != TestSupport::MotoServer::absentMessage) FAIL() << skipped;

  int round = 0;
  for (const auto& contract : Cases()) {
    // The embedded cloud afresh for each case, through the handles the cloud's own code uses.
    Platform::Cloud::Local::LocalCloudServer::Options options;
    // The round's number gives each case a folder of its own, local-cloud-0, local-cloud-1 and so
    // on, so no case finds the files of an earlier one.
    options.folder = DataFolder() / ("local-cloud-" + std::to_string(round++));
    // The cloud takes its time from the fixture's clock.
    options.clock = [this] { return now; };
    auto server = std::make_shared<Platform::Cloud::Local::LocalCloudServer>(options);
    // The cases' table, with userID as its key. "KQ_Missing" is left undeclared, which one case
    // depends on.
    server->DeclareTable({"KQ_Users", "userID", "", {}});
    Platform::Cloud::Local::PrivilegedServices privileged(*server);
    Services local{privileged.table,
                   privileged.storage,
                   privileged.queue,
                   TestSupport::MotoCloud::bucket,
                   "http://127.0.0.1/123456789012/KQ_LikeLevelQueue",
                   options.folder,
                   [&](const std::function<void()>& call) { server->RunOnCloudThread(call); },
                   [] {}};
    EXPECT_EQ(contract.run(local), contract.expected) << "embedded cloud: " << contract.name;
    // Lets the work of this case finish before the server goes out of scope at the end of the
    // round.
    server->WaitUntilIdle();
    if (!wire) continue;
    auto& aws = *client;
    // Built from the client that moto.Start had made; it is reached just when `wire` is true.
    Services remote{aws.Table(),
                    aws.Storage(),
                    aws.Queue(),
                    TestSupport::MotoCloud::bucket,
                    moto.LikeQueueUrl(),
                    DataFolder(),
                    [](const std::function<void()>& call) { call(); },
                    [] {
                      // Runs the replies that are waiting, and sleeps briefly if there were none,
                      // so the wait does not take up a whole processor core.
                      if (Platform::Engine::MainThreadDispatcher::RunPending() == 0)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    }};
    EXPECT_EQ(contract.run(remote), contract.expected) << "wire client: " << contract.name;
    // Done after each case and not once at the end, because the next case expects an empty table
    // and bucket.
    ClearWire(remote);
  }
  // Comes last, so the embedded results are already recorded. gtest still reports the test as
  // failed if one of them did not match, and as skipped otherwise.
  if (!wire) GTEST_SKIP() << skipped;
}

}  // namespace
