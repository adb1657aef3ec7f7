/*
 * Ties web transfers to the engine's frame loop: the Input phase polls one multi handle, which is
 * made on demand by multi(). Until then polling and waiting return at once and the running count
 * is 0, so an engine without requests does not open libcurl here.
 */
#include "platform/http/http_service.h"

#include "platform/http/curl_multi.h"

namespace gp::http {

HttpService::HttpService(Engine&) {}

// Requests that outlive the engine end as cancelled; their transfers keep the multi
// handle alive until they are released.
HttpService::~HttpService() {
  if (multi_) multi_->CancelAll();
}

const std::shared_ptr<CurlMulti>& HttpService::multi() {
  // If construction throws, multi_ stays null and the error reaches the caller.
  if (!multi_) multi_ = std::make_shared<CurlMulti>();
  return multi_;
}

void HttpService::OnPhase(FramePhase phase) {
  if (phase == FramePhase::Input) Poll();
}

void HttpService::Poll() {
  if (multi_) multi_->Perform();
}

void HttpService::WaitForActivity(int milliseconds) {
  if (!multi_) return;
  multi_->Wait(milliseconds);
  // Runs even when the wait timed out, and handles whatever arrived within the same call.
  multi_->Perform();
}

std::size_t HttpService::runningRequests() const {
  return multi_ ? multi_->running() : 0;
}

}  // namespace gp::http

namespace gp {

void SetWebRequestTimeouts(Engine& engine, long connectTimeoutMs, long totalTimeoutMs) {
  auto& service = engine.Service<http::HttpService>();
  service.connectTimeoutMs = connectTimeoutMs;
  service.totalTimeoutMs = totalTimeoutMs;
}

void SetWebRequestLowSpeedLimit(Engine& engine, long bytesPerSecond, long seconds) {
  auto& service = engine.Service<http::HttpService>();
  service.lowSpeedBytesPerSecond = bytesPerSecond;
  service.lowSpeedSeconds = seconds;
}

}  // namespace gp
