// What the renderer keeps from frame to frame (the items of the scene, merged markers
// and labels, GPU copies) never shows: after any change the next frame draws exactly
// the pixels of a frame made from scratch, and a frame where nothing changed makes
// and uploads nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/layers.h"
#include "scene_render_fixture.h"

namespace gp::testing {
namespace {

// A small prepared board: per cell a block with its marker sprite, its number label on
// "Water" and its hidden gem (an own material), enough cells for merging.
class FrameCacheTest : public SceneRenderTest {
 public:
  static constexpr int kCells = 8;
  using SceneRenderTest::engine;
  using SceneRenderTest::Frame;

  struct Cell {
    GameObject* block = nullptr;
    GameObject* marker = nullptr;
    SpriteRenderer* sprite = nullptr;
    TextLabel* label = nullptr;
    GameObject* gem = nullptr;
    MeshRenderer* gemRenderer = nullptr;
  };

  void SetUp() override {
    SceneRenderTest::SetUp();
    cells_.clear();
    engine().SetScreenSize(kWidth * 3, kHeight * 3);
    Camera& camera = AddCamera(kCells * 0.5f * kHeight / kWidth, Color{0.9f, 0.9f, 1, 1});
    camera.cullingMask = LayerMask::kEverything & ~(1u << LayerMask::kUI);
    markerTexture_ = std::make_shared<Texture>(8, 8, Rgba8{255, 255, 255, 140});
    for (int i = 0; i < 8; ++i)
      markerTexture_->SetPixel32(i, 0, Rgba8{255, 255, 255, 255});
    marker_ = std::make_shared<Sprite>();
    marker_->texture = markerTexture_;
    marker_->pixelsPerUnit = 8 / 0.9f;
    gemMaterial_ = MakeMaterial(Color::White(), ShadingModel::Gem);
    board_ = &engine().CreateGameObject("Board");
    for (int row = 0; row < kCells; ++row) {
      for (int column = 0; column < kCells; ++column) {
        Cell cell;
        cell.block = &board_->CreateChild("Cube");
        cell.block->transform().SetLocalPosition(
            Vec3(column - kCells / 2 + 0.5f, row - kCells / 2 + 0.5f, 0));
        cell.marker = &cell.block->CreateChild("Marker");
        cell.sprite = &cell.marker->AddComponent<SpriteRenderer>();
        cell.sprite->sprite = marker_;
        cell.sprite->color = Color{0, 1, 0, 1};
        GameObject& number = cell.block->CreateChild("Number");
        number.SetLayer(LayerMask::kWater);
        number.transform().SetLocalPosition(Vec3(0, 0, -0.01f));
        cell.label = &number.AddComponent<TextLabel>();
        cell.label->text = std::to_string((row * 7 + column * 3) % 12);
        cell.label->fontSize = 0.45f;
        cell.gem = &cell.block->CreateChild("Gem");
        cell.gem->transform().SetLocalPose(Vec3(0, 0, -0.2f), EulerToQuat(Vec3(0, 0, 0)),
                                           Vec3(0.8f));
        cell.gemRenderer = &cell.gem->AddComponent<MeshRenderer>();
        cell.gemRenderer->mesh = BuiltinMesh("GemRound");
        cell.gemRenderer->sharedMaterial = gemMaterial_;
        cell.gem->SetActive(false);
        cells_.push_back(cell);
      }
    }
  }

  Cell& At(int row, int column) { return cells_[static_cast<std::size_t>(row * kCells + column)]; }

  // A placement as the game makes one: the marker and number go, the gem shows in
  // its group's colour.
  void Place(Cell& cell, Color colour) {
    cell.marker->SetActive(false);
    cell.label->gameObject().SetActive(false);
    cell.gemRenderer->material().color = colour;
    cell.gem->SetActive(true);
  }

  // Moves the camera by `by` and scales what it shows by `zoom`.
  void Pan(const Vec3& by, float zoom) {
    Camera* camera = engine().Find("Camera")->GetComponent<Camera>();
    camera->transform().SetPosition(camera->transform().position() + by);
    camera->orthographicSize = camera->orthographicSize * zoom;
  }

  // Effects spawned on a placed block as the game spawns them: a burst that plays (its
  // particles thrown out of view: where they go is its own random source's to say, which
  // differs between runs) and a glow sprite.
  void SpawnEffect(Cell& cell) {
    GameObject& effect = cell.block->CreateChild("Effect");
    GameObject& stars = effect.CreateChild("Stars");
    stars.transform().SetLocalPosition(Vec3(200, 0, 0));
    auto& burst = stars.AddComponent<ParticleBurst>();
    burst.lifetime = 0.1f;
    burst.size = 0.4f;
    burst.Play();
    auto& glow = effect.CreateChild("Glow").AddComponent<SpriteRenderer>();
    glow.sprite = marker_;
    glow.color = Color{1, 1, 0, 1};
  }

