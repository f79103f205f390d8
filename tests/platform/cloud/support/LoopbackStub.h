// A small HTTP server on 127.0.0.1 (a free port) for the wire client's
// tests: it records every request and answers each with what the test's
// handler scripts, one request per connection. Every wait is bounded.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace TestSupport {

// One background thread accepts a connection, reads a whole request, records it, asks the handler
// for a reply, writes that and closes the socket before it takes the next. The test's thread
// shares only the recorded requests, under a mutex, and the stop flag. The handler therefore runs
// on the stub's thread, and whatever it shares with the test needs its own synchronisation.
class LoopbackStub {
public:
  struct Request {
    std::string method;
    std::string target;                          // path and query, as sent
    std::map<std::string, std::string> headers;  // lower-case names
    std::string body;
    // Ask with a lower-case name, as the keys are stored that way. An absent header and an empty
    // one both give "".
    std::string Header(const std::string& name) const {
      const auto found = headers.find(name);
      return found == headers.end() ? std::string() : found->second;
    }
  };
  struct Reply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
  };
  using Handler = std::function<Reply(const Request&)>;

  // The zeroed address leaves the port at 0, so the system picks a free one and getsockname reads
  // it back. The thread starts last, once the listener and port it relies on are set.
  explicit LoopbackStub(Handler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackStub() {
    // The order matters: the flag ends the loops, the join waits for a request in progress, and
    // only then is the listener closed, as the thread polls it until it ends.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
  }
  LoopbackStub(const LoopbackStub&) = delete;
  LoopbackStub& operator=(const LoopbackStub&) = delete;

  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<Request> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

  // A loopback port on which nothing listens.
  static int ClosedPort() {
    // The port is free once the probe closes, but nothing reserves it afterwards, so use the
    // number soon.
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
  }

private:
  static constexpr int pollMs = 50;
  static constexpr int maxIdlePolls = 200;  // a client silent for 10 s is dropped

  void Serve() {
    while (!stopping_) {
      pollfd wait{listener_, POLLIN, 0};
      // The short time-out brings the loop back to the stop flag about every 50 ms when no client
      // connects.
      if (::poll(&wait, 1, pollMs) <= 0) continue;
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      Answer(client);
      ::close(client);
    }
  }

  // True means that at least one byte was added. A closed connection, a read error, a silent
  // client or a stopping stub gives false. The idle count starts afresh on each call, so a slow
  // client that keeps sending is not dropped.
  bool ReadMore(int client, std::string& data) {
    for (int idle = 0; idle < maxIdlePolls && !stopping_; ++idle) {
      pollfd wait{client, POLLIN, 0};
      if (::poll(&wait, 1, pollMs) <= 0) continue;
      char buffer[4096];
      const auto got = ::read(client, buffer, sizeof buffer);
      if (got <= 0) return false;
      data.append(buffer, static_cast<std::size_t>(got));
      return true;
    }
    return false;
  }

  void Answer(int client) {
    std::string data;
    std::size_t end;
    // The head may come in pieces, and the last piece may already hold part of the body, so
    // everything stays in `data`.
    while ((end = data.find("\r\n\r\n")) == std::string::npos)
      if (!ReadMore(client, data)) return;
    Request request;
    std::size_t lineEnd = data.find("\r\n");
    const std::string first = data.substr(0, lineEnd);
    const auto space = first.find(' ');
    request.method = first.substr(0, space);
    // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so 6 characters from position 4 give
    // "/a?b=1".
    request.target = first.substr(space + 1, first.rfind(' ') - space - 1);
    for (std::size_t at = lineEnd + 2; at < end;) {
      // The last header's line break is the first half of the blank-line mark at `end`, so this
      // search succeeds for each header, and `at` then passes `end` and stops the loop.
      const auto next = data.find("\r\n", at);
      const std::string line = data.substr(at, next - at);
      const auto colon = line.find(':');
      if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        const auto value = line.find_first_not_of(' ', colon + 1);
        // A repeated header keeps its last value.
        request.headers[name] = value == std::string::npos ? "" : line.substr(value);
      }
      at = next + 2;
    }
    const std::size_t length =
        request.headers.count("content-length") ? std::stoul(request.headers["content-length"]) : 0;
    // The 4 is the length of the blank-line mark; without a Content-Length the body is empty and
    // nothing more is read.
    while (data.size() < end + 4 + length)
      if (!ReadMore(client, data)) return;
    request.body = data.substr(end + 4, length);
    {
      // Recording comes before the answer, so a client that has its reply will find its request in
      // Requests(). The lock is released before the handler runs, so the handler may call
      // Requests() itself.
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    const Reply reply = handler_(request);
    std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " Stub\r\nConnection: close\r\nContent-Length: " +
                       std::to_string(request.method == "HEAD" ? 0 : reply.body.size()) + "\r\n";
    for (const auto& [name, value] : reply.headers) text += name + ": " + value + "\r\n";
    text += "\r\n";
    if (request.method != "HEAD") text += reply.body;
    for (std::size_t sent = 0; sent < text.size();) {
      // A write may take only part of the text, so the loop goes on from what was sent.
      const auto wrote = ::write(client, text.data() + sent, text.size() - sent);
      if (wrote <= 0) return;
      sent += static_cast<std::size_t>(wrote);
    }
  }

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  std::thread thread_;
};

}  // namespace TestSupport
