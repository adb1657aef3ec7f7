#pragma once
// Audio: clips decoded from WAV files, a mixer of named groups with exposed volumes in
// decibels, an output device and sources that play clips on it.
//
// Sounds are 2D: every source plays at the listener, so only clip, volume, pitch, loop and
// the mixer group shape what is heard. Everything runs on the main thread.
//
// The device never needs a sound card: without one (or when asked for headless output) it
// renders into memory through a loopback device, and the caller advances that rendering with
// its own clock (Advance), so playing states follow virtual time. When no output can be
// opened at all, sources still keep their settings and simply report that they are not
// playing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset.h"

namespace gp {

namespace openal {
class Core;
}

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A piece of 16-bit PCM audio (interleaved when stereo). The decoders never log; they return
// null and, if asked, a message naming the clip and the fault.
//
// A clip is also an asset of saved files ("AudioClip"): a WAV file under the content folder,
// or its samples inline. Loading fills a clip once, before anything plays it; from then on
// it is shared read-only (AudioClipPtr).
class AudioClip : public Asset {
 public:
  // Longer clips are refused (a corrupt header must not make us allocate gigabytes).
  static constexpr double kMaxSeconds = 600.0;
  // Files above this size are refused before they are read.
  static constexpr std::uintmax_t kMaxFileBytes = 128u * 1024u * 1024u;

  // RIFF/WAVE with PCM samples of 8 or 16 bits, mono or stereo, at any rate from 1 Hz to
  // 384 kHz (WAVE_FORMAT_EXTENSIBLE with a PCM sub-format is accepted too).
  static AudioClipPtr FromWav(std::span<const std::uint8_t> bytes, std::string name,
                              std::string* error = nullptr);
  // Reads a whole WAV file; the clip is named after the file's stem.
  static AudioClipPtr LoadWav(const std::filesystem::path& path, std::string* error = nullptr);
  // Interleaved samples; refused when empty, not a whole number of frames, or too long.
  static AudioClipPtr FromSamples(std::string name, int sample_rate, int channels,
                                  std::vector<std::int16_t> samples, std::string* error = nullptr);

  // An empty clip (no samples, length 0), to be filled by LoadFile or by saved fields.
  // Sources treat it as no clip.
  AudioClip() = default;

  std::string_view AssetType() const override { return "AudioClip"; }
  // Inline form: "sampleRate", "channels" and "pcm" (Base64 of the 16-bit little-endian
  // samples). Loaded values are checked as FromSamples checks them.
  void Fields(FieldVisitor& v) override;
  // A WAV file, read as LoadWav reads it.
  bool LoadFile(const std::filesystem::path& path, std::string* error) override;

  const std::string& Name() const { return name; }
  int SampleRate() const { return sample_rate_; }
  int Channels() const { return channels_; }
  std::size_t FrameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  bool Empty() const { return samples_.empty(); }
  const std::vector<std::int16_t>& Samples() const { return samples_; }
  // Seconds of audio when played at pitch 1; 0 for an empty clip.
  float Length() const;

 private:
  struct Token {};

 public:
  AudioClip(Token, std::string clip_name, int sample_rate, int channels,
            std::vector<std::int16_t> samples);

 private:
  int sample_rate_ = 0;
  int channels_ = 1;
  std::vector<std::int16_t> samples_;
};

// Named groups, each with an exposed volume parameter of the same name in decibels. A group's
// gain is its own times its parent's; every group but "Master" descends from "Master".
// Volumes are kept within [-80, 20] dB, and -80 dB is silence.
class AudioMixer {
 public:
  static constexpr float kSilentDecibels = -80.0f;
  static constexpr float kMaxDecibels = 20.0f;
  static constexpr std::string_view kMaster = "Master";

  // A mixer with only "Master".
  AudioMixer();
  // "Master" with the game's groups under it: "Sound", "SeparateSource" and "Music".
  static std::shared_ptr<AudioMixer> CreateStandard();

  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Adds a group at 0 dB under an existing parent; false if the name is empty or taken or
  // the parent is unknown.
  bool AddGroup(std::string name, std::string_view parent = kMaster);
  bool HasGroup(std::string_view group) const;
  // In the order they were added, "Master" first.
  std::vector<std::string> GroupNames() const;
  // The group's parent; empty for "Master" and for an unknown group.
  std::string GroupParent(std::string_view group) const;

  // Sets or reads an exposed parameter; false (and nothing changed) for an unknown name or,
  // when setting, a value that is not a number.
  bool SetFloat(std::string_view param, float decibels);
  bool GetFloat(std::string_view param, float& decibels) const;

