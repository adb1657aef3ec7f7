// The loading chains: each walks one catalogue list in order, passes over games that are
// installed or are this app (or whose entry cannot be used safely), and loads the creative
// of every other entry into the sprite list, with its store id at the same position.
#include <filesystem>
#include <stdexcept>

#include "crosspromo/cross_promotion_manager.h"
#include "crosspromo/store_id.h"
#include "platform/android.h"
#include "platform/files.h"

namespace gp {

// What tells the interstitial chain from the banner chain.
struct CrossPromotionManager::Chain {
  const char* fileStem;
  const char* serverReading;
  const char* serverSuccess;  // {0} = the counter
  const char* serverFailed;
  const char* serverEnd;
  const char* localReading;
  const char* localSuccess;  // {0} = the counter
  const char* localEnd;
  bool passesFailureUp;
  std::int32_t CrossPromotionManager::*counter;
  std::vector<std::string> CrossPromotionManager::*storeIds;
  std::vector<std::shared_ptr<Sprite>> CrossPromotionManager::*sprites;
  bool CrossPromotionManager::*ready;
  double CrossPromotionManager::*retrySeconds;
  std::int32_t CrossPromotionManager::*failures;
  const char* routineName;
  // The list's entries as (storeID, portrait address, landscape address).
  std::vector<CreativeEntry> (*entries)(const CrossPromotionData&);
};

namespace {

template <class Data>
std::vector<CreativeEntry> EntriesOf(const std::vector<Data>& list) {
  std::vector<CreativeEntry> entries;
  entries.reserve(list.size());
  for (const Data& data : list)
    entries.push_back({data.storeID, data.portraitImagePath, data.landscapeImagePath});
  return entries;
}

std::string WithCounter(const char* line, std::int32_t counter) {
  std::string text(line);
  const auto at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(counter));
  return text;
}

// Anything at the path, also a dangling link or a FIFO.
bool PathExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// Only the upright portrait orientation takes the portrait creative.
CreativeUse CurrentCreativeUse() {
  return Screen::orientation() == ScreenOrientation::Portrait ? CreativeUse::Portrait
                                                              : CreativeUse::Landscape;
}

std::shared_ptr<Sprite> SpriteOf(std::shared_ptr<Texture> texture) {
  if (!texture || texture->Empty()) throw std::runtime_error("the creative has no picture");
  auto sprite = std::make_shared<Sprite>();
  sprite->name = texture->name;
  sprite->texture = std::move(texture);
  sprite->pivot = {0.5f, 0.5f};
  sprite->pixelsPerUnit = 100;
  return sprite;
}

}  // namespace

const CrossPromotionManager::Chain CrossPromotionManager::kInterstitialChain = {
    "Interstitial",
    "CrossPromotion: Reading Interstitial AD Image from Server...",
    "Image {0} Loaded Successfully.",
    "CrossPromotion: Unable to load Interstitial image from server!",
    "CrossPromotion: All Interstitial AD Images Loaded From Server!",
    "CrossPromotion: Reading Interstitial AD Image from local...",
    "CrossPromotion: Interstitial Image {0} Loaded Successfully.",
    "CrossPromotion: All Interstitial AD Images Loaded From Local!",
    false,
    &CrossPromotionManager::_interstitialADCounter,
    &CrossPromotionManager::interstitialStoreID,
    &CrossPromotionManager::interstitialSprites,
    &CrossPromotionManager::_isCrossPromotionInterstitialReady,
    &CrossPromotionManager::_interstitialRetrySeconds,
    &CrossPromotionManager::_interstitialFailures,
    "LoadingCrossPromotionInterstitialADImageFromServer",
    [](const CrossPromotionData& data) {
      return EntriesOf(data.interstitialGamesList.interstitialDataList);
    },
};

const CrossPromotionManager::Chain CrossPromotionManager::kBannerChain = {
    "Banner",
    "CrossPromotion: Reading Banner AD Image from Server...",
    "CrossPromotion: Banner Image {0} Loaded Successfully.",
    "CrossPromotion: Unable to load banner image from server!",
    "CrossPromotion: All Banner AD Images Loaded From Server!",
    "CrossPromotion: Reading banner AD Image from local...",
    "CrossPromotion: Banner Image {0} Loaded Successfully.",
    "CrossPromotion: All Banner AD Images Loaded From Local!",
    true,
    &CrossPromotionManager::_bannerADCounter,
    &CrossPromotionManager::bannerStoreID,
    &CrossPromotionManager::bannerSprites,
    &CrossPromotionManager::_isCrossPromotionBannerReady,
    &CrossPromotionManager::_bannerRetrySeconds,
    &CrossPromotionManager::_bannerFailures,
    "LoadingCrossPromotionBannerADImageFromServer",
    [](const CrossPromotionData& data) { return EntriesOf(data.bannerGamesList.bannerDataList); },
};

