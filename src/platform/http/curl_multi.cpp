/*
 * Runs many transfers on a single libcurl multi handle. Add attaches a transfer's easy handle and
 * notes the transfer in a set; Perform advances them all and hands each result to the Complete of
 * the transfer it belongs to. The set holds plain pointers, so a transfer has to be removed before
 * it is destroyed.
 */
#include "platform/http/curl_multi.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/http/transfer.h"

namespace gp::http {

namespace {

const CurlLibrary& OpenCurl() {
  std::string why;
  const CurlLibrary* curl = Curl(&why);
  if (!curl) throw std::runtime_error("libcurl: " + why);
  return *curl;
}

}  // namespace

CurlMulti::CurlMulti() : curl_(OpenCurl()) {
  // Reference-counted by libcurl: every init is paired with the cleanup below.
  globalInit_ = curl_.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  multi_ = curl_.multi_init();
  if (!multi_) {
    // The destructor does not run when a constructor throws, so the init is undone here.
    if (globalInit_) curl_.global_cleanup();
    throw std::runtime_error("libcurl: no multi handle");
  }
}

CurlMulti::~CurlMulti() {
  CancelAll();
  curl_.multi_cleanup(multi_);
  if (globalInit_) curl_.global_cleanup();
}

void CurlMulti::Add(Transfer& transfer) {
  curl_.multi_add_handle(multi_, transfer.easy());
  transfers_.insert(&transfer);
}

void CurlMulti::Remove(Transfer& transfer) {
  // The erase count makes a second removal do nothing.
  if (transfers_.erase(&transfer) > 0) curl_.multi_remove_handle(multi_, transfer.easy());
}

void CurlMulti::Perform() {
  if (transfers_.empty()) return;
  int stillRunning = 0;
  curl_.multi_perform(multi_, &stillRunning);
  std::vector<std::pair<Transfer*, CURLcode>> ended;
  int queued = 0;
  // Results are copied out before any handle is removed, because removal invalidates the messages
  // that refer to it.
  while (CURLMsg* message = curl_.multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    char* owner = nullptr;
    curl_.easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
    ended.emplace_back(reinterpret_cast<Transfer*>(owner), message->data.result);
  }
  // Finishing may release requests (and so their transfers): remove first, then report.
  for (auto& [transfer, code] : ended)
    Remove(*transfer);
  for (auto& [transfer, code] : ended)
    transfer->Complete(code);
}

void CurlMulti::Wait(int milliseconds) {
  // With no transfers the poll would just sleep for the whole time.
  if (transfers_.empty()) return;
  curl_.multi_poll(multi_, nullptr, 0, milliseconds, nullptr);
}

void CurlMulti::CancelAll() {
  // A copy, because Remove erases from the set itself.
  const std::vector<Transfer*> running(transfers_.begin(), transfers_.end());
  for (Transfer* transfer : running)
    Remove(*transfer);
  for (Transfer* transfer : running)
    transfer->Cancel();
}

}  // namespace gp::http
