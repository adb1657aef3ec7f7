/*
 * Writes or removes one file on a background thread, where a new request replaces one that has not
 * been started. Write and Remove go through Give, which fills the shared State, starts the thread
 * at first use and wakes it. Run takes the request and does the file work with the lock released,
 * while Flush waits for it to finish.
 */
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/files.h"

namespace gp {

// What the writer's thread and its owner share, under the one lock.
struct BackgroundFileWriter::State {
  std::filesystem::path file;
  std::mutex lock;
  std::condition_variable changed;
  // The next thing to do: write `bytes`, or remove the file.
  bool pending = false;
  bool remove = false;
  std::vector<std::uint8_t> bytes;
  bool busy = false;
  bool stopping = false;
  // Describes the last finished job; a success clears it.
  std::optional<std::string> failure;

  void Run() {
    std::unique_lock<std::mutex> held(lock);
    for (;;) {
      changed.wait(held, [&] { return pending || stopping; });
      if (!pending) return;
      const bool removing = remove;
      // The bytes are moved out so that a new Write can fill the state during the file work.
      // pending and busy change under one lock, so Flush cannot find both false in between.
      std::vector<std::uint8_t> content = std::move(bytes);
      bytes.clear();
      pending = false;
      busy = true;
      held.unlock();
      std::optional<std::string> failed;
      try {
        if (removing) {
          DeleteFile(file);
        } else {
          WriteFileAtomic(file, content);
        }
      } catch (const std::exception& error) {
        failed = error.what();
      }
      held.lock();
      busy = false;
      failure = std::move(failed);
      changed.notify_all();
    }
  }
};

BackgroundFileWriter::BackgroundFileWriter(std::filesystem::path file)
    : state_(std::make_unique<State>()) {
  state_->file = std::move(file);
}

BackgroundFileWriter::~BackgroundFileWriter() {
  {
    std::lock_guard<std::mutex> held(state_->lock);
    state_->stopping = true;
  }
  state_->changed.notify_all();
  // The thread finishes what is queued before it sees the stop.
  if (thread_.joinable()) thread_.join();
}

void BackgroundFileWriter::Give(std::function<void(State&)> put) {
  {
    std::lock_guard<std::mutex> held(state_->lock);
    put(*state_);
  }
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread([state = state_.get()] { state->Run(); });
    } catch (const std::system_error&) {
      // No thread to be had: the work is done here, on the caller's thread.
      std::lock_guard<std::mutex> held(state_->lock);
      state_->stopping = true;
    }
    if (!thread_.joinable()) {
      // With stopping set, Run does the pending job and returns instead of waiting for another.
      // Clearing the flag afterwards lets the next request try for a thread again.
      state_->Run();
      state_->stopping = false;
      return;
    }
  }
  state_->changed.notify_all();
}

void BackgroundFileWriter::Write(std::vector<std::uint8_t> bytes) {
  Give([&](State& state) {
    state.pending = true;
    state.remove = false;
    state.bytes = std::move(bytes);
  });
}

void BackgroundFileWriter::Remove() {
  Give([](State& state) {
    state.pending = true;
    state.remove = true;
    state.bytes.clear();
  });
}

void BackgroundFileWriter::Flush() {
  std::unique_lock<std::mutex> held(state_->lock);
  state_->changed.wait(held, [&] { return !state_->pending && !state_->busy; });
}

std::optional<std::string> BackgroundFileWriter::LastFailure() {
  std::lock_guard<std::mutex> held(state_->lock);
  return state_->failure;
}

}  // namespace gp
