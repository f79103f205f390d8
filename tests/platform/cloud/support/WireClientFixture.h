// The AWS wire client over a fresh data folder, with the requests awaited
// by pumping the main-thread dispatcher (bounded), and every log line of
// the test kept so that a test can show no secret reached one.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/cloud/aws/AwsCloudClient.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadDispatcher.h"

namespace TestSupport {

// Settings with every service at `address` (loopback).
inline Platform::Cloud::CloudSettings LoopbackSettings(const std::string& address) {
  Platform::Cloud::CloudSettings settings;
  settings.provider = Platform::Cloud::CloudSettings::Provider::Aws;
  for (const char* service : {"s3", "dynamodb", "sqs", "lambda", "cognito-identity", "cognito-sync"})
    settings.endpoints[service] = address;
  return settings;
}

// Runs until the reply has come through the dispatcher.
template <class Answer, class Start>
Platform::Cloud::CloudResult<Answer> AwaitWire(Start&& start) {
  std::optional<Platform::Cloud::CloudResult<Answer>> answer;
  start([&](const Platform::Cloud::CloudResult<Answer>& result) { answer = result; });
  // Bounded: every request ends by its own time-outs well before this.
  for (int pump = 0; !answer && pump < 120'000; ++pump) {
    if (Platform::Engine::MainThreadDispatcher::RunPending() == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!answer) return Platform::Cloud::CloudResult<Answer>::Failure("TestTimeout", "no answer came");
  return *answer;
}

class WireClientFixture : public ::testing::Test {
protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("tamble-wire-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    logId_ = Platform::Engine::Log::AddCallback([this](std::string_view message, std::string_view, auto) {
      std::lock_guard lock(logMutex_);
      logLines_.emplace_back(message);
    });
  }
  void TearDown() override {
    client.reset();
    Platform::Engine::MainThreadDispatcher::RunPending();
    Platform::Engine::Log::RemoveCallback(logId_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  std::filesystem::path DataFolder() const { return root_; }

  void MakeClient(Platform::Cloud::CloudSettings settings) {
    Platform::Cloud::Aws::AwsOptions options;
    options.settings = std::move(settings);
    options.dataFolder = DataFolder();
    options.clock = [this] { return now; };
    client = std::make_unique<Platform::Cloud::Aws::AwsCloudClient>(std::move(options));
  }

  template <class Answer, class Start>
  static Platform::Cloud::CloudResult<Answer> Await(Start&& start) {
    return AwaitWire<Answer>(std::forward<Start>(start));
  }

  std::vector<std::string> LogLines() {
    std::lock_guard lock(logMutex_);
    return logLines_;
  }
  // No log line holds any of the texts.
  void ExpectNotLogged(const std::vector<std::string>& secrets) {
    for (const auto& line : LogLines())
      for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }

  std::chrono::system_clock::time_point now =
      std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
  std::unique_ptr<Platform::Cloud::Aws::AwsCloudClient> client;

private:
  std::filesystem::path root_;
  int logId_ = 0;
  std::mutex logMutex_;
  std::vector<std::string> logLines_;
};

}  // namespace TestSupport
