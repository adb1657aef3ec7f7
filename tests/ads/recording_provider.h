/*
 * Stands in for a real ad provider in tests of the manager. Each operation appends its own name to
 * one list, shows report success at once without displaying anything, and a test reads the list to
 * see what was forwarded and in which order.
 */
#pragma once
// A provider that records which contract operations reach it, for the manager's routing.
#include <string>
#include <vector>

#include "ads/ads_provider.h"
#include "platform/engine.h"

namespace gp::testing {

// It is a Component as well as a provider, so it can sit on a game object.
class RecordingProvider : public Component, public IAdsProvider {
  GP_COMPONENT(RecordingProvider)
 public:
  // Queries are recorded too, so an availability check made before a show appears as an entry of
  // its own.
  std::vector<std::string> calls;
  // Answers for the availability queries; a test sets one to false to act out a missing ad. The
  // shows ignore them and still return true.
  bool interstitialAvailable = true;
  bool rewardAvailable = true;
  // Shared by interstitial and rewarded shows, so the later one replaces the earlier. It is not
  // run here: a test calls it to act out the end of an ad, and it is empty if the caller passed
  // none.
  ResultCallback lastOnComplete;

  void Initialize() override { calls.push_back("Initialize"); }
  bool ShowBannerAd(ResultCallback, ResultCallback, ResultCallback) override {
    calls.push_back("ShowBannerAd");
    return true;
  }
  bool ShowInterstitialAd(ResultCallback onComplete, ResultCallback, ResultCallback) override {
    calls.push_back("ShowInterstitialAd");
    lastOnComplete = std::move(onComplete);
    return true;
  }
  bool ShowRewardedAd(ResultCallback onComplete, ResultCallback, ResultCallback) override {
    calls.push_back("ShowRewardedAd");
    lastOnComplete = std::move(onComplete);
    return true;
  }
  void LoadBannerAD() override { calls.push_back("LoadBannerAD"); }
  void LoadInterstitialAD() override { calls.push_back("LoadInterstitialAD"); }
  void LoadRewardedAD() override { calls.push_back("LoadRewardedAD"); }
  void LoadAppOpenAD() override { calls.push_back("LoadAppOpenAD"); }
  bool CheckRewardIsAvailable() override {
    calls.push_back("CheckRewardIsAvailable");
    return rewardAvailable;
  }
  bool CheckInterstitialIsAvailable() override {
    calls.push_back("CheckInterstitialIsAvailable");
    return interstitialAvailable;
  }
  bool CheckBannerIsAvailable() override {
    calls.push_back("CheckBannerIsAvailable");
    return false;
  }
  void HideBanner() override { calls.push_back("HideBanner"); }
  void ShowHideBanner() override { calls.push_back("ShowHideBanner"); }
  void DestroyBanner() override { calls.push_back("DestroyBanner"); }
};

}  // namespace gp::testing
