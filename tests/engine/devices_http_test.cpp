/*
 * Exercises the headless HTTP device, which answers from responses scripted by address. Get only
 * queues a request; the callback runs when DeliverPending is called, so a test decides when an
 * answer arrives. The device applies the same kind of limits as a real one: body size, https only
 * and web addresses only. The helpers build a request and carry it through one delivery.
 */
#include "engine/headless/headless_http.h"

#include <gtest/gtest.h>

#include <optional>

using namespace freerun::engine;

namespace {

// Makes one request and returns its answer after delivery.
HttpResponse Fetch(HeadlessHttp& http, HttpRequest request) {
  // The optional keeps "not answered yet" apart from an empty answer, which the checks before and
  // after delivery rely on.
  std::optional<HttpResponse> answer;
  http.Get(std::move(request), [&](HttpResponse r) { answer = std::move(r); });
  EXPECT_FALSE(answer) << "answered before delivery";
  http.DeliverPending();
  EXPECT_TRUE(answer) << "not answered by delivery";
  // EXPECT_TRUE does not stop the function, so value_or returns an empty response where reading a
  // missing value would throw.
  return answer.value_or(HttpResponse{});
}

HttpRequest Request(std::string url, std::size_t maxBytes = 1024, bool httpsOnly = true) {
  HttpRequest request;
  request.url = std::move(url);
  request.maxBytes = maxBytes;
  request.httpsOnly = httpsOnly;
  return request;
}

}  // namespace

TEST(DevicesHttp, CannedAnswerIsDeliveredForItsAddress) {
  HeadlessHttp http;
  http.SetResponse("https://host/ad.xml", 200, "<Config/>");
  const HttpResponse r = Fetch(http, Request("https://host/ad.xml"));
  EXPECT_TRUE(r.Succeeded()) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "<Config/>");
  ASSERT_EQ(http.Requests().size(), 1u);
  EXPECT_EQ(http.Requests()[0].url, "https://host/ad.xml");
}

TEST(DevicesHttp, FailuresCarryAnErrorAndNoBody) {
  HeadlessHttp http;
  http.SetResponse("https://host/missing", 404, "not found page");
  // Eleven bytes against a limit of 10 fail and ten pass, so the limit itself is still allowed.
  http.SetResponse("https://host/big", 200, std::string(11, 'x'));
  http.SetResponse("https://host/fits", 200, std::string(10, 'x'));
  http.SetResponse("http://host/plain", 200, "plain");
  http.SetNetworkError("https://host/down", "Connection reset");

  struct Case {
    HttpRequest request;
    const char* errorPart;  // nullptr: succeeds
  };
  // The plain address appears twice: refused while httpsOnly is set, answered once it is off. The
  // file address fails even with httpsOnly off, so that flag opens the way to http but not to
  // other schemes. An address without a script behaves like a host that cannot be reached.
  const Case cases[] = {
      {Request("https://host/missing"), "HTTP 404"},
      {Request("https://host/big", 10), "exceeds 10 bytes"},
      {Request("https://host/fits", 10), nullptr},
      {Request("https://host/down"), "Connection reset"},
      {Request("https://host/unknown"), "Could not connect"},
      {Request("http://host/plain"), "without https"},
      {Request("http://host/plain", 1024, false), nullptr},
      {Request("file:///etc/passwd", 1024, false), "non-web address"},
  };
  for (const Case& c : cases) {
    const HttpResponse r = Fetch(http, c.request);
    if (c.errorPart == nullptr) {
      EXPECT_TRUE(r.Succeeded()) << c.request.url << ": " << r.error;
      EXPECT_FALSE(r.body.empty()) << c.request.url;
    } else {
      EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.request.url << ": " << r.error;
      EXPECT_TRUE(r.body.empty()) << c.request.url;
    }
  }
}

TEST(DevicesHttp, RequestsMadeWhileDeliveringWaitForTheNextDelivery) {
  HeadlessHttp http;
  http.SetResponse("https://host/a", 200, "a");
  http.SetResponse("https://host/b", 200, "b");
  std::vector<std::string> bodies;
  // The second request is made from inside the first one's callback, while the device is still
  // delivering.
  http.Get(Request("https://host/a"), [&](HttpResponse r) {
    bodies.push_back(r.body);
    http.Get(Request("https://host/b"), [&](HttpResponse r2) { bodies.push_back(r2.body); });
  });

  // Only what was waiting when delivery began is answered, hence 1 and not 2. Otherwise a callback
  // that always asks again would keep a single delivery going for ever.
  EXPECT_EQ(http.DeliverPending(), 1u);
  EXPECT_EQ(bodies, std::vector<std::string>{"a"});
  EXPECT_EQ(http.PendingCount(), 1u);
  EXPECT_EQ(http.DeliverPending(), 1u);
  EXPECT_EQ(bodies, (std::vector<std::string>{"a", "b"}));
}
