// Board completion: a single-group board, the level stored once, the keychain hand-over.
#include <gtest/gtest.h>

#include "play_fixture.h"

namespace gp::testing {
namespace {

class BoardCompletionTest : public PlayTest {
 protected:
  void PaintAll() {
    bool pressed = false;
    for (std::size_t c = 0; c < board->AllCubes.size(); ++c) {
      if (Block(c).isPlayed) continue;
      if (!pressed) {
        pointer().Press(ScreenOfCube(c));
        pressed = true;
      } else {
        pointer().DragTo(ScreenOfCube(c), 2);
      }
    }
    pointer().Release();
  }

  // An end product with two keychains and their holders, already at its move-in target
  // so that the move-in leaves it in place; it draws its keychain position when it starts.
  GameObject& MakeKeychainProduct() {
    GameObject& product = engine().CreateTemplate("Phone Keychain");
    product.transform().SetLocalPosition(Vec3(5, 0, 0));
    auto& info = product.AddComponent<ProductInfo>();
    info._ProductMove = Vec3(5, 0, 0);
    GameObject& main = product.CreateChild("Phone");
    info.MainProduct = Ref<GameObject>(&main);
    for (int k = 0; k < 2; ++k) {
      GameObject& holder = product.CreateChild("Holder " + std::to_string(k));
      holder.transform().SetLocalPose(Vec3(10.0f * (k + 1), 3, 0), EulerToQuat(Vec3(0, 30, 0)),
                                      Vec3(0.5f));
      info.MobilePhoneKeychainsGemsHolders.emplace_back(&holder);
      GameObject& keychain = product.CreateChild("Keychain " + std::to_string(k));
      keychain.SetActive(false);
      info.MobilePhoneKeychains.emplace_back(&keychain);
    }
    return product;
  }
};

TEST_F(BoardCompletionTest, ASingleGroupBoardIsCompleteAsSoonAsItsButtonFinishes) {
  StartBoard({{kRed, kRed, kRed}});
  BuildPalette();
  ui->enableItems(0);
  PaintAll();
  EXPECT_EQ(game->BlockCounter, 1);
  EXPECT_EQ(log().Count("Enddddddddddddddddddddd"), 1u);
  EXPECT_EQ(Settings::GetInt("Level"), 1);
  EXPECT_TRUE(Button(0).Done->activeSelf());
  EXPECT_EQ(game->CurrColorNum, 0);  // the advance found nothing to select
}

TEST_F(BoardCompletionTest, TheFinishZoomTakesHalfASecondEvenAtTheFinishSize) {
  StartBoard({{kRed, kGreen}});
  BuildPalette();
  player->OrthographicSize = camera->orthographicSize;
  player->RandomEndProductDemand = 3;
  player->_EndProducts.assign(6, Ref<GameObject>(&MakeKeychainProduct()));
  ui->enableItems(0);
  PaintAll();
  ui->enableItems(1);
  PaintAll();
  ASSERT_EQ(game->BlockCounter, 2);
  EXPECT_FALSE(player->CurrentProduct);
  engine().RunFor(0.45);
  EXPECT_FALSE(player->CurrentProduct);  // the finish pose comes when the zoom ends
  engine().RunFor(0.1);
  EXPECT_TRUE(player->CurrentProduct);
}

TEST_F(BoardCompletionTest, TheKeychainHandOverSlidesTheArtOutAndHangsItOnTheDrawnHolder) {
  StartBoard({{kRed, kRed}});
  BuildPalette();
  player->RandomEndProductDemand = 3;
  player->_EndProducts.assign(6, Ref<GameObject>(&MakeKeychainProduct()));
  GameObject& art = board->gameObject();
  ui->enableItems(0);
  PaintAll();
  engine().RunFor(0.5);
  // The zoom is over: the camera has the finish size, the art starts its 0.5 s slide and
  // the product exists at once.
  ASSERT_TRUE(player->CurrentProduct);
  EXPECT_FLOAT_EQ(camera->orthographicSize, player->OrthographicSize);
  const double slideStart = engine().time();
  ProductInfo* product = ProductInfo::Instance.Get();
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(&product->gameObject(), player->CurrentProduct.Get());
  GameObject& holder = *product->MobilePhoneKeychainsGemsHolders.at(
      static_cast<std::size_t>(product->randomKeychainPos));
  while (art.transform().parent() != &holder.transform() && engine().time() - slideStart < 1)
    engine().Step();
  EXPECT_NEAR(engine().time() - slideStart, 0.5, 1.5 / 60);
  // Re-parented with its world pose kept: still at the slide's end, (1000, 0, 0).
  EXPECT_NEAR(glm::distance(art.transform().position(), Vec3(1000, 0, 0)), 0, 1e-2f);
  EXPECT_NEAR(glm::distance(art.transform().lossyScale(), Vec3(1)), 0, 1e-4f);
  EXPECT_NEAR(glm::distance(art.transform().eulerAngles(), Vec3(0)), 0, 1e-2f);
}

TEST_F(BoardCompletionTest, KindsUpTo2StartTheFinishSequenceAtCameraSize180) {
  StartBoard({{kRed}});
  BuildPalette();
  player->RandomEndProductDemand = 2;
  ui->enableItems(0);
  PaintAll();
  engine().RunFor(0.55);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 180);
  EXPECT_FALSE(player->CurrentProduct);
}

}  // namespace
}  // namespace gp::testing
