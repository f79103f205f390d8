// Identity over Cognito Identity, datasets over Cognito Sync, function
// calls over Lambda Invoke and messages over SQS.
#include "platform/cloud/aws/AwsServices.h"

#include <nlohmann/json.hpp>

#include "platform/cloud/aws/AwsCloudClient.h"
#include "platform/cloud/aws/AwsJson.h"

namespace Platform::Cloud::Aws {
namespace {

using Json = nlohmann::json;

// A listing follows the service's continuation tokens at most this often.
constexpr int maxPages = 1000;

// Moves a failure from one result type to another, keeping code and message. The value types
// differ, so a failed Json answer cannot be returned as it is from a call that promises Records or
// Nothing.
template <class Value>
CloudResult<Value> Fail(const CloudError& error) {
  return CloudResult<Value>::Failure(error.code, error.message);
}

// A signed REST-JSON exchange; the parsed answer (an empty object when the
// answer has no body), or the service's error.
CloudResult<Json> RestJson(AwsSession::Exchange& exchange, const std::string& service, const std::string& method,
                           const std::string& path, std::optional<Json> body) {
  // The region is left unset here because Signed fills it in. The path has to arrive with its
  // segments already percent-encoded, since it is appended to the endpoint unchanged.
  HttpRequest request;
  request.method = method;
  request.url = exchange.Session().Endpoint(service) + path;
  request.service = service;
  // Without a body no Content-Type is sent, as for the GET and DELETE calls below.
  if (body) {
    request.headers = {{"Content-Type", "application/json"}};
    request.body = body->dump();
  }
  CloudError error;
  const auto response = exchange.Signed(std::move(request), &error);
  if (!response.Succeeded()) return Fail<Json>(error);
  // Some successful answers carry nothing. An empty object lets callers read members with
  // defaults, where parsing an empty text would count as invalid JSON.
  if (response.body.empty()) return CloudResult<Json>::Success(Json::object());
  // The last argument switches exceptions off: text that is not JSON gives a discarded value,
  // which becomes an InvalidResponse failure instead of an exception inside the worker's job.
  Json answer = Json::parse(response.body, nullptr, false);
  if (answer.is_discarded()) return CloudResult<Json>::Failure("InvalidResponse", "the answer is not JSON");
  return CloudResult<Json>::Success(std::move(answer));
}

// A record whose "Value" is missing or JSON null leaves the value as the Record was constructed,
// so it is not turned into an empty string here. A missing count reads as 0.
SyncService::Record RecordOf(const Json& json) {
  SyncService::Record record;
  record.key = json.value("Key", std::string());
  if (json.contains("Value") && json["Value"].is_string()) record.value = json["Value"].get<std::string>();
  record.syncCount = json.value("SyncCount", std::int64_t{0});
  return record;
}

// Builds what is appended to a path to ask for the next page, or an empty string when the listing
// is complete, which is how the page loops know to stop. The separator is "&" when the path
// already has a query and "?" when it has none. The token is encoded because it may hold reserved
// characters: "a/b" with "&" gives "&nextToken=a%2Fb".
std::string NextTokenQuery(const Json& answer, const char* separator) {
  const auto token = answer.value("NextToken", Json());
  return token.is_string() && !token.get<std::string>().empty()
             ? separator + std::string("nextToken=") + PercentEncode(token.get<std::string>())
             : std::string();
}

}  // namespace

std::optional<std::string> AwsIdentity::CachedIdentityId() const { return session_->CachedIdentityId(); }

// The identity has no request of its own here: obtaining keys also settles which identity the
// session uses, so the id is read only after EnsureKeys has succeeded.
void AwsIdentity::GetIdentityId(CloudReply<std::string> reply) {
  session_->Run<std::string>(
      "CognitoIdentity.GetId",
      [](AwsSession::Exchange& exchange) {
        if (const auto error = exchange.EnsureKeys()) return Fail<std::string>(*error);
        return CloudResult<std::string>::Success(exchange.Session().IdentityId());
      },
      std::move(reply));
}

void AwsIdentity::GetCredentials(const std::string& identityId, CloudReply<Credentials> reply) {
  session_->Run<Credentials>(
      "CognitoIdentity.GetCredentialsForIdentity",
      [identityId](AwsSession::Exchange& exchange) {
        if (const auto error = exchange.EnsureKeys()) return Fail<Credentials>(*error);
        // Compared after EnsureKeys, because fetching keys may replace a cached identity the pool
        // no longer accepts. A caller still holding the former id is then refused instead of being
        // given another identity's token.
        if (exchange.Session().IdentityId() != identityId)
          return CloudResult<Credentials>::Failure("NotAuthorizedException", "the identity is not the caller's");
        return CloudResult<Credentials>::Success({identityId, exchange.SessionToken()});
      },
      std::move(reply));
}

void AwsIdentity::SetIdentityChanged(IdentityChanged handler) { session_->SetIdentityChanged(std::move(handler)); }

// Both ids contain a ':' that has to be escaped to stay within one path segment: "region:id"
// becomes "region%3Aid". That escape is also what sends these requests through SigV4Headers
// instead of libcurl's signing.
std::string AwsSync::DatasetsPath(const std::string& identityId) const {
  return "/identitypools/" + PercentEncode(session_->Settings().identityPoolId) + "/identities/" +
         PercentEncode(identityId) + "/datasets";
}

void AwsSync::ListRecords(const std::string& identityId, const std::string& dataset, std::int64_t lastSyncCount,
                          CloudReply<Records> reply) {
  // The path is complete before the job starts, so the job captures only this string and no
  // reference to the caller's arguments.
  const std::string path = DatasetsPath(identityId) + "/" + PercentEncode(dataset) +
                           "/records?lastSyncCount=" + std::to_string(lastSyncCount);
  session_->Run<Records>(
      "CognitoSync.ListRecords",
      [path](AwsSession::Exchange& exchange) {
        Records records;
        std::string more;
        // Pages are gathered into one result, and the reply comes only after the last of them. A
        // failing page fails the whole call, so a caller does not mistake part of a dataset for
        // all of it.
        for (int page = 0; page < maxPages; ++page) {
          // The token is added to the unchanged base path, so each page's token replaces the
          // previous one instead of piling up behind it.
          const auto answer = RestJson(exchange, "cognito-sync", "GET", path + more, std::nullopt);
          if (!answer.Ok()) return Fail<Records>(answer.error);
          const Json& json = *answer.value;
          for (const auto& record : Member(json, "Records")) records.records.push_back(RecordOf(record));
          // The current value serves as the default, so a later page that omits one of these
          // members keeps what an earlier page gave. When several pages carry it, the last one
          // wins.
          records.datasetSyncCount = json.value("DatasetSyncCount", records.datasetSyncCount);
          records.syncSessionToken = json.value("SyncSessionToken", records.syncSessionToken);
          records.datasetExists = json.value("DatasetExists", records.datasetExists);
          more = NextTokenQuery(json, "&");
          if (more.empty()) return CloudResult<Records>::Success(std::move(records));
        }
        // Reached only when the last permitted page still names another. The records gathered so
        // far are dropped, as they would be an incomplete listing.
        return CloudResult<Records>::Failure("LimitExceededException", "the dataset lists too many pages");
      },
      std::move(reply));
}

// Sends all patches in one request. The reply holds the records the service returned, and is an
// empty list when the answer has no "Records".
void AwsSync::UpdateRecords(const std::string& identityId, const std::string& dataset,
                            const std::string& syncSessionToken, std::vector<Patch> patches,
                            CloudReply<std::vector<Record>> reply) {
  Json list = Json::array();
  for (const auto& patch : patches) {
    Json entry{{"Op", patch.op == Patch::Op::Replace ? "replace" : "remove"},
               {"Key", patch.key},
               {"SyncCount", patch.syncCount}};
    // A patch without a value sends no "Value" member at all, which differs from sending an empty
    // string.
    if (patch.value) entry["Value"] = *patch.value;
    list.push_back(std::move(entry));
  }
  Json body{{"RecordPatches", std::move(list)}};
  // The token comes from an earlier ListRecords. An empty one is left out of the body instead of
  // being sent as an empty string.
  if (!syncSessionToken.empty()) body["SyncSessionToken"] = syncSessionToken;
  const std::string path = DatasetsPath(identityId) + "/" + PercentEncode(dataset);
  session_->Run<std::vector<Record>>(
      "CognitoSync.UpdateRecords",
      [path, body = std::move(body)](AwsSession::Exchange& exchange) {
        const auto answer = RestJson(exchange, "cognito-sync", "POST", path, body);
        if (!answer.Ok()) return Fail<std::vector<Record>>(answer.error);
        std::vector<Record> records;
        for (const auto& record : Member(*answer.value, "Records")) records.push_back(RecordOf(record));
        return CloudResult<std::vector<Record>>::Success(std::move(records));
      },
      std::move(reply));
}

void AwsSync::ListDatasets(const std::string& identityId, CloudReply<std::vector<Dataset>> reply) {
  const std::string path = DatasetsPath(identityId);
  session_->Run<std::vector<Dataset>>(
      "CognitoSync.ListDatasets",
      [path](AwsSession::Exchange& exchange) {
        std::vector<Dataset> datasets;
        std::string more;
        for (int page = 0; page < maxPages; ++page) {
          const auto answer = RestJson(exchange, "cognito-sync", "GET", path + more, std::nullopt);
          if (!answer.Ok()) return Fail<std::vector<Dataset>>(answer.error);
          for (const auto& dataset : Member(*answer.value, "Datasets"))
            datasets.push_back(
                {dataset.value("DatasetName", std::string()), dataset.value("NumRecords", std::int64_t{0})});
          // This path has no query yet, so the token opens one with "?", whereas ListRecords
          // continues its query with "&".
          more = NextTokenQuery(*answer.value, "?");
          if (more.empty()) return CloudResult<std::vector<Dataset>>::Success(std::move(datasets));
        }
        return CloudResult<std::vector<Dataset>>::Failure("LimitExceededException", "too many pages of datasets");
      },
      std::move(reply));
}

void AwsSync::DeleteDataset(const std::string& identityId, const std::string& dataset, CloudReply<Nothing> reply) {
  const std::string path = DatasetsPath(identityId) + "/" + PercentEncode(dataset);
  session_->Run<Nothing>(
      "CognitoSync.DeleteDataset",
      [path](AwsSession::Exchange& exchange) {
        // The content of the answer is not used, but RestJson still turns a body that is not JSON
        // into a failure.
        const auto answer = RestJson(exchange, "cognito-sync", "DELETE", path, std::nullopt);
        if (!answer.Ok()) return Fail<Nothing>(answer.error);
        return CloudResult<Nothing>::Success({});
      },
      std::move(reply));
}

// Success means that Lambda answered, not that the function worked: callers have to look at the
// function error in the response as well. The payload goes out and comes back as raw text, without
// being parsed here.
void AwsFunctions::Invoke(Invocation request, CloudReply<Response> reply) {
  HttpRequest invoke;
  invoke.url =
      session_->Endpoint("lambda") + "/2015-03-31/functions/" + PercentEncode(request.functionName) +
      "/invocations?Qualifier=" + PercentEncode(request.qualifier.empty() ? defaultQualifier : request.qualifier);
  invoke.service = "lambda";
  // "RequestResponse" makes the call wait for the function's result, and "Tail" asks for the end
  // of its log, which comes back base64-encoded in a header.
  invoke.headers = {
      {"Content-Type", "application/json"}, {"X-Amz-Invocation-Type", "RequestResponse"}, {"X-Amz-Log-Type", "Tail"}};
  invoke.body = std::move(request.payload);
  // Only the payload was moved out of the request above, so the function name is still there to
  // label the operation.
  session_->Run<Response>(
      "Lambda.Invoke." + request.functionName,
      [invoke = std::move(invoke)](AwsSession::Exchange& exchange) {
        CloudError error;
        // The captured request is const inside the job, so Signed receives a copy of it.
        const auto response = exchange.Signed(invoke, &error);
        if (!response.Succeeded()) return Fail<Response>(error);
        // A function that failed still answers 200: its error travels in a header.
        return CloudResult<Response>::Success({response.Header("x-amz-function-error"),
                                               Base64Decode(response.Header("x-amz-log-result")), response.body});
      },
      std::move(reply));
}

// Every queue operation passes through here. The operation travels in the target header, such as
// "AmazonSQS.SendMessage", and the queue's URL in the body, so the request itself goes to the root
// of the "sqs" endpoint.
void AwsQueue::Call(const std::string& operation, Json body, CloudReply<Json> reply) {
  session_->Run<Json>(
      "SQS." + operation,
      [operation, body = std::move(body)](AwsSession::Exchange& exchange) {
        return JsonProtocolCall(exchange, "sqs", "application/x-amz-json-1.0", "AmazonSQS." + operation, body);
      },
      std::move(reply));
}

void AwsQueue::Send(Message message, CloudReply<std::string> reply) {
  Json attributes = Json::object();
  for (const auto& [name, value] : message.stringAttributes)
    attributes[name] = {{"DataType", "String"}, {"StringValue", value}};
  Json body{{"QueueUrl", message.queueUrl}, {"MessageBody", message.body}};
  // The member is left out when there are no attributes, instead of being sent as an empty object.
  if (!attributes.empty()) body["MessageAttributes"] = std::move(attributes);
  Call("SendMessage", std::move(body), [reply = std::move(reply)](const CloudResult<Json>& result) {
    // The reply may be empty when the caller does not care about the outcome. The message has been
    // sent by then, and calling an empty std::function would throw.
    if (!reply) return;
    if (!result.Ok()) return reply(Fail<std::string>(result.error));
    reply(CloudResult<std::string>::Success(result.value->value("MessageId", std::string())));
  });
}

void AwsQueue::Receive(const std::string& queueUrl, int maxMessages, int waitSeconds,
                       CloudReply<std::vector<Received>> reply) {
  // SQS accepts 1 to 10 messages and a wait of 0 to 20 seconds, so other values are pulled to the
  // nearest limit: 50 messages become 10, and 0 become 1. SQS returns message attributes only when
  // asked, hence "All".
  Json body{{"QueueUrl", queueUrl},
            {"MaxNumberOfMessages", std::clamp(maxMessages, 1, 10)},
            {"WaitTimeSeconds", std::clamp(waitSeconds, 0, 20)},
            {"MessageAttributeNames", Json::array({"All"})}};
  Call("ReceiveMessage", std::move(body), [queueUrl, reply = std::move(reply)](const CloudResult<Json>& result) {
    if (!reply) return;
    if (!result.Ok()) return reply(Fail<std::vector<Received>>(result.error));
    std::vector<Received> messages;
    // An answer without "Messages" means that nothing was waiting. It gives an empty list and a
    // success, not an error.
    for (const auto& json : Member(*result.value, "Messages")) {
      // The queue's URL is filled in from the request, because the answer does not name the queue.
      Received received{json.value("MessageId", std::string()),
                        json.value("ReceiptHandle", std::string()),
                        {queueUrl, json.value("Body", std::string()), {}}};
      // Attributes of other types, such as Number or Binary, are skipped, as the message holds
      // only string attributes.
      for (const auto& [name, attribute] : Member(json, "MessageAttributes").items())
        if (attribute.value("DataType", std::string()) == "String")
          received.message.stringAttributes[name] = attribute.value("StringValue", std::string());
      messages.push_back(std::move(received));
    }
    reply(CloudResult<std::vector<Received>>::Success(std::move(messages)));
  });
}

void AwsQueue::DeleteMessage(const std::string& queueUrl, const std::string& receiptHandle, CloudReply<Nothing> reply) {
  // SQS deletes by the receipt handle of a particular receive, not by message id, so the handle
  // has to come from Receive.
  Call("DeleteMessage", Json{{"QueueUrl", queueUrl}, {"ReceiptHandle", receiptHandle}},
       [reply = std::move(reply)](const CloudResult<Json>& result) {
         if (!reply) return;
         if (!result.Ok()) return reply(Fail<Nothing>(result.error));
         reply(CloudResult<Nothing>::Success({}));
       });
}

// The services share one session, and with it one identity, one set of keys and one pool of
// workers: keys fetched for a table call also serve the next queue call.
AwsCloudClient::AwsCloudClient(AwsOptions options)
    : session_(std::make_shared<AwsSession>(std::move(options))),
      identity_(std::make_unique<AwsIdentity>(session_)),
      sync_(std::make_unique<AwsSync>(session_)),
      functions_(std::make_unique<AwsFunctions>(session_)),
      table_(std::make_unique<AwsTable>(session_)),
      storage_(std::make_unique<AwsStorage>(session_)),
      queue_(std::make_unique<AwsQueue>(session_)) {}

AwsCloudClient::~AwsCloudClient() = default;

}  // namespace Platform::Cloud::Aws
