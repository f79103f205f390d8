// A test helper on the cloud's side: puts one message into a player's mailbox
// in the embedded cloud, as the makers' tools would, through the cloud's own
// PostMessage. It opens the cloud folder directly and never speaks as a client.
// Usage: tamble_post_message CLOUD_DIR DATA_DIR MESSAGE_JSON
//   DATA_DIR is the player's data folder (its "id.cache" names the player);
//   MESSAGE_JSON is a message object ("Title", "FromUsername", "Text", "SentOn",
//   "Rewards"); the cloud gives it its "ID" and "Redeemed" false.
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "cloud_functions/FunctionRegistry.h"
#include "cloud_functions/ItemFunctions.h"
#include "platform/cloud/local/Caller.h"
#include "platform/cloud/local/LocalCloudServer.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s CLOUD_DIR DATA_DIR MESSAGE_JSON\n", argv[0]);
    return 2;
  }
  const auto cache = nlohmann::json::parse(ReadText(std::string(argv[2]) + "/id.cache"), nullptr, false);
  const auto message = nlohmann::ordered_json::parse(std::string(argv[3]), nullptr, false);
  if (!cache.is_object() || !cache.contains("identityId") || !message.is_object()) {
    std::fprintf(stderr, "tamble_post_message: no player in %s or no message object\n", argv[2]);
    return 2;
  }
  const std::string player = cache["identityId"];
  Platform::Cloud::Local::LocalCloudServer::Options options;
  options.folder = argv[1];
  Platform::Cloud::Local::LocalCloudServer server(options);
  auto host = std::make_shared<CloudFunctions::FunctionRegistry>();
  host->AddFunction("PostMessage", [&](const std::string&, Platform::Cloud::FunctionContext& context) {
    return nlohmann::ordered_json{{"id", CloudFunctions::ItemFunctions::PostMessage(context, player, message)}}.dump();
  });
  server.SetFunctionHost(host);
  const auto answer = server.Invoke(Platform::Cloud::Local::Caller::Cloud(player), {"PostMessage", "PROD", "{}"});
  if (!answer.Ok() || !answer.value->functionError.empty()) {
    std::fprintf(stderr, "tamble_post_message: %s\n",
                 answer.Ok() ? answer.value->functionError.c_str() : answer.error.message.c_str());
    return 1;
  }
  std::printf("%s\n", answer.value->payload.c_str());
  return 0;
}
