#pragma once
// The engine's HTTP service: drives every running web request a little at the start of
// each frame, on the main thread, without blocking.
#include <memory>

#include "platform/engine.h"

namespace gp::http {

class CurlMulti;

class HttpService final : public EngineService {
 public:
  explicit HttpService(Engine& engine);
  ~HttpService() override;

  void OnPhase(FramePhase phase) override;
  // Moves the transfers on now (the frame does this by itself).
  void Poll();
  // Blocks up to `milliseconds` of real time until a transfer has something to do, then
  // polls. For tools and tests that step frames faster than the network answers.
  void WaitForActivity(int milliseconds);
  std::size_t runningRequests() const;
  // The next frame while a transfer runs: each frame moves it on.
  double SecondsUntilDue() const override {
    return runningRequests() > 0 ? 0 : Engine::kNothingDue;
  }

  // The multi handle, made (and libcurl opened) by the first request that needs it.
  // Throws std::runtime_error when libcurl cannot be had.
  const std::shared_ptr<CurlMulti>& multi();

  long connectTimeoutMs = 10'000;
  long totalTimeoutMs = 60'000;
  long lowSpeedBytesPerSecond = 1024;
  long lowSpeedSeconds = 15;

 private:
  std::shared_ptr<CurlMulti> multi_;
};

}  // namespace gp::http
