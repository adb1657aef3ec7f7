/*
 * Gives cross-promotion tests an engine scene with a manager in it, a local web server to load
 * from and a clock they drive by hand. A test serves a catalogue and pictures, calls MakeManager
 * with the catalogue address, steps frames until a condition holds, and then looks at the manager,
 * the panel and banner, the log or the cache folder. RunUntil, RunFrames and RunSeconds all move
 * time through Step, so the sockets are waited on and log times are noted in each of them.
 */
#pragma once
// A cross-promotion manager wired to an interstitial panel and a banner, a real catalogue
// server on 127.0.0.1 and helpers that write catalogues and creatives.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "crosspromo/cross_promotion_manager.h"
#include "platform/files.h"
#include "platform/http/http_service.h"
#include "platform/render.h"
#include "platform/serialization.h"
#include "platform/ui.h"
#include "support/engine_fixture.h"
#include "support/local_web_server.h"

namespace gp::testing {

struct Entry {
  std::string storeID;
  std::string portrait;
  std::string landscape;
};

// Adds quotes but escapes nothing, so the text must hold no quote, backslash or control character,
// or the catalogue stops being valid JSON.
inline std::string JsonText(const std::string& text) {
  return "\"" + text + "\"";
}

inline std::string EntriesJson(const std::vector<Entry>& entries) {
  std::string json = "[";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) json += ",";
    json += R"({"storeID":)" + JsonText(entries[i].storeID) + R"(,"portraitImagePath":)" +
            JsonText(entries[i].portrait) + R"(,"landscapeImagePath":)" +
            JsonText(entries[i].landscape) + "}";
  }
  return json + "]";
}

// A catalogue document; refresh absent leaves the key out.
inline std::string CatalogueJson(const std::vector<Entry>& interstitials,
                                 const std::vector<Entry>& banners,
                                 std::optional<int> refresh = std::nullopt) {
  // Left open so that the refresh time can still join this object; the two braces at the end of
  // the return close it and then the document. With refresh 3 the tail reads
  // ,"bannerRefreshTime":3}}.
  std::string banner = R"({"bannerDataList":)" + EntriesJson(banners);
  if (refresh) banner += R"(,"bannerRefreshTime":)" + std::to_string(*refresh);
  return R"({"interstitialGamesList":{"interstitialDataList":)" + EntriesJson(interstitials) +
         R"(},"bannerGamesList":)" + banner + "}}";
}

inline std::string PngText(int width, int height, Rgba8 fill) {
  // The string is only a byte buffer for the server: building it from iterators keeps the zero
  // bytes inside a PNG.
  const auto bytes = EncodePng(Texture(width, height, fill));
  return std::string(bytes.begin(), bytes.end());
}

// The catalogue file for a text, written out byte by byte.
inline std::vector<std::uint8_t> ExpectedCatalogueFile(const std::string& text) {
  std::vector<std::uint8_t> bytes = {0x00, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0,
                                     0,    0, 0, 0, 0, 0,    0x06, 1,    0,    0, 0};
  // The length goes out in groups of 7 bits, lowest first, with the high bit set while more groups
  // follow. For 300 bytes, 300 & 0x7f is 44 and 2 is left over, giving 0xac and then 0x02; a
  // length below 128 takes one byte.
  std::size_t length = text.size();
  do {
    std::uint8_t group = length & 0x7f;
    length >>= 7;
    if (length) group |= 0x80;
    bytes.push_back(group);
  } while (length);
  bytes.insert(bytes.end(), text.begin(), text.end());
  bytes.push_back(0x0b);
  return bytes;
}

class CrossPromoTest : public EngineTest {
 protected:
  static constexpr const char* kAccount = "TestAccount";
  static constexpr const char* kOwnId = "com.brightpebble.gempaint";

  void SetUp() override {
    EngineTest::SetUp();
    // Instance is static and outlives a test, so it is cleared to keep an earlier test's manager
    // out of this one.
    CrossPromotionManager::Instance = nullptr;
  }

  LocalWebServer& server() { return server_; }

  // A manager as the content wires it; it starts on the next frame.
  CrossPromotionManager& MakeManager(const std::string& plistLink) {
    GameObject& canvas = engine().CreateGameObject("CrossPromotionCanvas");
    canvas.AddComponent<Canvas>();
    GameObject& panel = canvas.CreateChild("InterstitialPanel");
    panel.AddComponent<RectTransform>();
    GameObject& pictureObject = panel.CreateChild("Picture");
    pictureObject.AddComponent<RectTransform>();
    Image& picture = pictureObject.AddComponent<Image>();
    // Panel and banner start hidden, so a test that finds them active knows they were turned on
    // after the setup.
    panel.SetActive(false);
    GameObject& bannerObject = canvas.CreateChild("Banner");
    bannerObject.AddComponent<RectTransform>();
    Image& banner = bannerObject.AddComponent<Image>();
    bannerObject.SetActive(false);

    GameObject& object = engine().CreateGameObject("CrossPromotionManager");
    CrossPromotionManager& manager = object.AddComponent<CrossPromotionManager>();
    manager.interstitialADPanel = Ref<GameObject>(&panel);
    manager.interstitialADImage = Ref<Image>(&picture);
    manager._bannerADImage = Ref<Image>(&banner);
    // Folder() builds its path from the same constant; if the two differed, the cache checks would
    // look in the wrong place.
    manager._accountName = kAccount;
    manager._plistLink = plistLink;
    // Plain pointers into the latest scene: the next call replaces them, and they must not be used
    // once their objects are destroyed.
    panel_ = &panel;
    picture_ = &picture;
    banner_ = &banner;
    return manager;
  }

