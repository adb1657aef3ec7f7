// Haptics on SDL's haptic subsystem.
#include <SDL.h>

#include <string>

#include "platform/core/log.h"
#include "platform/haptics.h"

namespace gp {
namespace {

constexpr float kMediumStrength = 0.5f;
constexpr Uint32 kMediumLengthMs = 40;

// Holds SDL's haptic subsystem initialised while it lives (SDL counts the users).
class HapticSubsystem {
 public:
  // The outcome is kept so that the destructor quits only a subsystem that did start, which keeps
  // SDL's count of users balanced.
  HapticSubsystem() : ok_(SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {}
  ~HapticSubsystem() {
    if (ok_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
  HapticSubsystem(const HapticSubsystem&) = delete;
  HapticSubsystem& operator=(const HapticSubsystem&) = delete;
  bool Ok() const { return ok_; }

 private:
  bool ok_;
};

struct HapticCloser {
  void operator()(SDL_Haptic* haptic) const { SDL_HapticClose(haptic); }
};

}  // namespace

struct Haptics::Device {
  HapticSubsystem subsystem;  // declared first: it must outlive the handle
  std::unique_ptr<SDL_Haptic, HapticCloser> haptic;
};

// device_ is set only in the last statement, so every earlier way out leaves it null and later
// pulses are recorded.
Haptics::Haptics(HapticsOutput output) {
  if (output == HapticsOutput::Recorded) return;
  auto device = std::make_unique<Device>();
  if (!device->subsystem.Ok()) return;
  for (int i = 0; i < SDL_NumHaptics() && !device->haptic; ++i) {
    std::unique_ptr<SDL_Haptic, HapticCloser> haptic(SDL_HapticOpen(i));
    // Rumble must be initialised before it can be played. A device that fails either test is
    // closed when the local pointer leaves scope, and the next index is tried.
    if (haptic && SDL_HapticRumbleSupported(haptic.get()) == SDL_TRUE &&
        SDL_HapticRumbleInit(haptic.get()) == 0) {
      const char* name = SDL_HapticName(i);
      Log::Info(std::string("Haptics: device \"") + (name ? name : "unnamed") + "\"");
      device->haptic = std::move(haptic);
    }
  }
  if (device->haptic) device_ = std::move(device);
}

// Defaulted here, where Device is complete, because unique_ptr needs the full type to delete it.
Haptics::~Haptics() = default;
Haptics::Haptics(Haptics&&) noexcept = default;
Haptics& Haptics::operator=(Haptics&&) noexcept = default;

void Haptics::PulseMediumImpact() {
  // Counted before the device is tried, so a pulse the device refuses still counts once.
  ++pulse_count_;
  if (device_ &&
      SDL_HapticRumblePlay(device_->haptic.get(), kMediumStrength, kMediumLengthMs) == 0) {
    return;
  }
  Log::Info("Haptic pulse (medium impact)");
}

}  // namespace gp
