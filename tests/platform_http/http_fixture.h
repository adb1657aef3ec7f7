#pragma once
// An engine with a local web server, and a way to step frames until a request is done.
#include <chrono>
#include <memory>

#include "platform/http.h"
#include "platform/http/http_service.h"
#include "support/engine_fixture.h"
#include "support/local_web_server.h"

namespace gp::testing {

class HttpTest : public EngineTest {
 protected:
  LocalWebServer& server() { return server_; }

  // Steps frames (waiting a little for the sockets between them) until the request is done
  // or `realSeconds` have passed; returns whether it is done.
  bool Await(const std::shared_ptr<WebRequest>& request, double realSeconds = 10) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!request->IsDone()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine().Service<http::HttpService>().WaitForActivity(5);
      engine().Step();
    }
    return true;
  }

 private:
  LocalWebServer server_;
};

}  // namespace gp::testing
