// The libcurl HTTP device against a local HTTPS server with a certificate made for the test.

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "../support/tls_test_server.h"
#include "engine/sdl/curl_http.h"

namespace freerun::engine {
namespace {

using tls_testing::TlsTestServer;

// Sends the request and waits for its answer (on the device's thread).
HttpResponse Fetch(Http& http, HttpRequest request) {
  // The callback shares ownership of the promise. If the wait below gives up, this function
  // returns while an answer may still come, and a promise on the stack would be gone by then.
  auto promise = std::make_shared<std::promise<HttpResponse>>();
  std::future<HttpResponse> answer = promise->get_future();
  http.Get(std::move(request), [promise](HttpResponse response) { promise->set_value(std::move(response)); });
  // Twenty seconds is twice the time-out that To sets, so a slow request should fail through the
  // device first. This limit keeps a lost callback from hanging the test run.
  if (answer.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    ADD_FAILURE() << "no answer";
    return {};
  }
  return answer.get();
}

HttpRequest To(std::string url, std::size_t maxBytes = 1024) {
  HttpRequest request;
  request.url = std::move(url);
  request.maxBytes = maxBytes;
  request.timeoutSeconds = 10;
  return request;
}

class CurlHttpTest : public ::testing::Test {
 protected:
  // The order of these two members matters. The server is built first, so its certificate file
  // exists when the device is given the path, and it is destroyed last, after the device and its
  // requests are gone.
  TlsTestServer server_;
  CurlHttp http_{CurlHttpOptions{server_.CertificateFile()}};
};

// The host counts as trusted because the fixture hands the server's own certificate to the device.
TEST_F(CurlHttpTest, AnAnswerFromATrustedHostComesBackWithItsBody) {
  server_.Serve("/a.xml", 200, "<Config/>");
  const HttpResponse response = Fetch(http_, To(server_.Url("/a.xml")));
  EXPECT_TRUE(response.Succeeded()) << response.error;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "<Config/>");
}

TEST_F(CurlHttpTest, AnHttpErrorIsAFailureWithoutItsBody) {
  server_.Serve("/gone", 410, "gone for good");
  const HttpResponse response = Fetch(http_, To(server_.Url("/gone")));
  EXPECT_FALSE(response.Succeeded());
  EXPECT_EQ(response.status, 410);
  // The status survives a failure but the body does not, so a caller cannot take an error page for
  // the content it asked for.
  EXPECT_TRUE(response.body.empty());
  EXPECT_NE(response.error.find("HTTP 410"), std::string::npos) << response.error;
  EXPECT_FALSE(Fetch(http_, To(server_.Url("/never-served"))).Succeeded()) << "a 404";
}

TEST_F(CurlHttpTest, ABodyOverTheLimitFailsAndOneAtTheLimitPasses) {
  server_.Serve("/body", 200, std::string(1024, 'x'));
  EXPECT_TRUE(Fetch(http_, To(server_.Url("/body"), 1024)).Succeeded());
  // The limit is inclusive: 1024 bytes pass at 1024 and fail at 1023. A body that is too long is
  // dropped whole, not cut to the limit.
  const HttpResponse over = Fetch(http_, To(server_.Url("/body"), 1023));
  EXPECT_FALSE(over.Succeeded());
  EXPECT_TRUE(over.body.empty());
  EXPECT_NE(over.error.find("exceeds 1023 bytes"), std::string::npos) << over.error;
  // A body of megabytes is cut off by its announced length, not read whole.
  server_.Serve("/big", 200, std::string(8 * 1024 * 1024, 'y'));
  EXPECT_NE(Fetch(http_, To(server_.Url("/big"), 2 * 1024 * 1024)).error.find("exceeds"), std::string::npos);
}

TEST_F(CurlHttpTest, PlainHttpAndOtherSchemesAreRefusedBeforeAnyConnection) {
  // The address uses the port of the running server, so something does listen there and the
  // failure must come from the scheme.
  const std::string plain = "http://127.0.0.1:" + std::to_string(server_.Port()) + "/a.xml";
  for (const std::string& url : {plain, std::string("file:///etc/passwd"), std::string("ftp://127.0.0.1/x")}) {
    const HttpResponse response = Fetch(http_, To(url));
    EXPECT_FALSE(response.Succeeded()) << url;
    EXPECT_NE(response.error.find("Refused"), std::string::npos) << response.error;
  }
  EXPECT_EQ(server_.Hits("/a.xml"), 0);
}

TEST_F(CurlHttpTest, AHostWhoseCertificateIsNotTrustedIsRefused) {
  // A second server that the fixture's device was told nothing about: the device was given only
  // the certificate file of server_.
  TlsTestServer stranger;
  stranger.Serve("/a.xml", 200, "<Config/>");
  const HttpResponse other = Fetch(http_, To(stranger.Url("/a.xml")));
  EXPECT_FALSE(other.Succeeded());
  EXPECT_TRUE(other.body.empty());
  // With the system's authorities only, a self-made certificate is refused as well.
  CurlHttp system;
  EXPECT_FALSE(Fetch(system, To(server_.Url("/a.xml"))).Succeeded());
  // Hits cannot be negative, so a sum of zero means that neither server saw the request.
  EXPECT_EQ(stranger.Hits("/a.xml") + server_.Hits("/a.xml"), 0) << "no request went past the handshake";
}

TEST_F(CurlHttpTest, AHostThatIsDownIsAFailure) {
  int port = 0;
  {
    TlsTestServer gone;
    // The port was in use a moment ago and is given up when the scope closes, which makes it a
    // good candidate for one where nobody answers.
    port = gone.Port();
  }
  const HttpResponse response = Fetch(http_, To("https://127.0.0.1:" + std::to_string(port) + "/a.xml"));
  EXPECT_FALSE(response.Succeeded());
  // Status 0 tells a connection that never came about from an HTTP error, which carries its code.
  EXPECT_EQ(response.status, 0);
}

TEST(CurlHttpLife, GoingAwayAnswersEveryRequestOnce) {
  // Declared outside the scope because the callbacks still write to it while the device is being
  // destroyed, and atomic because they can run on the device's thread.
  std::atomic<int> answers = 0;
  {
    // The scope closes right after the three requests are made. Whatever is unanswered then has to
    // be answered by the destructor, as a failure and once per request, which gives exactly 3.
    CurlHttp http;
    // Nothing listens on the discard port of this machine's loopback; the first may fail or be cut off.
    for (int i = 0; i < 3; ++i) http.Get(To("https://127.0.0.1:9/x"), [&](HttpResponse r) {
      EXPECT_FALSE(r.Succeeded());
      ++answers;
    });
  }
  EXPECT_EQ(answers, 3);
}

}  // namespace
}  // namespace freerun::engine
