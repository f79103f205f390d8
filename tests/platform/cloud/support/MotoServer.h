// `moto_server` (the local AWS emulator) on 127.0.0.1 at a free port,
// started by the test and stopped with it. $TAMBLE_MOTO_SERVER names the
// program; otherwise it is looked up on PATH. When it is not installed the
// wire tests skip with one message, and the run stays green.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/cloud/aws/AwsHttp.h"
#include "platform/cloud/support/LoopbackStub.h"

extern char** environ;

namespace TestSupport {

class MotoServer {
public:
  static constexpr const char* absentMessage =
      "moto_server is not installed: the wire client's tests against it are skipped";

  static std::optional<std::filesystem::path> Find() {
    if (const char* named = std::getenv("TAMBLE_MOTO_SERVER"); named && *named) {
      if (::access(named, X_OK) == 0) return std::filesystem::path(named);
      return std::nullopt;
    }
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
      const auto candidate = std::filesystem::path(folder) / "moto_server";
      if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
  }

  // Starts the server and waits (bounded) until it answers; false when it did not come up.
  // With `tls` the server speaks HTTPS with a certificate of its own making, which nothing trusts.
  bool Start(const std::filesystem::path& program, bool tls = false) {
    tls_ = tls;
    port_ = LoopbackStub::ClosedPort();
    const std::string portText = std::to_string(port_);
    const std::string programText = program.string();
    std::vector<std::string> words = {programText, "-H", "127.0.0.1", "-p", portText};
    if (tls) words.push_back("-s");
    std::vector<char*> arguments;
    for (auto& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawn(&pid_, programText.c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
      pid_ = -1;
      return false;
    }
    Platform::Cloud::Aws::HttpConnection connection;
    for (int attempt = 0; attempt < 1200; ++attempt) {
      Platform::Cloud::Aws::HttpRequest probe;
      probe.method = "GET";
      probe.url = Address() + "/moto-api/";
      const auto transport = connection.Perform(probe, nullptr).transport;
      using Transport = Platform::Cloud::Aws::HttpResponse::Transport;
      if (transport == Transport::Done || transport == Transport::Certificate) return true;
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  ~MotoServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }

  std::string Address() const {
    return (tls_ ? "https" : "http") + std::string("://127.0.0.1:") + std::to_string(port_);
  }

private:
  pid_t pid_ = -1;
  bool tls_ = false;
  int port_ = 0;
};

}  // namespace TestSupport
