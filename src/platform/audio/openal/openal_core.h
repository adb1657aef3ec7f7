#pragma once
// The OpenAL device and context behind an AudioDevice, shared with the sources made on it so
// that it outlives every one of them. Clips are uploaded to buffers of this device on first
// use; a buffer is released once its clip is gone.
#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
// Web Audio has no loopback device; only the renderer's type is needed.
using LPALCRENDERSAMPLESSOFT = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
#else
#include <AL/alext.h>
#endif

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace gp::openal {

class Core {
 public:
  // Opens the output asked for; null (after one log line) when there is none.
  static std::shared_ptr<Core> Open(AudioOutput output);

  ~Core();
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  bool IsLoopback() const { return render_ != nullptr; }
  int SampleRate() const { return sample_rate_; }
  const std::string& Name() const { return name_; }

  // Makes this device's context the current one; every AL call on its objects follows this.
  void MakeCurrent();
  // Loopback only: renders frames of interleaved stereo floats into out.
  void Render(float* out, std::size_t frames);
  // The buffer holding the clip, uploading it on first use; 0 (after an error line) when
  // the upload fails.
  ALuint BufferFor(const AudioClipPtr& clip);

 private:
  struct DeviceCloser {
    void operator()(ALCdevice* device) const;
  };
  struct ContextDestroyer {
    void operator()(ALCcontext* context) const;
  };
  using DeviceHandle = std::unique_ptr<ALCdevice, DeviceCloser>;
  using ContextHandle = std::unique_ptr<ALCcontext, ContextDestroyer>;

  Core(DeviceHandle device, ContextHandle context, std::string name, int sample_rate,
       LPALCRENDERSAMPLESSOFT render, bool float_samples);
  static std::shared_ptr<Core> OpenDefault();
  static std::shared_ptr<Core> OpenLoopback();
  void ReleaseUnusedBuffers();

  DeviceHandle device_;
  ContextHandle context_;
  std::string name_;
  int sample_rate_;
  LPALCRENDERSAMPLESSOFT render_;
  bool float_samples_;
  std::vector<std::int16_t> short_scratch_;
  std::map<std::weak_ptr<const AudioClip>, ALuint, std::owner_less<>> buffers_;
};

}  // namespace gp::openal
