/*
 * Screens requests, shapes raw answers into responses, and passes an answer between threads
 * through a mutex-guarded slot that the callback fills and the waiting side polls with Ready, then
 * empties with Take.
 */
#include "engine/devices/http.h"

#include <utility>

#include "engine/devices/web_address.h"

namespace freerun::engine {

std::string HttpRequestRefusal(const HttpRequest& request) {
  if (!IsWebAddress(request.url)) return "Refused request to a non-web address: " + request.url;
  if (request.httpsOnly && !IsSecureWebAddress(request.url)) {
    return "Refused request without https: " + request.url;
  }
  return {};
}

HttpResponse HttpResponseFromAnswer(const HttpRequest& request, int status, std::string body) {
  HttpResponse response;
  response.status = status;
  if (status < 200 || status > 299) {
    response.error = "HTTP " + std::to_string(status) + " from " + request.url;
  } else if (body.size() > request.maxBytes) {
    response.error = "Response from " + request.url + " exceeds " + std::to_string(request.maxBytes) + " bytes";
  } else {
    response.body = std::move(body);
  }
  return response;
}

std::shared_ptr<HttpAnswer> HttpAnswer::Get(Http& http, HttpRequest request) {
  auto slot = std::make_shared<HttpAnswer>();
  // The callback's own shared pointer keeps the slot alive if the caller drops the returned one
  // first.
  http.Get(std::move(request), [slot](HttpResponse response) {
    const std::lock_guard lock(slot->mutex_);
    slot->response_ = std::move(response);
  });
  return slot;
}

bool HttpAnswer::Ready() const {
  const std::lock_guard lock(mutex_);
  return response_.has_value();
}

HttpResponse HttpAnswer::Take() {
  const std::lock_guard lock(mutex_);
  // An empty slot yields a default response whose Succeeded is true, hence the need to check Ready
  // first.
  HttpResponse response = response_ ? std::move(*response_) : HttpResponse{};
  response_.reset();
  return response;
}

}  // namespace freerun::engine
