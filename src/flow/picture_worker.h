#pragma once
// The thread that does a picture's file work away from the frame: reading and reducing a
// picture of one's own (decoding, downscaling, colour clustering), reading a stored
// board's text, and writing a board and its key. It touches no engine object and writes
// no log line; the main thread takes the results with TakeFinished and applies them.
//
// Owned RAII by its component: the destructor asks the thread to stop and joins it
// (a job in progress finishes first; jobs not begun are dropped).
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "painting/board_tool/picture_reduction.h"
#include "platform/render.h"

namespace gp {

enum class PictureJobKind { Reduce, ReadBoard, StoreBoard };

struct PictureJob {
  PictureJobKind kind = PictureJobKind::Reduce;
  std::size_t entry = 0;       // the caller's index, handed back with the result
  std::filesystem::path path;  // the picture (Reduce) or the board file
  // StoreBoard: the key file and the two texts to write (the board first).
  std::filesystem::path keyPath;
  std::string boardText;
  std::string keyText;
};

struct PictureJobResult {
  PictureJobKind kind = PictureJobKind::Reduce;
  std::size_t entry = 0;
  std::shared_ptr<Texture> picture;  // Reduce: the reduced picture
  std::string boardText;             // ReadBoard: the stored board's text
  std::string error;                 // empty on success
  bool Ok() const { return error.empty(); }
};

class PictureWorker {
 public:
  PictureWorker(board::PictureReduction reduction, std::uint32_t seed);
  ~PictureWorker();
  PictureWorker(const PictureWorker&) = delete;
  PictureWorker& operator=(const PictureWorker&) = delete;

  void Submit(PictureJob job);
  // The results finished since the last call, in the order they finished. Without a
  // thread (none to be had), each call first does the next job itself.
  std::vector<PictureJobResult> TakeFinished();
  // Jobs submitted whose results have not been taken yet.
  std::size_t Outstanding() const { return outstanding_; }

 private:
  void Run(std::stop_token stop);
  PictureJobResult Do(const PictureJob& job) const;

  const board::PictureReduction reduction_;
  const std::uint32_t seed_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<PictureJob> jobs_;
  std::vector<PictureJobResult> finished_;
  std::size_t outstanding_ = 0;  // the main thread's count; the thread never reads it
  std::jthread thread_;          // last: it starts once everything above exists
};

}  // namespace gp
