/*
 * Serves HTTP GET requests from one worker thread. Get appends to a queue under the mutex; the
 * worker takes the front entry, fetches it with a libcurl handle made for that request, and passes
 * the answer to its callback with the lock released. The queue and the stopping flag belong to the
 * mutex, while the cancel flag is atomic because a running transfer reads it without the lock.
 * Failures travel as a response with its error set.
 */
#include "engine/sdl/curl_http.h"

#include <curl/curl.h>

#include <memory>
#include <utility>

namespace freerun::engine {

namespace {

// libcurl's global state is made once, before the first handle, and kept for the process.
void StartCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What one transfer collects.
struct Transfer {
  std::string body;
  std::size_t maxBytes = 0;
  bool tooLong = false;
  const std::atomic<bool>* cancel = nullptr;
};

// Must return the byte count it was given, as libcurl takes another value for a failed write. A
// chunk is kept whole or refused whole: with a limit of 100 and 90 bytes held, 10 more fit and 11
// end the transfer.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer.body.size() + bytes > transfer.maxBytes) {
    transfer.tooLong = true;
    return 0;  // ends the transfer with a write error
  }
  transfer.body.append(data, bytes);
  return bytes;
}

// A result other than 0 makes libcurl abort the transfer.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const Transfer*>(user)->cancel->load() ? 1 : 0;
}

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

HttpResponse Failure(std::string error) {
  HttpResponse response;
  response.error = std::move(error);
  return response;
}

std::string TooLong(const HttpRequest& request) {
  return "Response from " + request.url + " exceeds " + std::to_string(request.maxBytes) + " bytes";
}

}  // namespace

CurlHttp::CurlHttp(CurlHttpOptions options) : options_(std::move(options)) {
  StartCurl();
  worker_ = std::thread([this] { Work(); });
}

CurlHttp::~CurlHttp() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // stopping_ ends the loop only between requests; cancel_ breaks the transfer under way, which
  // the join below would otherwise wait out.
  cancel_ = true;
  wake_.notify_all();
  worker_.join();
  // What never started is answered here, so that every request is answered once.
  for (Pending& pending : queue_) {
    if (pending.onDone) pending.onDone(Failure("Request to " + pending.request.url + " cancelled"));
  }
}

void CurlHttp::Get(HttpRequest request, HttpCallback onDone) {
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back({std::move(request), std::move(onDone)});
  }
  wake_.notify_one();
}

void CurlHttp::Work() {
  for (;;) {
    Pending pending;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Tested before the queue is looked at, so waiting requests are left for the destructor to
      // answer.
      if (stopping_) return;
      pending = std::move(queue_.front());
      queue_.pop_front();
    }
    // The lock is free from here on, so Get does not wait for a transfer and a callback may call
    // Get again.
    HttpResponse response = Fetch(pending.request);
    if (pending.onDone) pending.onDone(std::move(response));
  }
}

HttpResponse CurlHttp::Fetch(const HttpRequest& request) {
  if (std::string refusal = HttpRequestRefusal(request); !refusal.empty()) return Failure(std::move(refusal));
  const std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
  if (!handle) return Failure("Request to " + request.url + " failed: libcurl could not start a transfer");
  CURL* easy = handle.get();
  Transfer transfer;
  transfer.maxBytes = request.maxBytes;
  transfer.cancel = &cancel_;
  char errorText[CURL_ERROR_SIZE] = {};
  const char* protocols = request.httpsOnly ? "https" : "http,https";
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options_.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
  // Worker threads must not take signals (name look-ups would otherwise use SIGALRM for time-outs).
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  if (request.timeoutSeconds > 0) {
    // 2.5 seconds becomes 2500 ms; with 0 or less, libcurl's default of no overall limit stays.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0));
  }
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  // libcurl leaves progress calls off by default, and without them cancel_ would go unread.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "freerun");

  const CURLcode result = curl_easy_perform(easy);
  // A refusal by OnBody arrives as a plain write error, so the flag is tested before the result
  // code.
  if (transfer.tooLong || result == CURLE_FILESIZE_EXCEEDED) return Failure(TooLong(request));
  if (result != CURLE_OK) {
    const std::string reason = errorText[0] ? errorText : curl_easy_strerror(result);
    return Failure("Request to " + request.url + " failed: " + reason);
  }
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  // An HTTP error such as 404 still counts as CURLE_OK and comes through here with its status.
  return HttpResponseFromAnswer(request, static_cast<int>(status), std::move(transfer.body));
}

}  // namespace freerun::engine
