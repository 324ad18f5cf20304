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

}  // namespace freerun::engine