  void DestroyEffect(Cell& cell) {
    engine().Destroy(cell.block->transform().Find("Effect")->gameObject());
  }

  // The placement taken back: marker and number shown again, the gem hidden.
  void Unplace(Cell& cell) {
    cell.marker->SetActive(true);
    cell.label->gameObject().SetActive(true);
    cell.gem->SetActive(false);
  }

  using Step = std::function<void(FrameCacheTest&)>;
  // The screen after each step, each drawn in a frame of its own: from what was kept
  // over all the steps before, or (fresh) from scratch. The statistics of each kept
  // frame go to `stats`.
  std::vector<std::shared_ptr<Texture>> Pictures(const std::vector<Step>& steps, bool fresh,
                                                 std::vector<FrameStats>* stats = nullptr) {
    TearDown();
    SetUp();
    Frame();
    std::vector<std::shared_ptr<Texture>> pictures;
    for (const Step& step : steps) {
      step(*this);
      if (fresh) {
        engine().Step();
        render().ClearCaches();
        render().DrawFrame();
        pictures.push_back(render().ReadScreen());
      } else {
        pictures.push_back(Frame());
        if (stats) stats->push_back(render().lastFrameStats());
      }
    }
    return pictures;
  }

  // The frame as drawn from what was kept, then the same frame drawn from scratch.
  std::pair<std::shared_ptr<Texture>, std::shared_ptr<Texture>> KeptAndFresh() {
    auto kept = Frame();
    render().ClearCaches();
    render().DrawFrame();
    auto fresh = render().ReadScreen();
    return {kept, fresh};
  }

