#pragma once
// The HTTP device: asynchronous GET requests with a size limit.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace freerun::engine {

struct HttpRequest {
  std::string url;
  std::size_t maxBytes = 4 * 1024 * 1024;  ///< a longer body fails the request
  bool httpsOnly = true;                    ///< refuse plain http:// addresses
  double timeoutSeconds = 30.0;             ///< whole request; 0 or less for none
};

struct HttpResponse {
  int status = 0;     ///< HTTP status; 0 when no answer came
  std::string body;   ///< bytes of the answer; empty on failure
  std::string error;  ///< empty on success; otherwise what went wrong, fit for the log

  bool Succeeded() const { return error.empty(); }
};

// Called exactly once per request. It may run on another thread: the caller marshals it to the main
// thread (the main-thread dispatcher) before touching game state.
using HttpCallback = std::function<void(HttpResponse)>;

// Why a request must not be sent (not a web address, or not https when that is required), or empty
// when it may go. Both back ends check through this before any network access.
std::string HttpRequestRefusal(const HttpRequest& request);

// Turns a received answer into the response the caller sees: a status outside 200..299 or a body over
// the limit becomes a failure with an empty body.
HttpResponse HttpResponseFromAnswer(const HttpRequest& request, int status, std::string body);

class Http {
 public:
  virtual ~Http() = default;

  virtual void Get(HttpRequest request, HttpCallback onDone) = 0;
};

// Where an answer that may arrive on another thread waits for the main thread, which asks Ready once per
// frame (a step sequence's WaitUntil) and then Takes it. Shared with the callback, so an answer that comes
// after its asker has gone is dropped with the slot.
class HttpAnswer {
 public:
  // Sends the request; the answer lands in the returned slot.
  static std::shared_ptr<HttpAnswer> Get(Http& http, HttpRequest request);

  bool Ready() const;
  // The answer; call once Ready.
  HttpResponse Take();

 private:
  mutable std::mutex mutex_;
  std::optional<HttpResponse> response_;
};

}  // namespace freerun::engine
