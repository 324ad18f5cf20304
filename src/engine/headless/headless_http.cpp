/*
 * Get only queues a request; DeliverPending later works out the response and calls back. The first
 * case that fits decides the response: a refused request, an address with no canned entry, a
 * canned network error, then the canned status and body.
 */
#include "engine/headless/headless_http.h"

#include <utility>

namespace freerun::engine {

void HeadlessHttp::Get(HttpRequest request, HttpCallback onDone) {
  requests_.push_back(request);
  pending_.push_back({std::move(request), std::move(onDone)});
}

void HeadlessHttp::SetResponse(std::string url, int status, std::string body) {
  canned_[std::move(url)] = {status, std::move(body), {}};
}

void HeadlessHttp::SetNetworkError(std::string url, std::string error) {
  canned_[std::move(url)] = {0, {}, std::move(error)};
}

HttpResponse HeadlessHttp::Answer(const HttpRequest& request) const {
  HttpResponse response;
  response.error = HttpRequestRefusal(request);
  if (!response.error.empty()) return response;
  const auto it = canned_.find(request.url);
  if (it == canned_.end()) {
    response.error = "Could not connect to " + request.url;
    return response;
  }
  if (!it->second.networkError.empty()) {
    response.error = it->second.networkError;
    return response;
  }
  return HttpResponseFromAnswer(request, it->second.status, it->second.body);
}

std::size_t HeadlessHttp::DeliverPending() {
  // The batch is moved out first, because a callback may call Get and grow pending_ during the
  // walk. With two requests due and one made by a callback, this returns 2 and leaves 1 pending.
  std::vector<Pending> due = std::move(pending_);
  pending_.clear();
  for (Pending& p : due) {
    if (p.onDone) p.onDone(Answer(p.request));
  }
  return due.size();
}

}  // namespace freerun::engine
