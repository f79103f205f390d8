// A storage service in memory for the transfer queue's tests: objects by
// key, every request counted, answers posted to the main-thread dispatcher
// (never inside the call) or held until the test releases them, and faults
// on order: failing puts or heads, and downloads that write other bytes.
#pragma once

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "platform/cloud/StorageService.h"
#include "platform/cloud/local/Digests.h"
#include "platform/engine/MainThreadDispatcher.h"

namespace TestSupport {

// Requests are counted as they are made, but their effects happen when the answer runs. The
// answers hold this object's address, so it must outlive all that are posted or held.
class FakeStorage final : public Platform::Cloud::StorageService {
public:
  using Nothing = Platform::Cloud::Nothing;
  template <class Value>
  using Result = Platform::Cloud::CloudResult<Value>;

  void Put(PutObject request, Platform::Cloud::CloudReply<Nothing> reply, Progress progress = {}) override {
    ++puts;
    // Decided when the request is made, so failPuts = 1 fails the first put started, whatever the
    // order of the answers. The head and download faults are used up only when an answer runs.
    const bool fail = failPuts > 0;
    if (fail) --failPuts;
    started.push_back("put " + request.key);
    Answer([this, request = std::move(request), reply = std::move(reply), progress = std::move(progress), fail] {
      // A failed put stores nothing and reports no progress.
      if (fail) return reply(Result<Nothing>::Failure("ServiceUnavailable", "Network Unavailable"));
      objects[request.key] = request.bytes;
      // Keeps the whole request beside the bytes, so a test can look at its other fields.
      stored[request.key] = request;
      if (progress) progress(1.0f);
      reply(Result<Nothing>::Success({}));
    });
  }
  void GetToFile(const std::string&, const std::string& key, const std::filesystem::path& file,
                 Platform::Cloud::CloudReply<ObjectInfo> reply, Progress = {}) override {
    ++gets;
    started.push_back("get " + key);
    Answer([this, key, file, reply = std::move(reply)] {
      const auto found = objects.find(key);
      if (found == objects.end()) return reply(Result<ObjectInfo>::Failure("NoSuchKey", "no object " + key));
      std::string bytes = found->second;
      if (corruptGets > 0) {
        --corruptGets;
        // Only the copy is spoiled. The reply still gives the size and tag of the stored object,
        // so the file does not match them.
        bytes += "garbage";
      }
      // The temporary stream is closed at the end of this statement, so the file is complete
      // before the reply runs.
      std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
      reply(Result<ObjectInfo>::Success(Info(key)));
    });
  }
  void Head(const std::string&, const std::string& key, Platform::Cloud::CloudReply<ObjectInfo> reply) override {
    ++heads;
    Answer([this, key, reply = std::move(reply)] {
      // An ordered failure looks just like a missing object; the counter goes down only if it was
      // set.
      if (failHeads > 0 || !objects.contains(key)) {
        if (failHeads > 0) --failHeads;
        return reply(Result<ObjectInfo>::Failure("NoSuchKey", "no object " + key));
      }
      reply(Result<ObjectInfo>::Success(Info(key)));
    });
  }
  void Delete(const std::string&, const std::string& key, Platform::Cloud::CloudReply<Nothing> reply) override {
    Answer([this, key, reply = std::move(reply)] {
      // Deleting an unknown key succeeds as well, and the entry in stored remains.
      objects.erase(key);
      reply(Result<Nothing>::Success({}));
    });
  }
  std::string PublicAddress(const std::string& bucket, const std::string& key) const override {
    return "https://" + bucket + ".storage.test/" + key;
  }

  // Answers every held request, in the order they came.
  void ReleaseAll() {
    // The queue is taken out first, because an answer may start a new request. If that one is held
    // too, it waits for the next release.
    auto held = std::move(heldAnswers);
    heldAnswers.clear();
    for (auto& answer : held) answer();
  }
  void ReleaseFirst() {
    // Needs at least one held answer. It leaves the queue before it runs, so the queue may change
    // meanwhile.
    auto answer = std::move(heldAnswers.front());
    heldAnswers.pop_front();
    answer();
  }

  std::map<std::string, std::string> objects;
  std::map<std::string, PutObject> stored;
  std::vector<std::string> started;
  std::deque<std::function<void()>> heldAnswers;
  // Read at each request; switching it off does not release what is already held.
  bool hold = false;
  int puts = 0;
  int gets = 0;
  int heads = 0;
  int failPuts = 0;
  int failHeads = 0;
  int corruptGets = 0;

private:
  ObjectInfo Info(const std::string& key) const {
    ObjectInfo info;
    // Throws for an unknown key, so callers check that the object exists first.
    const std::string& bytes = objects.at(key);
    info.size = static_cast<std::int64_t>(bytes.size());
    // The tag is the MD5 of the bytes in hex, inside double quotes that are part of the value.
    info.entityTag = "\"" + Platform::Cloud::Local::Md5Hex(bytes) + "\"";
    return info;
  }
  void Answer(std::function<void()> answer) {
    if (hold) {
      heldAnswers.push_back(std::move(answer));
    } else {
      Platform::Engine::MainThreadDispatcher::Post(std::move(answer));
    }
  }
};

}  // namespace TestSupport
