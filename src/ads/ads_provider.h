#pragma once
// The contract between the ads manager and a source of ads, in slot order. The network
// provider, the mediation provider and the cross-promotion adapter implement it.
#include <functional>
#include <string>

namespace gp {

// A result callback: takes one text, returns nothing. An empty one is skipped.
using ResultCallback = std::function<void(const std::string&)>;

// Calls `callback` with `text` when it is set.
inline void InvokeResult(const ResultCallback& callback, const std::string& text) {
  if (callback) callback(text);
}

class IAdsProvider {
 public:
  virtual ~IAdsProvider() = default;

  virtual void Initialize() = 0;  // slot 0
  virtual bool ShowBannerAd(ResultCallback onCompleteCallBack, ResultCallback onSkippedCallBack,
                            ResultCallback onFailedCallBack) = 0;  // slot 1
  virtual bool ShowInterstitialAd(ResultCallback onCompleteCallBack,
                                  ResultCallback onSkippedCallBack,
                                  ResultCallback onFailedCallBack) = 0;  // slot 2
  virtual bool ShowRewardedAd(ResultCallback onCompleteCallBack, ResultCallback onSkippedCallBack,
                              ResultCallback onFailedCallBack) = 0;  // slot 3
  virtual void LoadBannerAD() = 0;                                   // slot 4
  virtual void LoadInterstitialAD() = 0;                             // slot 5
  virtual void LoadRewardedAD() = 0;                                 // slot 6
  virtual void LoadAppOpenAD() = 0;                                  // slot 7
  virtual bool CheckRewardIsAvailable() = 0;                         // slot 8
  virtual bool CheckInterstitialIsAvailable() = 0;                   // slot 9
  virtual bool CheckBannerIsAvailable() = 0;                         // slot 10
  virtual void HideBanner() = 0;                                     // slot 11
  virtual void ShowHideBanner() = 0;                                 // slot 12
  virtual void DestroyBanner() = 0;                                  // slot 13
};

}  // namespace gp
