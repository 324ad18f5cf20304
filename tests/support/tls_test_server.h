/*
 * Runs a small HTTPS responder on a background thread inside the test process. Construction makes
 * the certificate and TLS context, binds the socket and starts the thread last, so the URL is
 * usable as soon as the object exists. The thread takes connections one at a time, reads a
 * request, looks up its path and writes the stored answer. The test thread changes answers and
 * reads hit counts through the same mutex, so both may happen while the server runs.
 */
#pragma once
// An HTTPS server for tests, on 127.0.0.1 at a port the system picks, with a certificate made when the
// server starts (self-signed, for 127.0.0.1 and localhost; its key never leaves memory). Answers are canned by
// path; a path without one gets 404. Each connection gets one answer and is closed.
//
//   TlsTestServer server;                                  // a fresh certificate
//   server.Serve("/a.xml", 200, "<Config/>");
//   CurlHttp http({server.CertificateFile()});             // trusts this server's certificate only
//   http.Get({server.Url("/a.xml")}, ...);
//
// A second server has a certificate of its own, which a client trusting the first one refuses.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace freerun::tls_testing {

class TlsTestServer {
 public:
  TlsTestServer() {
    // A client that stops reading (a body over its limit) must not end the test process.
    ::signal(SIGPIPE, SIG_IGN);
    // The process id and a random number keep test processes running side by side, and two servers
    // in one process, out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("freerun_tls_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder_);
    MakeCertificate();
    Listen();
    // Started last because Run uses the listener and the TLS context without a lock.
    thread_ = std::thread([this] { Run(); });
  }
  ~TlsTestServer() {
    // Run sees the flag after its current poll or reply. The join must come before the listener
    // and context are released, since the thread still uses them until then.
    stop_ = true;
    thread_.join();
    ::close(listener_);
    SSL_CTX_free(context_);
    X509_free(certificate_);
    EVP_PKEY_free(key_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  // The thread holds this object's address and the destructor frees raw handles, so a copy would
  // release them twice.
  TlsTestServer(const TlsTestServer&) = delete;
  TlsTestServer& operator=(const TlsTestServer&) = delete;

  // The PEM file of the server's certificate, for a client to trust.
  const std::filesystem::path& CertificateFile() const { return certificateFile_; }
  int Port() const { return port_; }
  std::string Host() const { return "https://127.0.0.1:" + std::to_string(port_); }
  std::string Url(std::string_view path) const { return Host() + std::string(path); }

  // Serving a path again replaces its answer, from the next lookup on.
  void Serve(std::string path, int status, std::string body) {
    const std::lock_guard lock(mutex_);
    answers_[std::move(path)] = {status, std::move(body)};
  }
  // The path goes back to 404, but its hit count stays.
  void Forget(const std::string& path) {
    const std::lock_guard lock(mutex_);
    answers_.erase(path);
  }
  // GETs of `path` answered so far.
  int Hits(const std::string& path) const {
    const std::lock_guard lock(mutex_);
    const auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
  }

 private:
  // The defaults are the reply for a path with no entry: 404 with an empty body.
  struct Answer {
    int status = 404;
    std::string body;
  };

  static void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test TLS server: ") + what);
  }

  void MakeCertificate() {
    key_ = EVP_EC_gen("P-256");
    Check(key_ != nullptr, "no key");
    certificate_ = X509_new();
    // X.509 versions count from zero, so 2 means version 3, which extensions require.
    X509_set_version(certificate_, 2);
    // The mask keeps 31 bits, so the serial is never negative and fits a long of any size.
    ASN1_INTEGER_set(X509_get_serialNumber(certificate_), static_cast<long>(std::random_device{}() & 0x7fffffff));
    X509_gmtime_adj(X509_getm_notBefore(certificate_), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate_), 24 * 3600);
    X509_set_pubkey(certificate_, key_);
    X509_NAME* name = X509_get_subject_name(certificate_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("freerun test"), -1,
                               -1, 0);
    // Issuer equal to subject is what makes the certificate self-signed.
    X509_set_issuer_name(certificate_, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, certificate_, certificate_, nullptr, nullptr, 0);
    // CA:TRUE and keyCertSign let a client accept the certificate as its own trust root. The
    // alternative names are what a client matches against the host, and Url() uses the IP one.
    for (const auto& [nid, value] : {std::pair{NID_basic_constraints, "critical,CA:TRUE"},
                                     std::pair{NID_key_usage, "critical,digitalSignature,keyCertSign"},
                                     std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"}}) {
      X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
      Check(extension != nullptr, "no extension");
      // The certificate stores a copy, so the extension is freed here each time.
      X509_add_ext(certificate_, extension, -1);
      X509_EXTENSION_free(extension);
    }
    // Signing comes after every field and extension, because the signature covers them all.
    // Success returns the signature's length, not 1.
    Check(X509_sign(certificate_, key_, EVP_sha256()) > 0, "cannot sign");
    certificateFile_ = folder_ / "server.pem";
    FILE* file = std::fopen(certificateFile_.c_str(), "w");
    Check(file && PEM_write_X509(file, certificate_) == 1, "cannot write the certificate");
    std::fclose(file);
    context_ = SSL_CTX_new(TLS_server_method());
    // The context takes its own references to the certificate and key, so the destructor still
    // frees all three.
    Check(context_ && SSL_CTX_use_certificate(context_, certificate_) == 1 &&
              SSL_CTX_use_PrivateKey(context_, key_) == 1,
          "no TLS context");
  }

  void Listen() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    Check(listener_ >= 0, "no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    Check(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "cannot bind");
    Check(::listen(listener_, 16) == 0, "cannot listen");
    // Port 0 let the system choose, so the real port is read back from the bound socket.
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }

  void Run() {
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      // The 20 ms limit lets the loop recheck stop_; a blocking accept with no client would hang
      // the destructor's join.
      if (::poll(&waiting, 1, 20) <= 0) continue;
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      Reply(connection);
      ::close(connection);
    }
  }

