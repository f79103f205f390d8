// Online services whose uploads answer as the test says: stored, failed
// (as when offline) or never. Answers come on the next frame.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "foundation/OnlineServices.h"
#include "platform/engine/Clock.h"
#include "platform/engine/MainThreadDispatcher.h"

class FakeOnlineServices : public TambleEngine::OnlineServices {
public:
  enum class Answer { Store, Fail, Never };

  struct Upload {
    std::string fileName;
    std::vector<std::uint8_t> bytes;
    double realTime;
  };

  std::deque<Answer> script;  // answers for the next uploads, then `otherwise`
  Answer otherwise = Answer::Store;
  bool initialized = true;
  std::vector<Upload> uploads;
  std::vector<std::pair<std::string, nlohmann::ordered_json>> events;

  bool IsInitialized() const override { return initialized; }
  std::string IdentityId() const override { return initialized ? "test-identity" : ""; }

  void UploadLogFile(std::vector<std::uint8_t> bytes, const std::string& fileName, UploadResult done,
                     Progress progress) override {
    uploads.push_back({fileName, std::move(bytes), Platform::Engine::Clock::RealtimeSinceStartup()});
    Answer answer = otherwise;
    if (!script.empty()) {
      answer = script.front();
      script.pop_front();
    }
    if (answer == Answer::Never) return;
    // Stored: half the progress on the next frame, the answer on the one after.
    Platform::Engine::MainThreadDispatcher::Post([answer, fileName, done, progress] {
      if (answer != Answer::Store) {
        done(std::nullopt, "offline");
        return;
      }
      if (progress) progress(0.5f);
      Platform::Engine::MainThreadDispatcher::Post(
          [fileName, done] { done("https://storage.test/logs/test-identity/" + fileName, ""); });
    });
  }

  void CustomEvent(const std::string& eventName, const nlohmann::ordered_json& properties) override {
    events.emplace_back(eventName, properties);
  }
};
