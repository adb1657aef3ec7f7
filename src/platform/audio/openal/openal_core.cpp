/*
 * Opens an OpenAL device with its context and keeps the sample buffers uploaded to it. Open tries
 * the default device first when the choice is automatic, then falls back to a loopback device
 * whose sound is rendered into memory on request. BufferFor uploads a clip once and later finds it
 * by the clip's ownership, without keeping the clip alive. The context must be current before AL
 * calls on its objects, so MakeCurrent comes first wherever they are touched.
 */
#include "platform/audio/openal/openal_core.h"

#include <cstdlib>
#include <cstring>

#include "platform/audio/openal/quiet_libraries.h"
#include "platform/core/log.h"

namespace gp::openal {
namespace {

// The device name OpenAL Soft gives its null backend, which plays nothing and keeps real
// time on its own thread; the loopback device serves that purpose better.
constexpr const char* kNullBackendName = "No Output";

bool NullDriverRequested() {
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  // Only the exact value counts; a list of drivers that merely includes "null" does not.
  return drivers && std::strcmp(drivers, "null") == 0;
}

std::string DeviceName(ALCdevice* device) {
  const ALCchar* name = nullptr;
  if (alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT")) {
    name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
  }
  // Falls back to the basic specifier when the extension is absent or gave no name.
  if (!name || !*name) name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  return name ? std::string(name) : std::string("unnamed device");
}

}  // namespace

void Core::DeviceCloser::operator()(ALCdevice* device) const {
  alcCloseDevice(device);
}

void Core::ContextDestroyer::operator()(ALCcontext* context) const {
  // OpenAL does not allow the current context to be destroyed, so it is released first.
  if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
}

Core::Core(DeviceHandle device, ContextHandle context, std::string name, int sample_rate,
           LPALCRENDERSAMPLESSOFT render, bool float_samples)
    : device_(std::move(device)),
      context_(std::move(context)),
      name_(std::move(name)),
      sample_rate_(sample_rate),
      render_(render),
      float_samples_(float_samples) {}

// Buffers are deleted while the context still exists. After this body the members go in reverse
// order of declaration, so the context is destroyed before the device it was made on. Sources
// share ownership of the Core, so none that uses these buffers is left by now.
Core::~Core() {
  MakeCurrent();
  for (auto& [clip, buffer] : buffers_)
    alDeleteBuffers(1, &buffer);
  buffers_.clear();
}

std::shared_ptr<Core> Core::Open(AudioOutput output) {
  QuietOpenAlLog();
  if (output == AudioOutput::None) {
    Log::Info("Audio output: none (sound is off)");
    return nullptr;
  }
  // An output that is neither None nor Automatic goes straight to the loopback device, and this
  // reason is the one logged.
  std::string reason = "headless";
  if (output == AudioOutput::Automatic) {
    if (NullDriverRequested()) {
      reason = "ALSOFT_DRIVERS=null";
    } else if (auto core = OpenDefault()) {
      Log::Info("Audio output: device \"" + core->Name() + "\" at " +
                std::to_string(core->SampleRate()) + " Hz");
      return core;
    } else {
      reason = "no sound device is available";
    }
  }
  if (auto core = OpenLoopback()) {
    Log::Info("Audio output: loopback at " + std::to_string(core->SampleRate()) +
              " Hz stereo, rendered in memory (" + reason + ")");
    return core;
  }
  Log::Error("Audio output: no OpenAL device could be opened; sound is off");
  return nullptr;
}

std::shared_ptr<Core> Core::OpenDefault() {
  // Looking for the default device is where ALSA speaks up when there is no sound card.
  const QuietAlsa quiet;
  // The handle closes the device on every early return below. The context is declared after it and
  // so is destroyed first.
  DeviceHandle device(alcOpenDevice(nullptr));
  if (!device) return nullptr;
  std::string name = DeviceName(device.get());
  if (name == kNullBackendName) return nullptr;
  ContextHandle context(alcCreateContext(device.get(), nullptr));
  if (!context) return nullptr;
  ALCint rate = 0;
  // The device picks its own rate, as the context was created without attributes.
  alcGetIntegerv(device.get(), ALC_FREQUENCY, 1, &rate);
  auto core = std::shared_ptr<Core>(
      new Core(std::move(device), std::move(context), std::move(name), rate, nullptr, false));
  core->MakeCurrent();
  return core;
}

std::shared_ptr<Core> Core::OpenLoopback() {
#ifdef __EMSCRIPTEN__
  return nullptr;
#else
  // The null device asks about the library itself, since no device is open yet. The functions
  // belong to an extension and must be looked up at run time.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !supported || !render) return nullptr;

  DeviceHandle device(open(nullptr));
  if (!device) return nullptr;
  const int rate = AudioDevice::kLoopbackRate;
  // Float samples can be rendered straight into the caller's memory. Without them 16-bit output is
  // accepted, and Render converts it.
  const bool float_samples = supported(device.get(), rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT);
  if (!float_samples && !supported(device.get(), rate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
    return nullptr;
  }
  // Pairs of attribute and value, ended by a single 0.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               float_samples ? ALC_FLOAT_SOFT : ALC_SHORT_SOFT,
                               ALC_FREQUENCY,
                               rate,
                               0};
  ContextHandle context(alcCreateContext(device.get(), attributes));
  if (!context) return nullptr;
  auto core = std::shared_ptr<Core>(
      new Core(std::move(device), std::move(context), "loopback", rate, render, float_samples));
  core->MakeCurrent();
  return core;
#endif
}

void Core::MakeCurrent() {
  if (alcGetCurrentContext() != context_.get()) alcMakeContextCurrent(context_.get());
}

void Core::Render(float* out, std::size_t frames) {
  // A real device has no render function, so out is left untouched there.
  if (!render_ || frames == 0) return;
  if (float_samples_) {
    render_(device_.get(), out, static_cast<ALCsizei>(frames));
    return;
  }
  // Stereo needs two values a frame: 100 frames take 200. The vector is a member so that its
  // memory is reused between calls.
  short_scratch_.resize(frames * 2);
  render_(device_.get(), short_scratch_.data(), static_cast<ALCsizei>(frames));
  // Dividing by 32768 maps the 16-bit range into [-1, 1): -32768 becomes -1 and 16384 becomes 0.5.
  for (std::size_t i = 0; i < frames * 2; ++i)
    out[i] = short_scratch_[i] / 32768.0f;
}

void Core::ReleaseUnusedBuffers() {
  // A buffer stays attached only to sources that hold its clip, so the buffer of a clip
  // that is gone is attached to nothing.
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->first.expired()) {
      alDeleteBuffers(1, &it->second);
      // erase returns the next entry, which is why the loop header does not advance the iterator.
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

ALuint Core::BufferFor(const AudioClipPtr& clip) {
  MakeCurrent();
  ReleaseUnusedBuffers();
  // The map orders its keys by ownership, not by address. An expired key keeps its place, and a
  // new clip at the address of a dead one does not match the old entry.
  if (auto it = buffers_.find(clip); it != buffers_.end()) return it->second;

  // OpenAL holds an error until it is read, so an old one is cleared here; otherwise it would be
  // blamed on alGenBuffers.
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) {
    Log::Error("Audio: no buffer could be made for the clip " + clip->Name());
    return 0;
  }
  const auto& samples = clip->Samples();
  // The size is in bytes: 2000 samples of 16 bits are 4000.
  alBufferData(buffer, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
               samples.data(), static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)),
               clip->SampleRate());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    Log::Error("Audio: the clip " + clip->Name() + " could not be uploaded");
    return 0;
  }
  // Stored only after a successful upload, so a clip that failed is tried again at its next use.
  buffers_.emplace(clip, buffer);
  return buffer;
}

}  // namespace gp::openal