std::string CrossPromotionManager::CreativePath(const char* fileStem,
                                                std::int32_t catalogueIndex) const {
  return Application::persistentDataPath() + "/CrossPromotionData/" + _accountName + "/" +
         fileStem + std::to_string(catalogueIndex) + ".png";
}

bool CrossPromotionManager::IsAppInstalled(const std::string& bundleID) {
  std::optional<AndroidPackageManager> packageManager;
  try {
    packageManager.emplace(AndroidActivity::Current().getPackageManager());
  } catch (const std::exception& e) {
    Log::Info(std::string("CrossPromotion: Exception : ") + e.what() + " , ID:" + bundleID);
    return false;
  }
  try {
    return packageManager->getLaunchIntentForPackage(bundleID).has_value();
  } catch (const std::exception& e) {
    Log::Info(std::string("CrossPromotion: Exception") + e.what());
    return false;
  }
}

// The skip test. Besides installed games and this app itself, an entry whose store id is
// not a package name, whose creative addresses are not web addresses, or that has no
// creative for this use is passed over: catalogue values are outside input and must not
// reach the store link or the downloader.
bool CrossPromotionManager::PassesOver(const Chain& chain, std::int32_t index,
                                       const CreativeEntry& entry, CreativeUse use) const {
  if (const std::string fault = EntryFault(entry, use); !fault.empty()) {
    Log::Info("CrossPromotion: " + std::string(chain.fileStem) + " entry " + std::to_string(index) +
              " passed over: " + fault);
    return true;
  }
  return IsAppInstalled(entry.storeID) || entry.storeID == Application::identifier();
}

// ---- server chains ---------------------------------------------------------------------

Routine CrossPromotionManager::LoadingCrossPromotionInterstitialADImageFromServer(
    double waitSeconds) {
  return ServerChainRun(kInterstitialChain, waitSeconds);
}

Routine CrossPromotionManager::LoadingCrossPromotionBannerADImageFromServer(double waitSeconds) {
  return ServerChainRun(kBannerChain, waitSeconds);
}

void CrossPromotionManager::LoadCrossPromotionInterstitialADFromServer() {
  StartServerChainRun(kInterstitialChain, 0);
}

void CrossPromotionManager::LoadCrossPromotionBannerADFromServer() {
  StartServerChainRun(kBannerChain, 0);
}

void CrossPromotionManager::StartServerChainRun(const Chain& chain, double waitSeconds) {
  StartCoroutine(chain.routineName, ServerChainRun(chain, waitSeconds));
}

// One run handles one entry and starts a fresh run for the next; entries passed over are
// stepped across within the run.
Routine CrossPromotionManager::ServerChainRun(const Chain& chain, double waitSeconds) {
  if (waitSeconds > 0) co_await WaitForSeconds(waitSeconds);
  if (!crossPromotionData) {
    Log::Info("CrossPromotion: Exception : there is no catalogue to load");
    co_return;
  }
  std::int32_t& counter = this->*chain.counter;
  const std::vector<CreativeEntry> entries = chain.entries(*crossPromotionData);
  const auto count = static_cast<std::int32_t>(entries.size());
  const CreativeUse use = CurrentCreativeUse();
  const bool portrait = use == CreativeUse::Portrait;
  while (counter < count &&
         PassesOver(chain, counter, entries[static_cast<std::size_t>(counter)], use))
    ++counter;
  if (counter >= count) {
    Log::Info(chain.serverEnd);
    this->*chain.ready = true;
    co_return;
  }
  const CreativeEntry entry = entries[static_cast<std::size_t>(counter)];
  const std::string path = CreativePath(chain.fileStem, counter);
  Log::Info(chain.serverReading);
  WebRequestLimits limits;
  limits.maxBodyBytes = kMaxCreativeBytes;
  limits.maxPictureSide = kMaxCreativeSide;
  auto request =
      WebRequest::GetTexture(portrait ? entry.portraitImagePath : entry.landscapeImagePath, limits);
  co_await request;
  if (request->result() != WebRequestResult::Success) {
    Log::Info(std::string(chain.serverFailed) + " (" + request->FailureReason() + ")");
    request.reset();
    CreativeFailed(chain);
    co_return;
  }
  this->*chain.retrySeconds = 0;
  this->*chain.failures = 0;
  std::shared_ptr<Sprite> sprite;
  try {
    sprite = SpriteOf(request->texture());
  } catch (const std::exception& e) {
    Log::Error(e.what());
    co_return;
  }
  request.reset();
  try {
    RemoveIfNotAFile(path);
    if (auto saved = SavePngFile(path, *sprite->texture); !saved.Ok())
      throw std::runtime_error(saved.error);
    (this->*chain.storeIds).push_back(entry.storeID);
    (this->*chain.sprites).push_back(sprite);
    Log::Info(WithCounter(chain.serverSuccess, counter));
    ++counter;
  } catch (const std::exception& e) {
    Log::Info(std::string("Exception : ") + e.what());
    co_return;
  }
  StartServerChainRun(chain, 0);
}