  std::shared_ptr<Texture> markerTexture_;
  std::shared_ptr<Sprite> marker_;
  std::shared_ptr<Material> gemMaterial_;
  GameObject* board_ = nullptr;
  std::vector<Cell> cells_;
};

bool SamePixels(const Texture& a, const Texture& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::ranges::equal(a.Pixels(), b.Pixels());
}

TEST_F(FrameCacheTest, EveryChangeShowsInTheNextFrameAsInAFrameFromScratch) {
  struct Case {
    const char* name;
    std::function<void(FrameCacheTest&)> change;
  };
  const std::vector<Case> cases = {
      {"a placement",
       [](FrameCacheTest& t) {
         t.Place(t.At(3, 4), Color{1, 0.2f, 0.2f, 1});
       }},
      {"three placements, one frame",
       [](FrameCacheTest& t) {
         t.Place(t.At(0, 0), Color{0.2f, 0.2f, 1, 1});
         t.Place(t.At(0, 1), Color{0.2f, 0.2f, 1, 1});
         t.Place(t.At(7, 7), Color{1, 1, 0.2f, 1});
       }},
      {"a block moved",
       [](FrameCacheTest& t) { t.At(2, 2).block->transform().SetLocalPosition(Vec3(0.3f, 0, 0)); }},
      {"a block moved twice",
       [](FrameCacheTest& t) {
         t.At(2, 2).block->transform().SetLocalPosition(Vec3(0.3f, 0, 0));
         t.At(2, 2).block->transform().SetLocalPosition(Vec3(-1.3f, 0.6f, 0));
       }},
      {"a block moved out of view",
       [](FrameCacheTest& t) { t.At(2, 2).block->transform().SetLocalPosition(Vec3(90, 0, 0)); }},
      {"a block moved out of view, then back into it in the next frame",
       [](FrameCacheTest& t) {
         t.At(2, 2).block->transform().SetLocalPosition(Vec3(90, 0, 0));
         t.Frame();
         t.At(2, 2).block->transform().SetLocalPosition(Vec3(0.3f, 0, 0));
       }},
      {"a block moved and another's number changed",
       [](FrameCacheTest& t) {
         t.At(2, 2).block->transform().SetLocalPosition(Vec3(0.3f, 0, 0));
         t.At(6, 1).label->text = "42";
       }},
      {"a number moved under its block",
       [](FrameCacheTest& t) {
         t.At(3, 3).label->transform().SetLocalPosition(Vec3(0.2f, 0.25f, -0.01f));
       }},
      {"the camera moved",
       [](FrameCacheTest& t) {
         Camera* camera = t.engine().Find("Camera")->GetComponent<Camera>();
         camera->transform().SetPosition(camera->transform().position() + Vec3(0.6f, 0.3f, 0));
       }},
      {"the board moved",
       [](FrameCacheTest& t) { t.board_->transform().SetPosition(Vec3(0.7f, -0.4f, 0)); }},
      {"the board turned",
       [](FrameCacheTest& t) { t.board_->transform().SetEulerAngles(Vec3(0, 0, 20)); }},
      {"a marker scaled",
       [](FrameCacheTest& t) { t.At(5, 1).marker->transform().SetLocalScale(Vec3(0.5f)); }},
      {"a marker hidden", [](FrameCacheTest& t) { t.At(4, 4).marker->SetActive(false); }},
      {"a block hidden", [](FrameCacheTest& t) { t.At(1, 6).block->SetActive(false); }},
      {"the board hidden", [](FrameCacheTest& t) { t.board_->SetActive(false); }},
      {"a sprite renderer disabled",
       [](FrameCacheTest& t) { t.At(6, 3).sprite->SetEnabled(false); }},
      {"a label disabled", [](FrameCacheTest& t) { t.At(6, 3).label->SetEnabled(false); }},
      {"a marker recoloured",
       [](FrameCacheTest& t) {
         t.At(2, 5).sprite->color = Color{1, 0, 1, 1};
       }},
      {"every marker recoloured",
       [](FrameCacheTest& t) {
         for (Cell& cell : t.cells_)
           cell.sprite->color = Color{0, 0.5f, 1, 1};
       }},
      {"a marker given a material",
       [](FrameCacheTest& t) {
         t.At(3, 3).sprite->sharedMaterial = MakeMaterial(Color{1, 0.5f, 0.5f, 1});
       }},
      {"a gem shown, then its own material recoloured",
       [](FrameCacheTest& t) {
         t.At(1, 1).gem->SetActive(true);
         t.At(1, 1).gemRenderer->material().color = Color{0, 1, 1, 1};
       }},
      {"a number changed", [](FrameCacheTest& t) { t.At(4, 2).label->text = "99"; }},
      {"a number emptied", [](FrameCacheTest& t) { t.At(4, 2).label->text = ""; }},
      {"a number resized", [](FrameCacheTest& t) { t.At(0, 5).label->fontSize = 0.8f; }},
      {"a number recoloured",
       [](FrameCacheTest& t) {
         t.At(0, 5).label->color = Color{1, 0, 0, 1};
       }},
      {"a number aligned left",
       [](FrameCacheTest& t) { t.At(0, 5).label->alignment = Align::Left; }},
      {"a marker's sprite swapped",
       [](FrameCacheTest& t) {
         auto other = std::make_shared<Sprite>();
         other->texture = std::make_shared<Texture>(4, 4, Rgba8{255, 0, 0, 255});
         other->pixelsPerUnit = 4 / 0.5f;
         t.At(5, 5).sprite->sprite = other;
       }},
      {"the markers' picture repainted",
       [](FrameCacheTest& t) {
         t.markerTexture_->Fill(Rgba8{255, 255, 255, 40});
       }},
      {"the markers' sprite resized",
       [](FrameCacheTest& t) { t.marker_->pixelsPerUnit = t.marker_->pixelsPerUnit * 2; }},
      {"a marker moved to another block",
       [](FrameCacheTest& t) {
         t.At(0, 0).marker->transform().SetParent(&t.At(7, 0).block->transform(), false);
       }},
      {"a number moved to another layer",
       [](FrameCacheTest& t) { t.At(6, 6).label->gameObject().SetLayer(LayerMask::kUI); }},
      {"a block destroyed", [](FrameCacheTest& t) { t.engine().Destroy(*t.At(3, 6).block); }},
      {"a marker's renderer destroyed",
       [](FrameCacheTest& t) { t.engine().Destroy(*t.At(2, 6).sprite); }},
      {"a block added",
       [](FrameCacheTest& t) {
         GameObject& block = t.board_->CreateChild("Extra");
         block.transform().SetLocalPosition(Vec3(0.5f, 0.5f, -0.05f));
         auto& sprite = block.AddComponent<SpriteRenderer>();
         sprite.sprite = t.marker_;
         sprite.color = Color{0, 1, 0, 1};
         block.AddComponent<TextLabel>().text = "7";
       }},
      {"a hidden block shown again in the next frame",
       [](FrameCacheTest& t) {
         t.At(1, 2).block->SetActive(false);
         t.Frame();
         t.At(1, 2).block->SetActive(true);
         t.At(1, 2).label->text = "5";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Frame();  // everything made and uploaded once
    const auto before = Frame();
    c.change(*this);
    const auto [kept, fresh] = KeptAndFresh();
    EXPECT_TRUE(SamePixels(*kept, *fresh));
    EXPECT_FALSE(SamePixels(*before, *kept)) << "the change does not show at all";
  }
}

TEST_F(FrameCacheTest, AFrameWhereNothingChangedMakesAndUploadsNothing) {
  Frame();
  Frame();
  const FrameStats& stats = render().lastFrameStats();
  EXPECT_GT(stats.items, 0);
  EXPECT_EQ(stats.remadeItems, 0);
  EXPECT_EQ(stats.meshUploads, 0);
  EXPECT_EQ(stats.textureUploads, 0);
  EXPECT_EQ(stats.instanceUploads, 0);
  // A placement makes the one item of its block that shows anew (the gem), uploads the
  // merged meshes it changed (markers, numbers), the instances (a gem more) and here,
  // the first gem shown, the gem's mesh.
  Place(At(2, 3), Color{1, 0, 0, 1});
  Frame();
  EXPECT_EQ(render().lastFrameStats().remadeItems, 1);
  EXPECT_EQ(render().lastFrameStats().meshUploads, 3);
  EXPECT_EQ(render().lastFrameStats().instanceUploads, 1);
  Frame();
  EXPECT_EQ(render().lastFrameStats().remadeItems, 0);
  EXPECT_EQ(render().lastFrameStats().meshUploads, 0);
}

// While only transforms move, the next frame looks at their components alone (and when
// one comes into or goes out of view, or the camera moves, writes the list again from
// what was kept); objects that draw nothing come and go unseen; any other change looks
// at every walked component.
TEST_F(FrameCacheTest, AFrameWhereOnlyTransformsMovedLooksOnlyAtThose) {
  constexpr int kAll = -1;  // every walked component (and any looked at before)
  const int walked = 2 * kCells * kCells;
  Frame();
  Frame();
  EXPECT_EQ(render().lastFrameStats().lookedAt, 0);
  struct Case {
    const char* name;
    std::function<void(FrameCacheTest&)> change;
    int lookedAt;
  };
  const std::vector<Case> cases = {
      {"a block moved (its marker, its number and its hidden gem)",
       [](FrameCacheTest& t) { t.At(2, 2).block->transform().SetLocalPosition(Vec3(0.3f, 0, 0)); },
       3},
      {"two blocks moved",
       [](FrameCacheTest& t) {
         t.At(2, 2).block->transform().SetLocalPosition(Vec3(0.1f, 0, 0));
         t.At(5, 5).block->transform().SetLocalPosition(Vec3(-0.1f, 0, 0));
       },
       6},
      {"a hidden gem moved",
       [](FrameCacheTest& t) { t.At(4, 4).gem->transform().SetLocalPosition(Vec3(0.1f, 0, 0)); },
       1},
      {"an object that draws nothing added, hidden and destroyed",
       [](FrameCacheTest& t) {
         GameObject& empty = t.board_->CreateChild("Empty");
         empty.SetActive(false);
         t.engine().Destroy(empty);
       },
       0},
      {"a marker added (looked at as one enabled is)",
       [](FrameCacheTest& t) {
         t.board_->CreateChild("Extra").AddComponent<SpriteRenderer>().sprite = t.marker_;
       },
       1},
      {"a number's layer changed",
       [](FrameCacheTest& t) { t.At(6, 6).label->gameObject().SetLayer(LayerMask::kDefault); },
       kAll},
      {"a marker recoloured",
       [](FrameCacheTest& t) {
         t.At(2, 5).sprite->color = Color{1, 0, 1, 1};
       },
       1},
      {"a number's text changed", [](FrameCacheTest& t) { t.At(3, 6).label->text = "77"; }, 1},
      {"a gem placed (its marker, its number and its gem, in a material of its own)",
       [](FrameCacheTest& t) {
         t.Place(t.At(4, 1), Color{1, 0, 0, 1});
       },
       3},
      {"a gem placed while the stick moves",
       [](FrameCacheTest& t) {
         t.Place(t.At(4, 2), Color{1, 0, 0, 1});
         t.At(6, 1).block->transform().SetLocalPosition(Vec3(0.1f, 0, 0));
       },
       6},
      {"the material every gem shares recoloured",
       [](FrameCacheTest& t) {
         t.gemMaterial_->color = Color{0, 0, 1, 1};
       },
       kAll},
      {"a gem's own material recoloured once it is placed",
       [](FrameCacheTest& t) {
         t.At(4, 1).gemRenderer->material().color = Color{0, 1, 1, 1};
       },
       kAll},
      {"a block moved out of view (the list written again from what was kept)",
       [](FrameCacheTest& t) { t.At(2, 2).block->transform().SetLocalPosition(Vec3(90, 0, 0)); },
       3},
      {"the block moved back into view",
       [](FrameCacheTest& t) { t.At(2, 2).block->transform().SetLocalPosition(Vec3(0, 0, 0)); }, 3},
      {"the camera moved",
       [](FrameCacheTest& t) {
         Camera* camera = t.engine().Find("Camera")->GetComponent<Camera>();
         camera->transform().SetPosition(camera->transform().position() + Vec3(0.2f, 0, 0));
       },
       0},
      {"the camera zoomed out",
       [](FrameCacheTest& t) {
         Camera* camera = t.engine().Find("Camera")->GetComponent<Camera>();
         camera->orthographicSize = camera->orthographicSize * 1.5f;
       },
       0},
      {"the camera shown a layer more",
       [](FrameCacheTest& t) {
         Camera* camera = t.engine().Find("Camera")->GetComponent<Camera>();
         camera->cullingMask = LayerMask::kEverything;
       },
       kAll},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(*this);
    Frame();
    if (c.lookedAt == kAll) {
      EXPECT_GE(render().lastFrameStats().lookedAt, walked);
    } else {
      EXPECT_EQ(render().lastFrameStats().lookedAt, c.lookedAt);
    }
    Frame();
    EXPECT_EQ(render().lastFrameStats().lookedAt, 0) << "a steady frame looks at nothing";
  }
}

// A burst that starts playing is a change the collector does not follow: the
// scene is walked in that frame (later frames keep the list, see below); a burst that
// does not play is no reason to.
TEST_F(FrameCacheTest, ABurstThatPlaysIsWalkedWithAndOneThatDoesNotIsNot) {
  GameObject& confetti = engine().CreateGameObject("Confetti");
  auto& burst = confetti.AddComponent<ParticleBurst>();
  burst.lifetime = 100;
  burst.size = 0.5f;
  Frame();
  Frame();
  At(1, 1).block->transform().SetLocalPosition(Vec3(0.1f, 0, 0));
  Frame();
  EXPECT_EQ(render().lastFrameStats().lookedAt, 3);
  burst.Play();
  const auto [playing, fresh] = KeptAndFresh();
  EXPECT_TRUE(SamePixels(*playing, *fresh));
  EXPECT_GE(render().lastFrameStats().lookedAt, 2 * kCells * kCells);
  At(1, 1).block->transform().SetLocalPosition(Vec3(0.2f, 0, 0));
  burst.Stop();
  const auto [stopped, freshStopped] = KeptAndFresh();
  EXPECT_TRUE(SamePixels(*stopped, *freshStopped));
  EXPECT_FALSE(SamePixels(*playing, *stopped));
  Frame();
  EXPECT_EQ(render().lastFrameStats().lookedAt, 0);
}

// While a burst plays, its particles are written afresh at the end of the list each
// frame and the rest of the list is kept: frames while it plays look only at what
// changed (nothing, a placement, a block moving, another placement taken back), and
// each is the frame drawn from scratch, the one it stops in too.
TEST_F(FrameCacheTest, FramesWhileABurstPlaysKeepTheRestOfTheList) {
  GameObject& confetti = engine().CreateGameObject("Confetti");
  auto& burst = confetti.AddComponent<ParticleBurst>();
  burst.lifetime = 100;
  burst.size = 0.5f;
  Frame();
  burst.Play();
  Frame();
  // The frame after `change`, from what was kept and then from scratch (the same state);
  // a frame follows to walk once after the caches were cleared.
  std::shared_ptr<Texture> last;
  const auto check = [&](const char* what, const std::function<void()>& change, bool walks) {
    SCOPED_TRACE(what);
    change();
    const auto [kept, fresh] = [&] {
      auto keptFrame = Frame();
      const FrameStats stats = render().lastFrameStats();
      if (!walks) {
        EXPECT_LE(stats.lookedAt, 6) << "the scene was walked";
      }
      render().ClearCaches();
      render().DrawFrame();
      return std::pair{keptFrame, render().ReadScreen()};
    }();
    EXPECT_TRUE(SamePixels(*kept, *fresh));
    last = kept;
    Frame();
  };
  const Color red{1, 0.2f, 0.2f, 1};
  check(
      "nothing else", [] {}, false);
  check(
      "a placement", [&] { Place(At(2, 3), red); }, false);
  check(
      "a block moving", [&] { At(1, 1).block->transform().SetLocalPosition(Vec3(0.1f, 0, 0)); },
      false);
  check(
      "a placement and one taken back",
      [&] {
        Place(At(6, 6), red);
        Unplace(At(2, 3));
      },
      false);
  EXPECT_TRUE(burst.isPlaying());
  const auto playing = last;
  check(
      "the burst stopping", [&] { burst.Stop(); }, true);
  check(
      "after it stopped", [] {}, false);
  EXPECT_FALSE(SamePixels(*playing, *last)) << "the particles do not show";
}

TEST_F(FrameCacheTest, HiddenObjectsAreNotWalked) {
  RenderService& service = render();
  const std::size_t all = service.TrackedDrawables();
  EXPECT_EQ(all, static_cast<std::size_t>(3 * kCells * kCells));
  // The gems are hidden: only markers and numbers are walked.
  EXPECT_EQ(service.WalkedDrawables(), static_cast<std::size_t>(2 * kCells * kCells));
  board_->SetActive(false);
  EXPECT_EQ(service.WalkedDrawables(), 0u);
  board_->SetActive(true);
  Place(At(0, 0), Color{1, 0, 0, 1});
  EXPECT_EQ(service.WalkedDrawables(), static_cast<std::size_t>(2 * kCells * kCells - 1));
  engine().Destroy(*board_);
  EXPECT_EQ(service.WalkedDrawables(), 0u);
}

// Frames that follow one another, each drawn from what the frames before kept (merged
// meshes changed in place, collapsed runs, compaction) and compared with the same
// frame from scratch.
TEST_F(FrameCacheTest, EveryFrameOfASequenceOfChangesIsTheFrameFromScratch) {
  const Color red{1, 0.2f, 0.2f, 1};
  auto place = [red](int row, int column) {
    return [=](FrameCacheTest& t) { t.Place(t.At(row, column), red); };
  };
  auto unplace = [](int row, int column) {
    return [=](FrameCacheTest& t) { t.Unplace(t.At(row, column)); };
  };
  std::vector<Step> inARow;  // scattered over the board, the first cell among them
  for (int i = 0; i < 12; ++i)
    inARow.push_back(place((i * 5) % kCells, (i * 3 + 1) % kCells));
  inARow.push_back(place(0, 0));
  inARow.push_back(place(0, 1));
  std::vector<Step> untilCompacted;  // more collapsed runs than a merged mesh keeps
  for (int i = 0; i < 20; ++i)
    untilCompacted.push_back(place(i / kCells * 3 % kCells, i % kCells));
  std::vector<Step> emptied;  // every marker and number goes, eight blocks a frame
  for (int row = 0; row < kCells; ++row) {
    emptied.push_back([row, red](FrameCacheTest& t) {
      for (int column = 0; column < kCells; ++column)
        t.Place(t.At(row, column), red);
    });
  }
  struct Sequence {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<Sequence> sequences = {
      {"placements in a row", inARow},
      {"a placement, then taken back",
       {place(3, 4), unplace(3, 4), place(3, 4), place(3, 5), unplace(3, 4)}},
      {"a placement taken back with another number",
       {place(2, 2),
        [](FrameCacheTest& t) {
          t.Unplace(t.At(2, 2));
          t.At(2, 2).label->text = "123";
        }}},
      {"two placements and a number changed in one frame", {[red](FrameCacheTest& t) {
         t.Place(t.At(5, 5), red);
         t.Place(t.At(5, 6), red);
         t.At(5, 7).label->text = "8";
       }}},
      {"until the merged meshes are compacted", untilCompacted},
      {"every group emptied", emptied},
      {"a block moving frame after frame, out of view and back",
       {[](FrameCacheTest& t) { t.At(1, 1).block->transform().SetLocalPosition(Vec3(0.2f, 0, 0)); },
        [](FrameCacheTest& t) { t.At(1, 1).block->transform().SetLocalPosition(Vec3(0.4f, 0, 0)); },
        [](FrameCacheTest& t) { t.At(1, 1).block->transform().SetLocalPosition(Vec3(0.6f, 0, 0)); },
        [](FrameCacheTest& t) { t.At(1, 1).block->transform().SetLocalPosition(Vec3(80, 0, 0)); },
        [](FrameCacheTest& t) { t.At(1, 1).block->transform().SetLocalPosition(Vec3(81, 0, 0)); },
        [](FrameCacheTest& t) { t.At(1, 1).block->transform().SetLocalPosition(Vec3(0.8f, 0, 0)); },
        [](FrameCacheTest& t) { t.board_->transform().SetPosition(Vec3(0.1f, 0.1f, 0)); }}},
      {"the camera panning and zooming while a block moves",
       {[](FrameCacheTest& t) { t.Pan(Vec3(0.5f, 0, 0), 1); },
        [](FrameCacheTest& t) { t.Pan(Vec3(0.5f, 0.5f, 0), 0.7f); },
        [](FrameCacheTest& t) {
          t.Pan(Vec3(0.5f, 0.5f, 0), 1);
          t.At(7, 7).block->transform().SetLocalPosition(Vec3(-2.5f, -2.5f, 0));
        },
        [](FrameCacheTest& t) { t.Pan(Vec3(-3, -3, 0), 0.5f); },
        [](FrameCacheTest& t) { t.Pan(Vec3(3, 3, 0), 2); }}},
      {"a placement between moves",
       {[](FrameCacheTest& t) { t.At(5, 2).block->transform().SetLocalPosition(Vec3(0.2f, 0, 0)); },
        place(5, 2),
        [](FrameCacheTest& t) {
          t.At(5, 2).block->transform().SetLocalPosition(Vec3(-0.2f, 0, 0));
        }}},
      {"effects spawned on blocks with their placements, played out and destroyed",
       {[red](FrameCacheTest& t) {
          t.Place(t.At(3, 3), red);
          t.SpawnEffect(t.At(3, 3));
        },
        [](FrameCacheTest&) {},
        [red](FrameCacheTest& t) {
          t.Place(t.At(3, 4), red);
          auto& label = t.At(3, 4).block->CreateChild("Score").AddComponent<TextLabel>();
          label.text = "+1";
          label.fontSize = 0.3f;
        },
        [](FrameCacheTest& t) { t.DestroyEffect(t.At(3, 3)); }, [](FrameCacheTest&) {}}},
      {"a marker hidden, then recoloured back into its group",
       {[](FrameCacheTest& t) {
          t.At(4, 4).sprite->color = Color{1, 0, 1, 1};
        },
        [](FrameCacheTest& t) {
          t.At(4, 4).sprite->color = Color{0, 1, 0, 1};
        }}},
  };
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    const auto kept = Pictures(sequence.steps, false);
    const auto fresh = Pictures(sequence.steps, true);
    ASSERT_EQ(kept.size(), fresh.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
      EXPECT_TRUE(SamePixels(*kept[i], *fresh[i])) << "frame " << i + 1;
    EXPECT_FALSE(SamePixels(*kept.front(), *kept.back()) && kept.size() > 2)
        << "the changes do not show at all";
  }
}

// A placement is brought into the kept frame by looking at its own components only (no
// walk of the scene); the frame is still the one drawn from scratch, whichever block
// it is: the first in the walk (it anchors the merged markers), the last, the last one
// of a colour (its merged group shrinks below merging, then goes), one beside a block
// that moves, several in one frame.
TEST_F(FrameCacheTest, APlacementLooksOnlyAtItsBlockAndDrawsTheFrameFromScratch) {
  const Color red{1, 0.2f, 0.2f, 1};
  const Color pink{1, 0.6f, 0.8f, 1};
  auto place = [red](int row, int column) {
    return [=](FrameCacheTest& t) { t.Place(t.At(row, column), red); };
  };
  // The top half of the markers in a colour of their own: a merged group of 32.
  const Step pinkHalf = [pink](FrameCacheTest& t) {
    for (int cell = kCells * kCells / 2; cell < kCells * kCells; ++cell)
      t.At(cell / kCells, cell % kCells).sprite->color = pink;
  };
  std::vector<Step> lastOfAColour = {pinkHalf};
  for (int cell = kCells * kCells / 2; cell < kCells * kCells; ++cell)
    lastOfAColour.push_back(place(cell / kCells, cell % kCells));
  struct Sequence {
    const char* name;
    std::vector<Step> steps;
    std::size_t lookedAtMost;  // in every frame after the first step
  };
  const std::vector<Sequence> sequences = {
      {"the first gem (the first block of the walk)", {place(0, 0), place(0, 1)}, 3},
      {"the last block of the walk, then the one before", {place(7, 7), place(7, 6)}, 3},
      {"the last gems of a colour, one a frame", lastOfAColour, 3},
      {"a placement beside a moving block",
       {[](FrameCacheTest& t) { t.At(2, 3).block->transform().SetLocalPosition(Vec3(0.1f, 0, 0)); },
        [](FrameCacheTest& t) {
          t.Place(t.At(2, 2), Color{0, 0, 1, 1});
          t.At(2, 3).block->transform().SetLocalPosition(Vec3(0.3f, 0, 0));
        },
        [](FrameCacheTest& t) {
          t.At(2, 3).block->transform().SetLocalPosition(Vec3(60, 0, 0));  // out of view
          t.Place(t.At(2, 4), Color{0, 0, 1, 1});
        }},
       6},
      {"placements in the first and the last group of markers in one frame, then the "
       "second group's first marker with another",
       {pinkHalf,
        [red](FrameCacheTest& t) {
          t.Place(t.At(0, 1), red);
          t.Place(t.At(7, 7), red);
        },
        [red](FrameCacheTest& t) {
          t.Place(t.At(4, 0), red);
          t.Place(t.At(3, 5), red);
        }},
       6},
      {"placements with effects spawned on their blocks, the spent ones destroyed",
       {place(1, 2),
        [red](FrameCacheTest& t) {
          t.Place(t.At(3, 3), red);
          t.SpawnEffect(t.At(3, 3));
        },
        [](FrameCacheTest&) {},
        [red](FrameCacheTest& t) {
          t.Place(t.At(5, 1), red);
          t.SpawnEffect(t.At(5, 1));
        },
        [](FrameCacheTest& t) { t.DestroyEffect(t.At(3, 3)); },
        [red](FrameCacheTest& t) {  // one spawned where the last one's memory was freed
          t.DestroyEffect(t.At(5, 1));
          t.Place(t.At(6, 6), red);
          t.SpawnEffect(t.At(6, 6));
        },
        [red](FrameCacheTest& t) {
          t.Place(t.At(6, 7), red);
          t.SpawnEffect(t.At(6, 7));
        },
        [](FrameCacheTest&) {}},
       6},
      {"three placements in one frame, then one taken back",
       {[red](FrameCacheTest& t) {
          t.Place(t.At(1, 1), red);
          t.Place(t.At(5, 6), red);
          t.Place(t.At(6, 0), red);
        },
        [](FrameCacheTest& t) { t.Unplace(t.At(5, 6)); }},
       9},
  };
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    std::vector<FrameStats> stats;
    const auto kept = Pictures(sequence.steps, false, &stats);
    const auto fresh = Pictures(sequence.steps, true);
    ASSERT_EQ(kept.size(), fresh.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
      EXPECT_TRUE(SamePixels(*kept[i], *fresh[i])) << "frame " << i + 1;
      if (i > 0) {
        EXPECT_LE(static_cast<std::size_t>(stats[i].lookedAt), sequence.lookedAtMost)
            << "frame " << i + 1 << " walked the scene";
      }
    }
    EXPECT_FALSE(SamePixels(*kept.front(), *kept.back())) << "the changes do not show at all";
  }
}

TEST_F(FrameCacheTest, APlacementRewritesOnlyTheRunsOfItsBlock) {
  std::vector<FrameStats> stats;
  const Color red{1, 0.2f, 0.2f, 1};
  std::vector<Step> steps;
  // At(3, 4) carries a one-digit number, At(4, 2) a two-digit one.
  ASSERT_EQ(At(3, 4).label->text->size(), 1u);
  ASSERT_EQ(At(4, 2).label->text->size(), 2u);
  for (const std::pair<int, int>& cell : {std::pair{1, 1}, {3, 4}, {4, 2}}) {
    steps.push_back([=](FrameCacheTest& t) { t.Place(t.At(cell.first, cell.second), red); });
  }
  steps.push_back([](FrameCacheTest& t) { t.Unplace(t.At(3, 4)); });
  Pictures(steps, false, &stats);
  ASSERT_EQ(stats.size(), 4u);
  // The first placement also uploads the gem's own mesh; the others nothing but the
  // indices of the marker's quad and the number's glyphs (6 each, 4 bytes an index).
  constexpr std::size_t kQuadIndexBytes = 6 * 4;
  for (std::size_t i = 0; i < stats.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(stats[i].mergedRebuilt, 0);
    EXPECT_EQ(stats[i].mergedRewritten, 2);  // the markers' mesh and the numbers' mesh
    EXPECT_EQ(stats[i].remadeItems, i == 3 ? 2 : 1);
  }
  EXPECT_EQ(stats[1].meshBytes, 2 * kQuadIndexBytes);
  EXPECT_EQ(stats[2].meshBytes, 3 * kQuadIndexBytes);
  // Taken back: the marker's and number's vertices written again into their runs.
  constexpr std::size_t kVertexBytes = 8 * 4;
  EXPECT_EQ(stats[3].meshBytes, 2 * (kQuadIndexBytes + 4 * kVertexBytes));
}

TEST_F(FrameCacheTest, MergedMeshesAreMadeAgainOnceAQuarterOfThemIsCollapsed) {
  std::vector<FrameStats> stats;
  std::vector<Step> steps;
  for (int i = 0; i < 20; ++i) {  // from the last cell on, away from where they are anchored
    const int cell = kCells * kCells - 1 - i;
    steps.push_back([cell](FrameCacheTest& t) {
      t.Place(t.At(cell / kCells, cell % kCells), Color{1, 0, 0, 1});
    });
  }
  // The first cell anchors the markers' mesh: placing a gem there makes it again.
  steps.push_back([](FrameCacheTest& t) { t.Place(t.At(0, 0), Color{1, 0, 0, 1}); });
  Pictures(steps, false, &stats);
  ASSERT_EQ(stats.size(), 21u);
  // After 17 collapsed runs of 64, both meshes are compacted, once.
  for (std::size_t i = 0; i < 20; ++i)
    EXPECT_EQ(stats[i].mergedRebuilt, i == 16 ? 2 : 0) << i;
  EXPECT_EQ(stats[20].mergedRebuilt, 1);
  EXPECT_EQ(stats[20].mergedRewritten, 1);  // the numbers
}

}  // namespace
}  // namespace gp::testing
