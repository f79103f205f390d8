/*
 * Lets a client change plain values in one table through a cloud function and refuses its other
 * writes. Update checks the request and either invokes the function or joins Put, Delete and
 * TransactWrite in Refuse, which posts a failure to the main thread.
 */
#include "platform/cloud/FunctionTable.h"

#include <nlohmann/json.hpp>

#include "platform/engine/MainThreadDispatcher.h"

namespace Platform::Cloud {

namespace {

constexpr const char* refusalCode = "AccessDeniedException";
constexpr const char* refusal = "the cloud writes this table; a client writes only its own values, through a function";

// Answered as every reply is: on the main thread, after the call returns.
template <class Value>
void Refuse(CloudReply<Value> reply) {
  Platform::Engine::MainThreadDispatcher::Post([reply = std::move(reply)] {
    if (reply) reply(CloudResult<Value>::Failure(refusalCode, refusal));
  });
}

}  // namespace

void FunctionTable::Update(UpdateItem request, CloudReply<Item> reply) {
  // Plain means the users table, at least one attribute, no expressions and PUT for each
  // attribute; a single other action among ten PUTs refuses the whole request, and nothing is
  // sent.
  bool plain = request.tableName == usersTable_ && !request.attributeUpdates.empty() &&
               request.expressions.updateExpression.empty() && request.expressions.conditionExpression.empty();
  nlohmann::json attributes = nlohmann::json::object();
  for (const auto& [name, update] : request.attributeUpdates) {
    plain = plain && update.action == AttributeUpdate::Action::PUT;
    attributes[name] = update.value;
  }
  if (!plain) return Refuse(std::move(reply));
  FunctionService::Invocation call;
  call.functionName = "UpdateUserValues_JS";
  call.qualifier = "PROD";
  call.payload = nlohmann::json{{"attributes", attributes}}.dump();
  functions_.Invoke(std::move(call), [reply = std::move(reply)](const CloudResult<FunctionService::Response>& result) {
    if (!reply) return;
    if (!result.Ok()) return reply(CloudResult<Item>::Failure(result.error.code, result.error.message));
    // A failed call keeps its own error code, while an error from the function is reported under
    // the same code as a local refusal.
    if (!result.value->functionError.empty())
      return reply(CloudResult<Item>::Failure(refusalCode, result.value->functionError));
    // The function's payload is not read, so the caller gets an empty item, not the new values.
    reply(CloudResult<Item>::Success(Item{}));
  });
}

void FunctionTable::Put(PutItem, CloudReply<Nothing> reply) { Refuse(std::move(reply)); }

void FunctionTable::Delete(DeleteItem, CloudReply<Nothing> reply) { Refuse(std::move(reply)); }

void FunctionTable::TransactWrite(std::vector<TransactItem>, CloudReply<Nothing> reply) { Refuse(std::move(reply)); }

}  // namespace Platform::Cloud
