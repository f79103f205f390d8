// Opening a web address with the platform: on the desktop the user's
// default handler (xdg-open), started directly with the address as its one
// argument, never through a shell. Only http and https addresses are opened.
// Main thread only; the answer comes back on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Platform::Device {

class LinkOpener {
public:
  // True when the address was handed over and the handler reported that it
  // opened it; false otherwise. Called exactly once, never inside Open.
  using Done = std::function<void(bool opened)>;

  virtual ~LinkOpener() = default;

  // Refuses (answers false, starts nothing) anything but an http or https address.
  virtual void Open(const std::string& url, Done done) = 0;

  // "http://" or "https://" (any letter case) followed by a host, and no
  // control characters anywhere.
  static bool IsWebAddress(std::string_view url);

  // The opener of this run: a SystemLinkOpener unless another was installed.
  static LinkOpener& Current();
  // None restores the system opener.
  static void Install(std::unique_ptr<LinkOpener> opener);
};

// Starts `program` with the address as its only argument and answers with
// whether it exited with status 0. The wait happens on a thread of its own.
class SystemLinkOpener final : public LinkOpener {
public:
  explicit SystemLinkOpener(std::string program = "xdg-open");
  ~SystemLinkOpener() override;
  SystemLinkOpener(const SystemLinkOpener&) = delete;
  SystemLinkOpener& operator=(const SystemLinkOpener&) = delete;

  void Open(const std::string& url, Done done) override;

private:
  std::string program_;
  std::vector<std::thread> waiters_;
};

}  // namespace Platform::Device
