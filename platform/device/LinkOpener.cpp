/*
 * Hands a web address to an external program and reports whether that program exited with 0. Open
 * does not wait: each started program gets a thread that blocks until it ends and then posts the
 * answer to the main thread dispatcher. These threads gather in waiters_ until the destructor
 * joins them.
 */
#include "platform/device/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "platform/engine/MainThreadDispatcher.h"

extern char** environ;

namespace Platform::Device {
namespace {

std::unique_ptr<LinkOpener>& Installed() {
  static std::unique_ptr<LinkOpener> opener;
  return opener;
}

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

void Answer(LinkOpener::Done done, bool opened) {
  Engine::MainThreadDispatcher::Post([done = std::move(done), opened] {
    if (done) done(opened);
  });
}

}  // namespace

bool LinkOpener::IsWebAddress(std::string_view url) {
  const bool controls = std::any_of(url.begin(), url.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
  });
  if (controls) return false;
  for (const std::string_view scheme : {"http://", "https://"}) {
    if (StartsWithNoCase(url, scheme)) {
      const std::string_view rest = url.substr(scheme.size());
      return !rest.empty() && rest.front() != '/';
    }
  }
  return false;
}

LinkOpener& LinkOpener::Current() {
  auto& opener = Installed();
  if (!opener) opener = std::make_unique<SystemLinkOpener>();
  return *opener;
}

void LinkOpener::Install(std::unique_ptr<LinkOpener> opener) { Installed() = std::move(opener); }

SystemLinkOpener::SystemLinkOpener(std::string program) : program_(std::move(program)) {}

SystemLinkOpener::~SystemLinkOpener() {
  // Blocks until each started program has ended; destroying a thread that is still joinable would
  // terminate the process.
  for (std::thread& waiter : waiters_) waiter.join();
}

void SystemLinkOpener::Open(const std::string& url, Done done) {
  if (!IsWebAddress(url)) {
    Answer(std::move(done), false);
    return;
  }
  // Copies, because argv needs writable strings. No shell is involved, so characters such as & in
  // the address reach the program as they are.
  std::string program = program_;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    Answer(std::move(done), false);
    return;
  }
  waiters_.emplace_back([child, done = std::move(done)]() mutable {
    int status = 0;
    pid_t waited = -1;
    do {
      // A signal can interrupt the wait, so it is retried; a successful wait also reaps the child.
      waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    // A program killed by a signal counts as not opened, like a nonzero exit.
    Answer(std::move(done), waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0);
  });
}

}  // namespace Platform::Device