// The same entry is asked for again after a pause that doubles with every failure; after
// kMaxCreativeAttempts failures in a row it is passed over and the chain goes on.
void CrossPromotionManager::CreativeFailed(const Chain& chain) {
  std::int32_t& failures = this->*chain.failures;
  if (++failures < kMaxCreativeAttempts) {
    StartServerChainRun(chain, NextRetry(this->*chain.retrySeconds));
    return;
  }
  std::int32_t& counter = this->*chain.counter;
  Log::Error("CrossPromotion: " + std::string(chain.fileStem) + " entry " +
             std::to_string(counter) + " passed over after " + std::to_string(failures) +
             " failed downloads");
  failures = 0;
  this->*chain.retrySeconds = 0;
  ++counter;
  StartServerChainRun(chain, 0);
}

// A cached creative's place taken by a FIFO, device or socket is cleared so that the picture
// can be written there; a folder or a link is left to the writer, which refuses it.
void CrossPromotionManager::RemoveIfNotAFile(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  if (error || !std::filesystem::exists(status)) return;
  if (std::filesystem::is_regular_file(status) || std::filesystem::is_directory(status) ||
      std::filesystem::is_symlink(status))
    return;
  DeleteFile(path);
}

// ---- local chains ----------------------------------------------------------------------

void CrossPromotionManager::LoadingCrossPromotionInterstitialADImageFromLocal() {
  LocalChain(kInterstitialChain);
}

void CrossPromotionManager::LoadingCrossPromotionBannerADImageFromLocal() {
  LocalChain(kBannerChain);
}

// A cached creative that cannot be used (unreadable, not a regular file, not a picture) is
// fetched again from its address: the server chain takes over from this entry. A creative
// that was never written fails the chain.
void CrossPromotionManager::LocalChain(const Chain& chain) {
  try {
    if (!crossPromotionData) throw std::runtime_error("there is no catalogue to load");
    std::int32_t& counter = this->*chain.counter;
    const std::vector<CreativeEntry> entries = chain.entries(*crossPromotionData);
    const auto count = static_cast<std::int32_t>(entries.size());
    while (true) {
      if (counter >= count) {
        Log::Info(chain.localEnd);
        this->*chain.ready = true;
        return;
      }
      const CreativeEntry& entry = entries[static_cast<std::size_t>(counter)];
      if (PassesOver(chain, counter, entry, CreativeUse::Either)) {
        ++counter;
        continue;
      }
      const std::string path = CreativePath(chain.fileStem, counter);
      // An entry with the creative of one orientation only has no file when it was passed
      // over in the other: in its own orientation it is fetched now, else passed over again.
      if (!PathExists(path) &&
          !(entry.portraitImagePath.empty() == entry.landscapeImagePath.empty())) {
        if (PassesOver(chain, counter, entry, CurrentCreativeUse())) {
          ++counter;
          continue;
        }
        StartServerChainRun(chain, 0);
        return;
      }
      Log::Info(chain.localReading);
      std::string fault;
      std::shared_ptr<Sprite> sprite = ReadCachedCreative(path, fault);
      if (!sprite) {
        Log::Info("CrossPromotion: Exception : " + fault + "; fetching it again from its address");
        StartServerChainRun(chain, 0);
        return;
      }
      (this->*chain.storeIds).push_back(entry.storeID);
      (this->*chain.sprites).push_back(std::move(sprite));
      Log::Info(WithCounter(chain.localSuccess, counter));
      ++counter;
    }
  } catch (const std::exception& e) {
    Log::Info(std::string("CrossPromotion: Exception : ") + e.what());
    if (chain.passesFailureUp) throw;
  }
}

// The sprite of a cached creative, or none with the fault. Only a regular file is read, so
// a FIFO or device in its place never blocks. Throws FileError when there is no file.
std::shared_ptr<Sprite> CrossPromotionManager::ReadCachedCreative(const std::string& path,
                                                                  std::string& fault) {
  if (!PathExists(path)) throw FileError("cannot open file", path, "No such file or directory");
  std::string reason;
  const auto bytes = ReadRegularFile(path, kMaxCreativeBytes, &reason);
  if (!bytes) {
    fault = path + " cannot be read: " + reason;
    return nullptr;
  }
  PngLimits limits;
  limits.max_width = kMaxCreativeSide;
  limits.max_height = kMaxCreativeSide;
  PngDecodeResult decoded = DecodePng(*bytes, limits);
  if (!decoded.Ok() || !decoded.texture || decoded.texture->Empty()) {
    fault = path + " is not a picture: " + decoded.error;
    return nullptr;
  }
  return SpriteOf(std::move(decoded.texture));
}

}  // namespace gp