  void Reply(int connection) {
    // A silent client would otherwise hold the only serving thread, and with it the destructor.
    // Each receive gives up after two seconds.
    timeval timeout{2, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    SSL* ssl = SSL_new(context_);
    SSL_set_fd(ssl, connection);
    // A client that refuses the certificate ends the handshake: nothing more to do.
    if (SSL_accept(ssl) == 1) {
      std::string request;
      char buffer[4096];
      // Reads up to the blank line that ends the headers, with a size cap for a client that never
      // sends one.
      while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const int got = SSL_read(ssl, buffer, sizeof buffer);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
      }
      // For "GET /a.xml HTTP/1.1" the spaces are at 3 and 10, so start is 4 and the length 6,
      // giving "/a.xml". A query string stays part of the path. With no request at all, npos + 1
      // wraps to 0 and the path is empty.
      const std::size_t start = request.find(' ') + 1;
      const std::string path = request.substr(start, request.find(' ', start) - start);
      Answer answer;
      {
        const std::lock_guard lock(mutex_);
        // Counted before the reply is written, so a client that has its answer already finds it in
        // Hits(). Paths answered with 404 count too.
        ++hits_[path];
        // The answer is copied so that the slow network write happens outside the lock.
        if (const auto it = answers_.find(path); it != answers_.end()) answer = it->second;
      }
      const std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " Canned\r\nContent-Length: " +
                               std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
      const std::string reply = head + answer.body;
      for (std::size_t sent = 0; sent < reply.size();) {
        const int wrote = SSL_write(ssl, reply.data() + sent, static_cast<int>(reply.size() - sent));
        if (wrote <= 0) break;
        sent += static_cast<std::size_t>(wrote);
      }
      SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    // OpenSSL's error queue belongs to the thread, so errors of a refused handshake would
    // otherwise linger into the next connection.
    ERR_clear_error();
  }

  std::filesystem::path folder_;
  std::filesystem::path certificateFile_;
  EVP_PKEY* key_ = nullptr;
  X509* certificate_ = nullptr;
  SSL_CTX* context_ = nullptr;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_ = false;
  // Guards answers_ and hits_; mutable so that the const Hits() can lock it.
  mutable std::mutex mutex_;
  std::map<std::string, Answer, std::less<>> answers_;
  std::map<std::string, int, std::less<>> hits_;
  std::thread thread_;
};

}  // namespace freerun::tls_testing