  // Steps frames, waiting a little for the sockets in between, until done() or until
  // `realSeconds` have passed. Records the frame time at which each log line appeared.
  bool RunUntil(const std::function<bool()>& done, double realSeconds = 10) {
    // The limit is real time, not frame time, so a run can cover pauses that add up to more engine
    // seconds than this. done() is asked before the first step, so a condition that already holds
    // runs no frame.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Step();
    }
    return true;
  }
  void Step() {
    engine().Service<http::HttpService>().WaitForActivity(2);
    engine().Step();
    NoteLineTimes();
  }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i)
      Step();
  }
  void RunSeconds(double seconds) {
    const double end = engine().time() + seconds;
    // The small margin absorbs rounding in the summed frame times, which could otherwise cost one
    // extra frame. With frames of 1/60 s, 0.2 s takes 12 steps.
    while (engine().time() + 1e-9 < end)
      Step();
  }

  // The frame times at which lines with exactly this text were logged.
  std::vector<double> TimesOf(const std::string& text) {
    // Lines logged since the last step have no time yet; without this call the index below could
    // run past the end of lineTimes_.
    NoteLineTimes();
    std::vector<double> times;
    const auto& lines = log().Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].text == text) times.push_back(lineTimes_[i]);
    }
    return times;
  }

  // The lines that begin with "CrossPromotion" or name a loaded image, in order.
  std::vector<std::string> PromotionLines() {
    std::vector<std::string> lines;
    for (const auto& text : log().Texts()) {
      // rfind with position 0 can match only at the start, so this is a prefix test. Lines that
      // begin with "Exception" are taken as well.
      if (text.rfind("CrossPromotion", 0) == 0 || text.rfind("Image ", 0) == 0 ||
          text.rfind("Exception", 0) == 0)
        lines.push_back(text);
    }
    return lines;
  }
  std::size_t LinesStartingWith(const std::string& prefix) {
    std::size_t count = 0;
    for (const auto& text : log().Texts())
      count += text.rfind(prefix, 0) == 0;
    return count;
  }

  std::filesystem::path Folder() const { return dataDir() / "CrossPromotionData" / kAccount; }
  std::filesystem::path CatalogueFile() const { return Folder() / "CommonLink.save"; }
  std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) const {
    // A file that cannot be read gives an empty vector, so a comparison fails instead of throwing.
    return ReadFileBytes(path).value_or(std::vector<std::uint8_t>{});
  }
  // Creatives of catalogue index i are served at /i<i>.png and /b<i>.png (portrait) and
  // /il<i>.png, /bl<i>.png (landscape).
  Entry InterstitialEntry(int index, std::string storeID) {
    return {std::move(storeID), server().Url("/i" + std::to_string(index) + ".png"),
            server().Url("/il" + std::to_string(index) + ".png")};
  }
  Entry BannerEntry(int index, std::string storeID) {
    return {std::move(storeID), server().Url("/b" + std::to_string(index) + ".png"),
            server().Url("/bl" + std::to_string(index) + ".png")};
  }
  // The path has to match the one in the catalogue entry, such as /i0.png for InterstitialEntry(0,
  // ...).
  void ServeCreative(const std::string& path, int width, int height, Rgba8 fill) {
    server().Serve(path, PngText(width, height, fill), 200, "image/png");
  }
  void ServeCatalogue(const std::string& json) {
    server().Serve("/catalogue.json", json, 200, "application/json");
  }
  std::string CatalogueUrl() const { return server_.Url("/catalogue.json"); }

  // Dereferences Instance unchecked; SetUp leaves it null, so a manager must be made first.
  CrossPromotionManager& manager() { return *CrossPromotionManager::Instance.Get(); }
  // The two lists become ready independently; a test that needs only one waits on that flag alone.
  bool BothReady() {
    return manager()._isCrossPromotionInterstitialReady && manager()._isCrossPromotionBannerReady;
  }

  GameObject* panel_ = nullptr;
  Image* picture_ = nullptr;
  Image* banner_ = nullptr;

 private:
  void NoteLineTimes() {
    while (lineTimes_.size() < log().Lines().size())
      lineTimes_.push_back(engine().time());
  }

  LocalWebServer server_;
  std::vector<double> lineTimes_;
};

}  // namespace gp::testing
