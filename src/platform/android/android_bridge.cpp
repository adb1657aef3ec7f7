/*
 * Hands out activities backed by a device that is stored as a service of the current engine. The
 * package manager shares that device, and both throw AndroidError when it is null.
 */
#include "platform/android/android_bridge.h"

namespace gp {

AndroidActivity AndroidActivity::Current() {
  Engine* engine = Engine::CurrentOrNull();
  auto* bridge = engine ? &engine->Service<android::AndroidBridge>() : nullptr;
  if (!bridge || !bridge->device())
    throw AndroidError("no Android activity: the game is not running on Android");
  return AndroidActivity(bridge->device());
}

std::optional<AndroidIntent> AndroidPackageManager::getLaunchIntentForPackage(
    std::string_view packageName) const {
  if (!device_) throw AndroidError("the package manager is not available");
  auto target = device_->LaunchIntentFor(packageName);
  // A package without a launchable app is an ordinary answer, so it returns empty, not an
  // exception.
  if (!target) return std::nullopt;
  return AndroidIntent{std::move(*target)};
}

void SetAndroidDevice(Engine& engine, std::shared_ptr<AndroidDevice> device) {
  engine.Service<android::AndroidBridge>().SetDevice(std::move(device));
}

}  // namespace gp
