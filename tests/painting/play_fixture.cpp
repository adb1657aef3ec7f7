/*
 * Builds a small playable scene by hand: SetUp makes the shared content, game state, camera, level
 * components and canvas, then links them through the Ref fields the game code reads. A test next
 * calls StartBoard or StartBoardFrom, which sets board and the player's CurrentGemArt and steps
 * the engine one frame. BuildPalette follows if palette buttons are needed. The lookup helpers
 * read board, ui and camera directly, so those that use board need a started board first.
 */
#include "play_fixture.h"

namespace gp::testing {

void PlayTest::SetUp() {
  EngineTest::SetUp();
  pointer_ = std::make_unique<PointerScript>(engine());
  content = board::BuildBoardContent(engine(), board::MakeMarkerSprite(board::MakeMarkerPicture()));
  play = board::BuildPlayContent(engine());

  game = &board::CreateBuilderGameState(engine(), content);
  auto gemMaterial = std::make_shared<Material>();
  gemMaterial->shading = ShadingModel::Gem;
  game->DimondMat = gemMaterial;

  GameObject& cameraObject = engine().CreateGameObject("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.transform().SetLocalPose(Vec3(0, 50, -4), EulerToQuat(Vec3(90, 0, 0)), Vec3(1));
  camera = &cameraObject.AddComponent<Camera>();
  camera->orthographicSize = 16;
  camera->farClipPlane = 200;
  CameraControls controls = AttachCameraControls(cameraObject, 5, 200);
  controls.pan.fingerCount = 2;

  GameObject& background = engine().CreateGameObject("Background");
  GameObject& level = engine().CreateGameObject("Level");
  player = &level.AddComponent<PlayerController>();
  pen = &level.AddComponent<PaintManager>();
  player->MainCamera = Ref<GameObject>(&cameraObject);
  player->OrthographicSize = 40;
  player->Bg = Ref<GameObject>(&background);
  player->Stars = Ref<GameObject>(play.stars);
  player->StarsForMobile = Ref<GameObject>(play.starsForMobile);
  player->Impact = Ref<GameObject>(play.impact);
  // The particles for a finished block are given as a copy living in the scene, while the stars
  // and the impact are passed as the templates themselves.
  player->BlockEndParticles = Ref<GameObject>(&Instantiate(*play.blockEnd));

  GameObject& canvas = engine().CreateGameObject("Canvas");
  canvas.AddComponent<Canvas>();
  gamePlayPanel = &canvas.CreateChild("GamePlayPanel");
  gamePlayPanel->AddComponent<RectTransform>().Set(Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0));
  holder = &Instantiate(*play.paletteHolder, &gamePlayPanel->transform());
  GameObject& hint = Instantiate(*play.moveHint, &canvas.transform());
  GameObject& done = canvas.CreateChild("DoneBtn");
  GameObject& adLoader = canvas.CreateChild("InGameAdLoader");
  adLoader.SetActive(false);

  ui = &engine().CreateGameObject("UIManager").AddComponent<UIManager>();
  ui->gameController = Ref<GameController>(game);
  ui->GamePlayPanel = Ref<GameObject>(gamePlayPanel);
  ui->ImageBtn = Ref<GameObject>(play.paletteButton);
  ui->ImageBtnSpawnPoint = Ref<GameObject>(holder);
  ui->Indication = Ref<GameObject>(&hint);
  ui->DoneBtn = Ref<GameObject>(&done);
  ui->InGameAdLoader = Ref<GameObject>(&adLoader);
}

void PlayTest::TearDown() {
  // The pointer script was built on the engine, so it is destroyed before the base class tears
  // down.
  pointer_.reset();
  EngineTest::TearDown();
}

ImageManager& PlayTest::StartBoard(const PixelRows& rows, bool phoneCase) {
  board::BoardOptions options;
  options.name = "TestBoard";
  options.phoneCase = phoneCase;
  ImageManager& built = board::BuildBoard(engine(), content, PictureOf(rows), options, *game);
  board::RunBuilderPasses(built, phoneCase);
  built.TurnOffImageComp();
  // Controller is cleared before the first frame, so the board starts without that reference set.
  built.Controller.Reset();
  board = &built;
  // Set ahead of the step, so the player already points at this board during the first frame.
  player->CurrentGemArt = Ref<GameObject>(&built.gameObject());
  engine().Step();  // the board starts: stick 0 and the ad interval
  return built;
}

ImageManager& PlayTest::StartBoardFrom(GameObject& boardTemplate) {
  GameObject& copy = Instantiate(boardTemplate);
  // Looks on the root of the copy only, so the template must carry its ImageManager there; the
  // return below dereferences the result.
  board = copy.GetComponent<ImageManager>();
  player->CurrentGemArt = Ref<GameObject>(&copy);
  engine().Step();
  return *board;
}

void PlayTest::BuildPalette() {
  ui->UpdateUISelectionBtns();
  engine().Step();  // the buttons start
}

DimondBtnController& PlayTest::Button(std::size_t group) const {
  // Throws if the palette has fewer buttons than group + 1, for instance when BuildPalette has not
  // run.
  return *ui->SelectionBtns.at(group)->GetComponent<DimondBtnController>();
}

PerBlockData& PlayTest::Block(std::size_t cube) const {
  return *board->AllCubes.at(cube)->GetComponent<PerBlockData>();
}

Vec2 PlayTest::ScreenOf(const Vec3& world) const {
  return Vec2(camera->WorldToScreenPoint(world));
}

// Uses the camera as it stands now, so a point taken before the camera moves or zooms must be
// computed again.
Vec2 PlayTest::ScreenOfCube(std::size_t cube) const {
  return ScreenOf(board->AllCubes.at(cube)->transform().position());
}

// Counts the group's blocks whose isPlayed is still false: a group of five with two played gives
// 3.
int PlayTest::WaitingBlocks(std::size_t group) const {
  int waiting = 0;
  for (const Ref<GameObject>& block : board->blockData.at(group).Block)
    waiting += block->GetComponent<PerBlockData>()->isPlayed ? 0 : 1;
  return waiting;
}

}  // namespace gp::testing
