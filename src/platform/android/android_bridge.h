#pragma once
// The engine's Android bridge: the device it reaches, if any.
#include <memory>

#include "platform/android.h"
#include "platform/engine.h"

namespace gp::android {

class AndroidBridge final : public EngineService {
 public:
  explicit AndroidBridge(Engine&) {}
  // Off Android the bridge starts without a device.
  const std::shared_ptr<AndroidDevice>& device() const { return device_; }
  void SetDevice(std::shared_ptr<AndroidDevice> device) { device_ = std::move(device); }

 private:
  std::shared_ptr<AndroidDevice> device_;
};

}  // namespace gp::android
