#pragma once
// The Android bridge as the game uses it: the current activity, its package manager and
// the launch-intent query for a package name.
//
//   AndroidActivity activity = AndroidActivity::Current();      // throws AndroidError off Android
//   bool installed = activity.getPackageManager().getLaunchIntentForPackage(name).has_value();
//
// Off Android there is no activity: Current() fails, and that failure is what the game
// sees. Tools and tests can stand in a device of their own (SetAndroidDevice).
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gp {

class Engine;

// A call into the Android bridge that failed; the message says why.
class AndroidError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the bridge reaches on a device: the installed apps that can be launched.
class AndroidDevice {
 public:
  virtual ~AndroidDevice() = default;
  // The launch intent's target for the package, nothing when no launchable app has that
  // name. Throws AndroidError when the query itself fails.
  virtual std::optional<std::string> LaunchIntentFor(std::string_view packageName) = 0;
};

// An intent that starts an app's launcher activity.
struct AndroidIntent {
  std::string package;
};

class AndroidPackageManager {
 public:
  explicit AndroidPackageManager(std::shared_ptr<AndroidDevice> device)
      : device_(std::move(device)) {}
  // Nothing when no launchable app has that package name. Throws AndroidError.
  std::optional<AndroidIntent> getLaunchIntentForPackage(std::string_view packageName) const;

 private:
  std::shared_ptr<AndroidDevice> device_;
};

class AndroidActivity {
 public:
  // The app's current activity on the current engine. Throws AndroidError when there is
  // none (always off Android unless a device was stood in).
  static AndroidActivity Current();
  AndroidPackageManager getPackageManager() const { return AndroidPackageManager(device_); }

 private:
  explicit AndroidActivity(std::shared_ptr<AndroidDevice> device) : device_(std::move(device)) {}
  std::shared_ptr<AndroidDevice> device_;
};

// Stands a device in for the engine's bridge (null: none again).
void SetAndroidDevice(Engine& engine, std::shared_ptr<AndroidDevice> device);

}  // namespace gp
