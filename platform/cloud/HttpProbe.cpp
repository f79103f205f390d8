/*
 * Runs one GET on a detached thread and shares its outcome through two atomic flags. Start makes
 * the state, the thread fills it in and the probe reads it, so neither side waits for the other.
 */
#include "platform/cloud/HttpProbe.h"

#include <curl/curl.h>

#include <atomic>
#include <thread>

namespace Platform::Cloud {

struct HttpProbe::State {
  std::atomic<bool> done{false};
  std::atomic<bool> succeeded{false};
};

namespace {

// Claiming the full size keeps curl going; a smaller count would abort the transfer.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

void Run(const std::string& url, const std::shared_ptr<HttpProbe::State>& state) {
  CURL* curl = curl_easy_init();
  bool ok = false;
  if (curl) {
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Keeps curl's time-outs from using signals, which are unsafe with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, HttpProbe::timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    ok = curl_easy_perform(curl) == CURLE_OK;
    curl_easy_cleanup(curl);
  }
  // The result is stored before done, so whoever sees done also sees the final result.
  state->succeeded = ok;
  state->done = true;
}

}  // namespace

std::shared_ptr<HttpProbe> HttpProbe::Start(const std::string& url) {
  auto state = std::make_shared<State>();
  // The thread holds the state, so it may outlive every caller.
  std::thread([url, state] { Run(url, state); }).detach();
  return std::make_shared<HttpProbe>(state);
}

bool HttpProbe::IsDone() const { return state_->done; }

bool HttpProbe::Succeeded() const { return state_->succeeded; }

}  // namespace Platform::Cloud
