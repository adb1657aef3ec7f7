#include "flow/picture_worker.h"

#include <chrono>
#include <exception>
#include <string_view>
#include <system_error>

#include "platform/files.h"

namespace gp {
namespace {

// A board file of one's own pictures is about 1 MB; anything far larger is not ours.
constexpr std::uintmax_t kMaxStoredBoardBytes = 16u * 1024u * 1024u;

}  // namespace

PictureWorker::PictureWorker(board::PictureReduction reduction, std::uint32_t seed)
    : reduction_(reduction), seed_(seed) {
  try {
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
  } catch (const std::system_error&) {
    // No thread to be had (a page without workers): TakeFinished does one job a call.
  }
}

PictureWorker::~PictureWorker() {
  thread_.request_stop();
  wake_.notify_all();
  // The jthread joins when it is destroyed, before the queues it uses.
}

void PictureWorker::Submit(PictureJob job) {
  ++outstanding_;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

std::vector<PictureJobResult> PictureWorker::TakeFinished() {
  if (!thread_.joinable() && !jobs_.empty()) {
    PictureJob job = std::move(jobs_.front());
    jobs_.pop_front();
    finished_.push_back(Do(job));
  }
  std::lock_guard lock(mutex_);
  std::vector<PictureJobResult> taken;
  taken.swap(finished_);
  outstanding_ -= taken.size();
  return taken;
}

void PictureWorker::Run(std::stop_token stop) {
  while (!stop.stop_requested()) {
    PictureJob job;
    {
      std::unique_lock lock(mutex_);
#ifdef __EMSCRIPTEN__
      // The browser's library has no wait that a stop ends; a timed wait looks again.
      while (jobs_.empty()) {
        if (stop.stop_requested()) return;
        wake_.wait_for(lock, std::chrono::milliseconds(50));
      }
#else
      if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); })) return;
#endif
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    PictureJobResult result = Do(job);
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(result));
  }
}

PictureJobResult PictureWorker::Do(const PictureJob& job) const {
  PictureJobResult result;
  result.kind = job.kind;
  result.entry = job.entry;
  try {
    switch (job.kind) {
      case PictureJobKind::Reduce: {
        PngDecodeResult picture = board::LoadBoardPicture(job.path, reduction_, seed_);
        result.picture = std::move(picture.texture);
        result.error = std::move(picture.error);
        if (!result.picture && result.error.empty()) result.error = "the picture could not be read";
        break;
      }
      case PictureJobKind::ReadBoard: {
        std::string why;
        auto bytes = ReadRegularFile(job.path, kMaxStoredBoardBytes, &why);
        if (bytes)
          result.boardText.assign(bytes->begin(), bytes->end());
        else
          result.error = why.empty() ? "the board file cannot be read" : why;
        break;
      }
      case PictureJobKind::StoreBoard: {
        // The key goes last: a key on disk always names a board written whole.
        DeleteFile(job.keyPath);
        WriteFileAtomic(job.path, std::string_view(job.boardText));
        WriteFileAtomic(job.keyPath, std::string_view(job.keyText));
        break;
      }
    }
  } catch (const std::exception& e) {
    result.picture.reset();
    result.error = e.what();
  }
  return result;
}

}  // namespace gp