  // Linear gain of a group including its parents; 1 for an unknown group.
  float GroupGain(std::string_view group) const;
  static float DecibelsToGain(float decibels);

  // Called after every change of a parameter. Sources use this to follow their group.
  using ListenerId = std::uint64_t;
  ListenerId AddListener(std::function<void()> on_change);
  void RemoveListener(ListenerId id);

 private:
  struct Group {
    std::string name;
    std::string parent;
    float decibels = 0.0f;
  };
  const Group* Find(std::string_view name) const;
  Group* Find(std::string_view name);

  std::vector<Group> groups_;
  std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
  ListenerId next_listener_ = 1;
};

enum class AudioOutput {
  Automatic,  // the default device; loopback without a sound card or with ALSOFT_DRIVERS=null
  Loopback,   // render into memory only (headless runs and tests)
  None,       // open nothing: sources keep their settings and never play
};

// An OpenAL output. Opening logs one info line naming the output in use, or one error line
// when nothing could be opened.
class AudioDevice {
 public:
  static constexpr int kLoopbackRate = 44100;

  explicit AudioDevice(AudioOutput output = AudioOutput::Automatic);
  ~AudioDevice();
  AudioDevice(AudioDevice&&) noexcept;
  AudioDevice& operator=(AudioDevice&&) noexcept;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool IsOpen() const;
  bool IsLoopback() const;
  // Frames a second of the output; 0 when nothing is open.
  int SampleRate() const;
  // "loopback", the device's own name, or "none".
  std::string OutputName() const;

  // On loopback, renders the given span of time (fractions of a frame carry over to the next
  // call; a single call renders at most kMaxSeconds) and keeps the last second of it. On a
  // real device, or for a negative or non-finite span, it does nothing.
  void Advance(double seconds);
  // Interleaved stereo samples of the last Advance (at most one second's worth).
  const std::vector<float>& LastRendered() const { return last_rendered_; }
  // Loopback only: renders the given number of frames and returns them as interleaved
  // stereo; empty on any other output.
  std::vector<float> Render(std::size_t frames);

  // The listener's gain (0 and up, 1 by default) scales everything the device plays; a value
  // that is not finite is ignored.
  void SetListenerGain(float gain);
  float ListenerGain() const;

 private:
  friend class AudioSource;
  std::shared_ptr<openal::Core> core_;
  double pending_frames_ = 0.0;
  float listener_gain_ = 1.0f;
  std::vector<float> last_rendered_;
};

// One OpenAL source. A default-constructed source, or one made on a device that has no
// output, keeps its settings but never plays. Play restarts the clip from its beginning;
// Pause holds the position and Resume continues from it.
class AudioSource {
 public:
  AudioSource();
  explicit AudioSource(AudioDevice& device);
  ~AudioSource();
  AudioSource(AudioSource&&) noexcept;
  AudioSource& operator=(AudioSource&&) noexcept;
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // Changing the clip stops the source. Null clears it.
  void SetClip(AudioClipPtr clip);
  AudioClipPtr Clip() const;

  void Play();  // nothing without a clip or with an empty one
  void Stop();
  void Pause();
  void Resume();
  bool IsPlaying() const;  // false while paused or stopped

  void SetLoop(bool loop);
  bool Loop() const;
  // Kept within [0, 1]; a value that is not a number is ignored.
  void SetVolume(float volume);
  float Volume() const;
  // Playback speed, kept within [0, 3] (0 holds the sound); a value that is not a number is
  // ignored.
  void SetPitch(float pitch);
  float Pitch() const;

  // Routes the source through a mixer group: its gain becomes volume x group gain and follows
  // the group's parameter. False (routing unchanged) for an unknown group; a null mixer
  // clears the routing.
  bool SetOutput(std::shared_ptr<AudioMixer> mixer, std::string_view group);
  std::shared_ptr<AudioMixer> OutputMixer() const;
  std::string_view OutputGroup() const;  // empty when not routed

  // True when the source has an OpenAL voice behind it.
  bool HasVoice() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class Engine;

// The engine's audio listener, the main camera's ear: every source is heard through it, so
// turning it off silences everything, also sources started while it is off.
bool AudioListenerEnabled(Engine& engine);
void SetAudioListenerEnabled(Engine& engine, bool enabled);

}  // namespace gp

// The rest of this kind that game code uses, declared in its own headers.
#include "platform/audio/audio_mixer_asset.h"
#include "platform/audio/audio_source_component.h"
