#pragma once
// The HTTP device over libcurl: GET requests answered on a worker thread of its own, one at a time in the
// order asked. The certificate of every https host is checked against the system's trusted authorities (or
// the bundle given), and the host name against it; plain http is refused unless a request allows it, and a
// redirect may only lead to an address the request itself could have named. A body longer than the
// request's limit is cut off as soon as it is known to be longer (the announced length or the bytes
// received) and fails the request.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/devices/http.h"

namespace freerun::engine {

struct CurlHttpOptions {
  // A PEM bundle of the authorities to trust instead of the system's; empty: the system's.
  std::filesystem::path caFile;
};

class CurlHttp final : public Http {
 public:
  explicit CurlHttp(CurlHttpOptions options = {});
  // Cuts off the request in progress and answers it and every waiting one with a failure, on this thread.
  ~CurlHttp() override;
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;

  // `onDone` runs on the worker thread (or, for requests still waiting when the device goes, in its
  // destructor).
  void Get(HttpRequest request, HttpCallback onDone) override;

 private:
  struct Pending {
    HttpRequest request;
    HttpCallback onDone;
  };

  void Work();
  HttpResponse Fetch(const HttpRequest& request);

  CurlHttpOptions options_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Pending> queue_;
  bool stopping_ = false;
  // Read by the transfer in progress, which stops at its next progress call once it is set.
  std::atomic<bool> cancel_ = false;
  std::thread worker_;
};

}  // namespace freerun::engine
