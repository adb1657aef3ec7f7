// The manager's fields, its start and the catalogue: read the catalogue file when there is
// one, else fetch the document from the server, cache it and start the loading chains.
#include "crosspromo/cross_promotion_manager.h"

#include <algorithm>
#include <stdexcept>

#include "crosspromo/catalogue_file_size.h"
#include "platform/files.h"
#include "platform/serialization.h"

namespace gp {

Ref<CrossPromotionManager> CrossPromotionManager::Instance;

// Only the panel, the pictures, the address and the account name are visited; the catalogue,
// sprites, counters and ready flags are built up at run time.
void CrossPromotionManager::Fields(FieldVisitor& v) {
  Field(v, "interstitialADPanel", interstitialADPanel);
  Field(v, "interstitialADImage", interstitialADImage);
  Field(v, "_bannerADImage", _bannerADImage);
  Field(v, "_plistLink", _plistLink);
  Field(v, "_accountName", _accountName);
}

void CrossPromotionManager::Operations(OperationList& ops) {
  ops.Add("OnCrossPromotionInterstitialADClicked",
          [this] { OnCrossPromotionInterstitialADClicked(); });
  ops.Add("OnCrossPromotionInterstitialADClosed",
          [this] { OnCrossPromotionInterstitialADClosed(); });
  // ShowCrossPromotionBannerAD and HideCrossPromotionBanner start and cancel the repeating call by
  // this same text, so a rename has to be made in both places.
  ops.Add("RefreshCrossPromotionBannerAD", [this] { RefreshCrossPromotionBannerAD(); });
  ops.Add("OnCrossPromotionBannerClicked", [this] { OnCrossPromotionBannerClicked(); });
  ops.Add("HideCrossPromotionBanner", [this] { HideCrossPromotionBanner(); });
}

// The last manager created is the instance.
void CrossPromotionManager::Awake() {
  TakeInstance(Instance, *this);
}

void CrossPromotionManager::Start() {
  if (!_plistLink.empty()) LoadCrossPromotionData();
}

// An empty callback is ignored. Otherwise it runs exactly once: inside this call when the
// catalogue is already held, or later from CatalogueKnown.
void CrossPromotionManager::Initialize(std::function<void()> onInitialized) {
  if (!onInitialized) return;
  if (crossPromotionData) {
    onInitialized();
    return;
  }
  _onInitialized.push_back(std::move(onInitialized));
}

// Callers set crossPromotionData first. The list is emptied before the loop, so a callback that
// calls Initialize again runs at once and cannot disturb the iteration.
void CrossPromotionManager::CatalogueKnown() {
  auto waiting = std::exchange(_onInitialized, {});
  for (auto& onInitialized : waiting)
    onInitialized();
}

std::string CrossPromotionManager::FolderPath() const {
  return Application::persistentDataPath() + "/CrossPromotionData/" + _accountName;
}

std::string CrossPromotionManager::CommonLinkPath() const {
  return FolderPath() + "/CommonLink.save";
}

// Sets the path that LoadDataFileFromServer later writes to, so this has to run before a fetch. A
// file already present is used without asking the server.
void CrossPromotionManager::LoadCrossPromotionData() {
  try {
    _crossPromotionCommonLinkPath = CommonLinkPath();
    if (FileExists(_crossPromotionCommonLinkPath)) {
      Log::Info("CrossPromotion: File Found! Loading from file");
      LoadDataFileFromLocal();
    } else {
      Log::Info("CrossPromotion: No file found! Loading  from server");
      StartCoroutine("LoadDataFileFromServer", LoadDataFileFromServer());
    }
  } catch (const std::exception& e) {
    Log::Info(std::string("CrossPromotion: Exception : ") + e.what());
  }
}

// The catalogue file is read only when it is a regular file, so that a FIFO or device in
// its place never blocks; one that cannot be read counts as one that cannot be opened.
void CrossPromotionManager::LoadDataFileFromLocal() {
  std::optional<std::vector<std::uint8_t>> stream;
  try {
    _crossPromotionCommonLinkPath = CommonLinkPath();
    std::string reason;
    // The limit is the serialized size allowed for the largest accepted catalogue text, not the
    // text limit itself, because the file wraps the text in a stream.
    stream = ReadRegularFile(_crossPromotionCommonLinkPath, NrbfStreamBytesFor(kMaxCatalogueBytes),
                             &reason);
    if (!stream) throw FileError("cannot open file", _crossPromotionCommonLinkPath, reason);
  } catch (const std::exception& e) {
    Log::Info(std::string("CrossPromotion: Exception : ") + e.what());
    // A file that cannot be read ends the load here; only one that was read but failed afterwards
    // goes on to the server.
    return;
  }
  try {
    const auto text = NrbfReadString(*stream);
    if (!text) throw std::runtime_error("the catalogue file is not a serialized string");
    crossPromotionData = JsonConverter(*text);
    // Waiting callbacks run before the chains below start, so they can rely on the catalogue but
    // not on the creatives.
    if (crossPromotionData) CatalogueKnown();
    LoadingCrossPromotionInterstitialADImageFromLocal();
    LoadingCrossPromotionBannerADImageFromLocal();
  } catch (const std::exception&) {
    Log::Info(
        "CrossPromotion: <color=Red>Error while opening CommonLink.plist file locally!</color>");
    // The fetched document is written to the same path, replacing the file that failed.
    StartCoroutine("LoadDataFileFromServer", LoadDataFileFromServer());
  }
}

// Updates the caller's stored wait and returns it. From 0 the results run 1, 2, 4 and so on to
// 256, then 300, since 512 is over the cap.
double CrossPromotionManager::NextRetry(double& retrySeconds) {
  retrySeconds =
      retrySeconds <= 0 ? kFirstRetrySeconds : std::min(retrySeconds * 2, kMaxRetrySeconds);
  return retrySeconds;
}

Routine CrossPromotionManager::LoadDataFileFromServer(double waitSeconds) {
  if (waitSeconds > 0) co_await WaitForSeconds(waitSeconds);
  Log::Info("CrossPromotion: Loading Data from server...");
  WebRequestLimits limits;
  limits.maxBodyBytes = kMaxCatalogueBytes;
  auto request = WebRequest::Get(_plistLink, limits);
  co_await request;
  // A copy of the body, still needed after the request is released below.
  const std::string text = request->text();
  if (request->result() != WebRequestResult::Success) {
    Log::Info("CrossPromotion: Unable to Load Cross promotion! Check your URL! (" +
              request->FailureReason() + ")");
    // Asked again after a pause that doubles with every failure in a row.
    StartCoroutine("LoadDataFileFromServer", LoadDataFileFromServer(NextRetry(_fetchRetrySeconds)));
    // This run ends here; the retry is a new coroutine that does its own waiting.
    co_return;
  }
  // Any later failure starts again from the one-second wait.
  _fetchRetrySeconds = 0;
  request.reset();
  try {
    crossPromotionData = JsonConverter(text);
    Log::Info("CrossPromotion: Data loaded in object....");
    // Announced before the file is written, so a failing disk does not keep the callbacks waiting.
    if (crossPromotionData) CatalogueKnown();
    // The folder has to exist before the file can be written into it.
    CreateFolders(FolderPath());
    WriteFileAtomic(_crossPromotionCommonLinkPath, NrbfWriteString(text));
    if (!crossPromotionData) throw std::runtime_error("there is no catalogue to load");
    // An empty list starts no chain, and the two lists are judged separately, so a catalogue may
    // carry banners alone.
    if (!crossPromotionData->interstitialGamesList.interstitialDataList.empty()) {
      Log::Info("CrossPromotion: Interstitial Data found! Loading started..");
      LoadCrossPromotionInterstitialADFromServer();
    }
    if (!crossPromotionData->bannerGamesList.bannerDataList.empty()) {
      Log::Info("CrossPromotion: Banner Data found! Loading started..");
      LoadCrossPromotionBannerADFromServer();
    }
  } catch (const std::exception& e) {
    Log::Info(std::string("CrossPromotion: Exception : ") + e.what());
  }
}

// Bad text is logged and gives an empty result instead of an exception, so callers must test what
// they get.
std::optional<CrossPromotionData> CrossPromotionManager::JsonConverter(
    const std::string& jsonString) {
  CrossPromotionData data;
  std::string error;
  if (!FromJson(jsonString, data, &error)) {
    Log::Info("CrossPromotion: Exception : " + error);
    return std::nullopt;
  }
  // A reference into data, so the correction below changes the catalogue that is returned. For
  // example 0 or 7200 becomes 10, while 1 and 3600 stay. ShowCrossPromotionBannerAD refuses values
  // outside the same range, so without this step such a catalogue would show no banner.
  std::int32_t& refresh = data.bannerGamesList.bannerRefreshTime;
  if (refresh < kMinBannerRefreshSeconds || refresh > kMaxBannerRefreshSeconds) {
    Log::Error("CrossPromotion: bannerRefreshTime " + std::to_string(refresh) +
               " is outside 1 to 3600 seconds; the banner changes every " +
               std::to_string(kDefaultBannerRefreshSeconds) + " seconds");
    refresh = kDefaultBannerRefreshSeconds;
  }
  return data;
}

GP_REGISTER_COMPONENT(CrossPromotionManager);

}  // namespace gp
