/*
 * Registers one function that writes values to the caller's own row once the same write has passed
 * the checks. The stored row is read first, the request is laid over a copy of it, and both states
 * go to the access rules and then to the registry's write checks. Each refusal is thrown before
 * the update is sent, so a refused request leaves the table as it was.
 */
#include "cloud_functions/UserValueFunctions.h"

#include "cloud_functions/Requests.h"
#include "cloud_functions/UserFunctions.h"
#include "platform/cloud/local/AccessRules.h"
#include "platform/cloud/local/Caller.h"

namespace CloudFunctions::UserValueFunctions {

namespace {

using Platform::Cloud::CloudResult;
using Platform::Cloud::FunctionContext;
using Platform::Cloud::TableService;

TableService::Item UserKey(const std::string& caller) { return {{"userID", {{"S", caller}}}}; }

}  // namespace

void Register(FunctionRegistry& registry) {
  // The lambda keeps a pointer to the registry, so write checks added after this call are
  // consulted too when a request runs.
  FunctionRegistry* checks = &registry;
  registry.AddFunction(functionName, [checks](const std::string& payload, FunctionContext& context) {
    const auto request = ParseObject(payload);
    const auto attributes = request.find("attributes");
    if (attributes == request.end() || !attributes->is_object() || attributes->empty())
      throw FunctionError("Invalid request: \"attributes\" must name the values to write.");

    std::optional<TableService::Item> before;
    bool read = false;
    // The flag is tested right after the call, so this relies on the callback running before Get
    // returns. An empty item counts as a successful read and leaves "before" unset, which keeps a
    // new player apart from a failed read.
    context.table.Get({UserFunctions::usersTable, UserKey(context.callerId), "", {}},
                      [&](const CloudResult<TableService::Item>& got) {
                        read = got.Ok();
                        if (read && !got.value->empty()) before = *got.value;
                      });
    if (!read) throw FunctionError("The player's record cannot be read.");

    TableService::Item after = before.value_or(UserKey(context.callerId));
    TableService::UpdateItem update;
    update.tableName = UserFunctions::usersTable;
    update.key = UserKey(context.callerId);
    for (const auto& [name, value] : attributes->items()) {
      after[name] = nlohmann::json(value);
      // Each value replaces one attribute; stored attributes the request does not name are not
      // part of the update.
      update.attributeUpdates[name] = {nlohmann::json(value), TableService::AttributeUpdate::Action::PUT};
    }
    using Platform::Cloud::Local::Caller;
    if (const auto refused =
            Platform::Cloud::Local::AccessRules::TableWrite(Caller::Client(context.callerId), before, after))
      throw FunctionError(*refused);
    if (const auto refused =
            checks->CheckClientWrite(UserFunctions::usersTable, before ? &*before : nullptr, after, context))
      throw FunctionError(*refused);

    bool written = false;
    context.table.Update(update, [&](const CloudResult<TableService::Item>& result) { written = result.Ok(); });
    if (!written) throw FunctionError("The player's record cannot be written.");
    return std::string("{}");
  });
}

}  // namespace CloudFunctions::UserValueFunctions
