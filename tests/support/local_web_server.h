#pragma once
// A real HTTP server on 127.0.0.1 (any free port) for tests of web requests. Routes answer
// GET with a fixed status, body and type; failures, stalls and redirects are set per path.
// Every request is counted. Thread-safe: the server answers on its own threads.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace gp::testing {

class LocalWebServer {
 public:
  LocalWebServer();
  // An https server with this certificate and key (PEM files).
  LocalWebServer(const std::string& certificateFile, const std::string& keyFile);
  ~LocalWebServer();
  LocalWebServer(const LocalWebServer&) = delete;
  LocalWebServer& operator=(const LocalWebServer&) = delete;

  int port() const;
  // "http://127.0.0.1:<port>" (or https) followed by the path.
  std::string Url(std::string_view path) const;

  void Serve(const std::string& path, std::string body, int status = 200,
             std::string contentType = "application/octet-stream");
  // Answers with a redirect (302) to the location.
  void Redirect(const std::string& path, std::string location);
  // The next `times` requests of the path answer `status` with a short body instead.
  void FailNext(const std::string& path, int times, int status = 500);
  // The next `times` requests of the path wait this long before answering.
  void StallNext(const std::string& path, int times, int milliseconds);
  // Sends the body without a length (chunked), so the client cannot refuse it early.
  void ServeChunked(const std::string& path, std::string body);
  // Sends the body (chunked) one byte every `millisecondsPerByte`, until it is sent or the
  // client goes away.
  void ServeDrip(const std::string& path, std::string body, int millisecondsPerByte);
  void Remove(const std::string& path);

  int Hits(const std::string& path) const;
  int TotalHits() const;

 private:
  struct Impl;
  explicit LocalWebServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace gp::testing
