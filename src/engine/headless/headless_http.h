#pragma once
// An HTTP device with canned answers keyed by address. Requests wait until DeliverPending, so a test
// sees the caller in its "waiting for the answer" state first.

#include <map>
#include <string>
#include <vector>

#include "engine/devices/http.h"

namespace freerun::engine {

class HeadlessHttp final : public Http {
 public:
  void Get(HttpRequest request, HttpCallback onDone) override;

  // Script: the answer for an address, or a network failure. An address with neither gets a
  // connection failure.
  void SetResponse(std::string url, int status, std::string body);
  void SetNetworkError(std::string url, std::string error);

  // Answers every request made so far, oldest first; requests made by these callbacks wait for the
  // next call. Returns the number answered.
  std::size_t DeliverPending();

  std::size_t PendingCount() const { return pending_.size(); }
  // Every request asked for, refused ones included.
  const std::vector<HttpRequest>& Requests() const { return requests_; }

 private:
  struct Canned {
    int status = 0;
    std::string body;
    std::string networkError;
  };
  struct Pending {
    HttpRequest request;
    HttpCallback onDone;
  };

  HttpResponse Answer(const HttpRequest& request) const;

  std::map<std::string, Canned, std::less<>> canned_;
  std::vector<Pending> pending_;
  std::vector<HttpRequest> requests_;
};

}  // namespace freerun::engine
