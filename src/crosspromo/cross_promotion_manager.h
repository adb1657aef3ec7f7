#pragma once
// Cross-promotion: the makers' other games advertised inside this one, with a full-screen
// interstitial and a rotating banner made of downloaded pictures (creatives).
//
// The manager fetches the catalogue once from `_plistLink`, keeps the document as
// "<data>/CrossPromotionData/<_accountName>/CommonLink.save" and from then on reads it from
// there. Two loading chains (interstitial, banner) walk the catalogue's lists; each
// creative is downloaded and cached as "Interstitial<i>.png" / "Banner<i>.png" beside the
// catalogue file, or read back from there, and joins the sprite list with its store id.
// When a chain has passed every entry its list is ready and can be shown.
//
// The load starts by itself when the manager starts with a catalogue address; without one
// (the shipped content) nothing is fetched.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/ads_provider.h"
#include "crosspromo/cross_promotion_data.h"
#include "crosspromo/store_id.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/http.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace gp {

class AdsManager;

class CrossPromotionManager : public Component {
  GP_COMPONENT(CrossPromotionManager)
 public:
  // Caps on what the catalogue server and the creative hosts may send.
  static constexpr std::size_t kMaxCatalogueBytes = 1u << 20;
  static constexpr std::size_t kMaxCreativeBytes = 8u << 20;
  static constexpr int kMaxCreativeSide = 4096;
  // Waits between failed attempts: the first, doubling up to the cap (frame-time seconds).
  static constexpr double kFirstRetrySeconds = 1;
  static constexpr double kMaxRetrySeconds = 300;
  // Downloads of one creative that may fail in a row before its entry is passed over.
  static constexpr std::int32_t kMaxCreativeAttempts = 5;
  // The banner refresh times a catalogue may give, in seconds; others give the default.
  static constexpr std::int32_t kMinBannerRefreshSeconds = 1;
  static constexpr std::int32_t kMaxBannerRefreshSeconds = 3600;
  static constexpr std::int32_t kDefaultBannerRefreshSeconds = 10;
  static constexpr const char* kInterstitialCallbackText = "Cross-promotion Interstitial";

  ResultCallback _onCompleteInterstitialAdCallBack;
  ResultCallback _onFailedInterstitialAdCallBack;
  ResultCallback _onSkippedInterstitialAdCallBack;
  Ref<GameObject> interstitialADPanel;
  Ref<Image> interstitialADImage;
  Ref<Image> _bannerADImage;
  std::string _plistLink;
  std::string _accountName;

  static Ref<CrossPromotionManager> Instance;

  std::string _crossPromotionCommonLinkPath;
  std::optional<CrossPromotionData> crossPromotionData;
  std::vector<std::shared_ptr<Sprite>> interstitialSprites;
  std::vector<std::shared_ptr<Sprite>> bannerSprites;
  std::vector<std::string> bannerStoreID;
  std::vector<std::string> interstitialStoreID;
  std::int32_t _interstitialADCounter = 0;
  std::int32_t _currentInterstitialADIndex = 0;
  bool _isCrossPromotionInterstitialReady = false;
  std::int32_t _bannerADCounter = 0;
  std::int32_t _currentBannerADIndex = 0;
  bool _isCrossPromotionBannerReady = false;

  void Fields(FieldVisitor& v) override;
  void Operations(OperationList& ops) override;
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  // ---- the catalogue ----------------------------------------------------------------
  // Calls onInitialized once a catalogue is known (at once when it already is).
  void Initialize(std::function<void()> onInitialized);
  void LoadCrossPromotionData();
  void LoadDataFileFromLocal();
  Routine LoadDataFileFromServer(double waitSeconds = 0);
  static std::optional<CrossPromotionData> JsonConverter(const std::string& jsonString);

  // ---- the creatives -----------------------------------------------------------------
  Routine LoadingCrossPromotionInterstitialADImageFromServer(double waitSeconds = 0);
  Routine LoadingCrossPromotionBannerADImageFromServer(double waitSeconds = 0);
  void LoadingCrossPromotionInterstitialADImageFromLocal();
  void LoadingCrossPromotionBannerADImageFromLocal();
  void LoadCrossPromotionInterstitialADFromServer();
  void LoadCrossPromotionBannerADFromServer();
  static bool IsAppInstalled(const std::string& bundleID);

  // ---- the display -------------------------------------------------------------------
  void ShowCrossPromotionInterstitialAD(ResultCallback onCompleteCallBack,
                                        ResultCallback onSkippedCallBack,
                                        ResultCallback onFailedCallBack);
  void OnCrossPromotionInterstitialADClicked();
  void OnCrossPromotionInterstitialADClosed();
  bool IsCrossPromotionInterstitialIsLoaded() const { return _isCrossPromotionInterstitialReady; }
  void ShowCrossPromotionBannerAD();
  void RefreshCrossPromotionBannerAD();
  void OnCrossPromotionBannerClicked();
  bool IsCrossPromotionBannerIsLoaded() const { return _isCrossPromotionBannerReady; }
  void HideCrossPromotionBanner();

  // The cross-promotion folder and a creative's file in it.
  std::string FolderPath() const;
  std::string CreativePath(const char* fileStem, std::int32_t catalogueIndex) const;
  // "market://details?id=" and the store id.
  static std::string StoreLink(const std::string& storeID);

 private:
  struct Chain;
  static const Chain kInterstitialChain;
  static const Chain kBannerChain;

  void CatalogueKnown();
  std::string CommonLinkPath() const;
  std::string ReadCatalogueFile(const std::string& path) const;
  Routine ServerChainRun(const Chain& chain, double waitSeconds);
  void StartServerChainRun(const Chain& chain, double waitSeconds);
  void LocalChain(const Chain& chain);
  bool PassesOver(const Chain& chain, std::int32_t index, const CreativeEntry& entry,
                  CreativeUse use) const;
  void CreativeFailed(const Chain& chain);
  static void RemoveIfNotAFile(const std::string& path);
  static std::shared_ptr<Sprite> ReadCachedCreative(const std::string& path, std::string& fault);
  static double NextRetry(double& retrySeconds);
  void SilenceAudio();
  void RestoreAudio();
  void OpenStorePage(const std::string& storeID);
  void AskAdsManagerForBanner();
  static AdsManager* NetworkBannerOwner();
  void HideNetworkBanner();
  void GiveNetworkBannerBack();

  std::vector<std::function<void()>> _onInitialized;
  double _fetchRetrySeconds = 0;
  double _interstitialRetrySeconds = 0;
  double _bannerRetrySeconds = 0;
  std::int32_t _interstitialFailures = 0;
  std::int32_t _bannerFailures = 0;
  // Every audio source silenced by the interstitial, with the volume it had.
  std::vector<std::pair<Ref<AudioSourceComponent>, float>> _volumesBeforeInterstitial;
  bool _audioSilenced = false;
  bool _listenerTurnedOff = false;
  bool _networkBannerHidden = false;
};

}  // namespace gp
