/*
 * Serves uploads and events from local storage, with SignInAsGuest setting the identity and the
 * flag that the other calls consult. An upload is stored or refused during the call itself, but
 * its outcome travels through MainThreadDispatcher in both cases, so a caller has one path to
 * handle. Events are written whether or not the guest is signed in.
 */
#include "foundation/LocalOnlineServices.h"

#include "foundation/Debug.h"
#include "platform/cloud/LocalCloud.h"
#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/WallClock.h"

namespace TambleEngine {
namespace {

using Platform::Cloud::LocalCloud;
using Platform::Engine::MainThreadDispatcher;

}  // namespace

void LocalOnlineServices::SignInAsGuest() {
  identityId_ = LocalCloud::GuestIdentityId();
  initialized_ = true;
}

void LocalOnlineServices::UploadLogFile(std::vector<std::uint8_t> bytes, const std::string& fileName,
                                        UploadResult done, Progress progress) {
  Debug::Log("UploadLogFile: Uploading (" + fileName + ").");
  std::optional<std::string> url;
  std::string error;
  if (!initialized_) {
    error = "the local cloud is not signed in";
  } else {
    const std::string key = "logs/" + identityId_ + "/" + fileName;
    url = LocalCloud::PutObject(key, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error);
  }
  // Answers come back on a later frame, as a real transfer's would.
  MainThreadDispatcher::Post([url = std::move(url), error = std::move(error), done = std::move(done),
                              progress = std::move(progress)] {
    // A refused or failed upload reports no progress; a stored one reports 1 just before done.
    if (url && progress) progress(1.0f);
    if (done) done(url, error);
  });
}

void LocalOnlineServices::CustomEvent(const std::string& eventName, const nlohmann::ordered_json& properties) {
  // Properties that are not an object leave this empty, and the event is still written.
  nlohmann::ordered_json kept = nlohmann::ordered_json::object();
  if (properties.is_object()) {
    for (const auto& [key, value] : properties.items()) {
      if (key.empty() || value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty())) continue;
      kept[key] = value;
    }
  }
  // Runs after the filter, so a "cognito_id" given as empty text was dropped above and is replaced
  // by the identity here.
  if (initialized_ && !kept.contains("cognito_id")) kept["cognito_id"] = identityId_;
  nlohmann::ordered_json line = {{"time", Platform::Engine::WallClock::Utc("%Y-%m-%dT%H:%M:%SZ")}, {"event", eventName}, {"properties", std::move(kept)}};
  // Text that is not valid UTF-8 gets replacement characters, where the default handler would
  // throw.
  Platform::Engine::AtomicFile::AppendLine(
      Platform::Engine::Application::PersistentDataPath() / eventsFileName,
      line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
}

}  // namespace TambleEngine
