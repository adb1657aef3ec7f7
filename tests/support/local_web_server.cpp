/*
 * Runs an httplib server on its own thread and answers GET requests from a table of routes that
 * tests may edit while it runs. The setters change the table under one mutex; a request updates
 * its counters and copies its route under the same mutex, then answers from the copy. A slow
 * answer therefore never blocks a setter or another request. Construction binds the port before
 * the thread starts, and destruction stops the server before joining it.
 */
#include "support/local_web_server.h"

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace gp::testing {

// Answer tries the fields in a fixed order: pending failure, location, dripMs, chunked, then the
// plain status and body. The status is used just by the plain answer.
struct Route {
  int status = 200;
  std::string body;
  std::string contentType;
  std::string location;
  bool chunked = false;
  int dripMs = 0;
  int failTimes = 0;
  int failStatus = 500;
  int stallTimes = 0;
  int stallMs = 0;
};

struct LocalWebServer::Impl {
  // The reference is bound before the pointer moves into owned, because server is declared first.
  // Swapping the two members would dereference a moved-from pointer.
  explicit Impl(std::unique_ptr<httplib::Server> s, bool tls)
      : server(*s), owned(std::move(s)), https(tls) {}
  httplib::Server& server;
  std::unique_ptr<httplib::Server> owned;
  bool https;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  std::map<std::string, Route> routes;
  std::map<std::string, int> hits;
  int totalHits = 0;

  void Answer(const httplib::Request& request, httplib::Response& response) {
    Route route;
    int stallMs = 0;
    bool fail = false;
    bool found = false;
    {
      std::lock_guard lock(mutex);
      // Counted before the lookup, so a path without a route, answered with 404, is a hit too.
      ++hits[request.path];
      ++totalHits;
      auto it = routes.find(request.path);
      if (it != routes.end()) {
        found = true;
        Route& live = it->second;
        // Stalls and failures are used up independently by the same request. With two stalls and
        // one failure pending, the first request waits and fails, and the second waits and then
        // answers normally.
        if (live.stallTimes > 0) {
          --live.stallTimes;
          stallMs = live.stallMs;
        }
        if (live.failTimes > 0) {
          --live.failTimes;
          fail = true;
        }
        route = live;
      }
    }
    // Sleeps after the lock is released; holding it here would block the setters and the hit
    // counters for the whole stall.
    if (stallMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(stallMs));
    if (!found) {
      response.status = 404;
      response.set_content("not found", "text/plain");
    } else if (fail) {
      response.status = route.failStatus;
      response.set_content("failure on purpose", "text/plain");
    } else if (!route.location.empty()) {
      response.set_redirect(route.location);
    } else if (route.dripMs > 0) {
      // The provider runs after this method has returned and route is gone, so it shares ownership
      // of the body. It is called again with the number of bytes sent so far, until the offset
      // reaches the size.
      auto body = std::make_shared<std::string>(route.body);
      const int dripMs = route.dripMs;
      response.set_chunked_content_provider(
          route.contentType, [body, dripMs](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= body->size()) {
              sink.done();
              return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(dripMs));
            return sink.write(body->data() + offset, 1);
          });
    } else if (route.chunked) {
      auto body = std::make_shared<std::string>(route.body);
      response.set_chunked_content_provider(
          route.contentType, [body](std::size_t offset, httplib::DataSink& sink) {
            constexpr std::size_t kChunk = 64 * 1024;
            if (offset >= body->size()) {
              sink.done();
              return true;
            }
            // The last piece is whatever remains: 150000 bytes go out as 65536, 65536 and 18928.
            const std::size_t size = std::min(kChunk, body->size() - offset);
            return sink.write(body->data() + offset, size);
          });
    } else {
      response.status = route.status;
      response.set_content(route.body, route.contentType);
    }
  }
};

LocalWebServer::LocalWebServer()
    : LocalWebServer(std::make_unique<Impl>(std::make_unique<httplib::Server>(), false)) {}

LocalWebServer::LocalWebServer(const std::string& certificateFile, const std::string& keyFile)
    : LocalWebServer(std::make_unique<Impl>(
          std::make_unique<httplib::SSLServer>(certificateFile.c_str(), keyFile.c_str()), true)) {}

// Both throws come before the thread exists, so a failed construction leaves nothing to join. The
// lambdas capture this, which stays valid because the class cannot be copied.
LocalWebServer::LocalWebServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  if (!impl_->server.is_valid()) throw std::runtime_error("the test web server could not start");
  impl_->server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    impl_->Answer(request, response);
  });
  impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
  if (impl_->port <= 0) throw std::runtime_error("the test web server could not bind");
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  // Returns only once the server reports that it is running, so a test can send its first request
  // at once.
  while (!impl_->server.is_running())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalWebServer::~LocalWebServer() {
  // The stop ends the listening loop; joining first would wait for a loop that nobody ends. Impl
  // must outlive the thread, whose handlers use it.
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

int LocalWebServer::port() const {
  return impl_->port;
}

std::string LocalWebServer::Url(std::string_view path) const {
  return std::string(impl_->https ? "https" : "http") +
         "://127.0.0.1:" + std::to_string(impl_->port) + std::string(path);
}

void LocalWebServer::Serve(const std::string& path, std::string body, int status,
                           std::string contentType) {
  std::lock_guard lock(impl_->mutex);
  // Clears what Redirect, ServeChunked and ServeDrip set, but keeps pending failures and stalls,
  // so FailNext may be called before or after Serve.
  Route& route = impl_->routes[path];
  route.status = status;
  route.body = std::move(body);
  route.contentType = std::move(contentType);
  route.location.clear();
  route.chunked = false;
  route.dripMs = 0;
}

void LocalWebServer::ServeChunked(const std::string& path, std::string body) {
  Serve(path, std::move(body));
  // Locked only after Serve has returned, since Serve takes the same non-recursive mutex.
  std::lock_guard lock(impl_->mutex);
  impl_->routes[path].chunked = true;
}

void LocalWebServer::ServeDrip(const std::string& path, std::string body, int millisecondsPerByte) {
  Serve(path, std::move(body));
  std::lock_guard lock(impl_->mutex);
  // Zero leaves the plain answer in place. Ten bytes at 50 ms each take at least 500 ms.
  impl_->routes[path].dripMs = millisecondsPerByte;
}

void LocalWebServer::Redirect(const std::string& path, std::string location) {
  std::lock_guard lock(impl_->mutex);
  // The old body stays in the route but is not sent while the location is non-empty; Serve on the
  // path ends the redirect.
  impl_->routes[path].location = std::move(location);
}

void LocalWebServer::FailNext(const std::string& path, int times, int status) {
  std::lock_guard lock(impl_->mutex);
  Route& route = impl_->routes[path];
  // Replaces the remaining count rather than adding to it, so 0 cancels pending failures. A path
  // not served before gets a route that answers 200 with an empty body once the failures are used
  // up.
  route.failTimes = times;
  route.failStatus = status;
}

void LocalWebServer::StallNext(const std::string& path, int times, int milliseconds) {
  std::lock_guard lock(impl_->mutex);
  Route& route = impl_->routes[path];
  route.stallTimes = times;
  route.stallMs = milliseconds;
}

void LocalWebServer::Remove(const std::string& path) {
  std::lock_guard lock(impl_->mutex);
  // Pending failures and stalls go with the route, while the hit count lives in its own map and
  // survives.
  impl_->routes.erase(path);
}

int LocalWebServer::Hits(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->hits.find(path);
  return it == impl_->hits.end() ? 0 : it->second;
}

int LocalWebServer::TotalHits() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->totalHits;
}

}  // namespace gp::testing
