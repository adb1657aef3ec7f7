/*
 * Turns the pictures in the player's folder into playable boards with a button each. Start lists
 * the files and asks the worker either to read a stored board or to reduce the picture. Update
 * takes the finished jobs and does at most one piece of engine work, moving an entry through Build
 * and Load to Ready, or to Refused. Results name their entry by its position in entries_, so
 * entries must not be removed or reordered while jobs are running. PlayPicture hands a ready board
 * to the level controller and starts play.
 */
#include "flow/my_pictures.h"

#include <algorithm>
#include <exception>

#include "capture/photograph.h"
#include "flow/board_progress.h"
#include "flow/my_picture_files.h"
#include "flow/player_controller.h"
#include "flow/ui_manager.h"
#include "painting/board_tool/board_in_scene.h"
#include "painting/image_manager.h"
#include "platform/files.h"
#include "platform/render.h"

namespace gp {

GP_REGISTER_COMPONENT(MyPictures);

namespace {

// The clusters of every picture start from the same seed, so a picture gives the same
// board on every device.
constexpr std::uint32_t kReductionSeed = 1;

board::PictureReduction Reduction() {
  board::PictureReduction reduction;
  reduction.width = kMyPictureSide;
  reduction.height = kMyPictureSide;
  reduction.colours = kMyPictureColours;
  return reduction;
}

void SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

// The picture the board's surface shows: the reduced picture the board was made from.
std::shared_ptr<Texture> BoardPicture(GameObject& board) {
  // Relies on the board having a child named "Picture" with a mesh renderer and a shared material;
  // if one of these is absent the result is null.
  Transform* surface = board.transform().Find("Picture");
  auto* drawn = surface ? surface->gameObject().GetComponent<MeshRenderer>() : nullptr;
  if (!drawn || !drawn->sharedMaterial) return nullptr;
  return drawn->sharedMaterial->mainTexture.value();
}

}  // namespace

void MyPictures::Fields(FieldVisitor& v) {
  Field(v, "PictureButton", PictureButton);
  Field(v, "ButtonHolder", ButtonHolder);
  Field(v, "ProgressBar", ProgressBar);
  Field(v, "ProgressFill", ProgressFill);
  Field(v, "EmptyText", EmptyText);
  Field(v, "Panel", Panel);
}

void MyPictures::Start() {
  *worker_ = std::make_shared<PictureWorker>(Reduction(), kReductionSeed);
  List();
  ShowProgress();
}

void MyPictures::Update() {
  // There is no worker before Start has made it or after OnDestroy has dropped it.
  if (!*worker_) return;
  // Results come first, so a picture reduced by now can be built in this same frame; the progress
  // comes last, so it reflects both steps.
  TakeResults();
  Step();
  ShowProgress();
  // The worker's results are looked for frame by frame.
  if (Busy()) engine().RequestFrame();
}

void MyPictures::OnDestroy() {
  worker_->reset();  // joins the thread before anything it reports to goes
  Engine& engine = Engine::Current();
  // These roots were loaded as templates and are released as such; a reference that no longer
  // resolves is skipped.
  for (const auto& board : *ready_)
    if (GameObject* root = board.Get()) engine.ReleaseTemplate(*root);
  ready_->clear();
}

void MyPictures::List() {
  std::vector<MyPictureFile> files;
  try {
    const std::filesystem::path folder = MyPicturesFolder(Application::persistentDataPath());
    // Of stored boards whose writing was cut short.
    RemoveStaleTemporaries(folder, TempNaming::Fixed, {".board.json", ".board.key"});
    files = ListMyPictures(folder);
  } catch (const std::exception& e) {
    // Nothing has been listed at this point, so the screen ends up with its empty text and no
    // buttons.
    Log::Error(std::string("My pictures: ") + e.what());
    return;
  }
  for (MyPictureFile& file : files) {
    Entry& entry = entries_->emplace_back();
    entry.path = file.path;
    entry.name = file.name;
    if (!file.error.empty()) {
      Refuse(entry, file.error);
      continue;
    }
    std::optional<std::string> key = PictureKey(file.path, Reduction());
    if (!key) {
      Refuse(entry, "it cannot be looked at");
      continue;
    }
    entry.key = *key;
    // The worker is given the position rather than a reference, and Apply looks the entry up again
    // from it.
    const std::size_t index = entries_->size() - 1;
    // A matching key saves the reduction. fromStore remembers this, so that a stored board that
    // fails to load can still be made again from its picture.
    if (StoredKeyMatches(file.path, entry.key)) {
      entry.fromStore = true;
      (*worker_)->Submit(
          {PictureJobKind::ReadBoard, index, StoredBoardPath(file.path), {}, {}, {}});
    } else {
      Reduce(index);
    }
  }
}

void MyPictures::Reduce(std::size_t index) {
  Entry& entry = (*entries_)[index];
  // Clearing the flag allows this fallback only once: if the newly made board fails to load as
  // well, Load refuses the entry instead of reducing it forever.
  entry.fromStore = false;
  entry.stage = Stage::Waiting;
  (*worker_)->Submit({PictureJobKind::Reduce, index, entry.path, {}, {}, {}});
}

void MyPictures::TakeResults() {
  for (PictureJobResult& result : (*worker_)->TakeFinished())
    Apply(std::move(result));
}

void MyPictures::Apply(PictureJobResult result) {
  if (result.entry >= entries_->size()) return;
  Entry& entry = (*entries_)[result.entry];
  switch (result.kind) {
    case PictureJobKind::Reduce:
      if (!result.Ok()) return Refuse(entry, result.error);
      entry.picture = std::move(result.picture);
      entry.stage = Stage::Build;
      return;
    case PictureJobKind::ReadBoard:
      // A stored board that cannot be read is made again from its picture.
      if (!result.Ok()) return Reduce(result.entry);
      entry.boardText = std::move(result.boardText);
      entry.stage = Stage::Load;
      return;
    case PictureJobKind::StoreBoard:
      // Storing only spares work on a later start, so a failure is logged and the entry's stage is
      // left alone.
      if (!result.Ok())
        Log::Error("My pictures: cannot store the board of " + entry.path.filename().string() +
                   ": " + result.error);
      return;
  }
}

// One piece of engine work a frame: building one board, or loading one as a template.
void MyPictures::Step() {
  // The first entry with work wins, so an earlier picture is finished before a later one is begun.
  // If entries 0 and 1 both wait at Build, entry 0 is built in one frame and loaded in the next,
  // and only then is entry 1 built.
  for (std::size_t i = 0; i < entries_->size(); ++i) {
    Entry& entry = (*entries_)[i];
    if (entry.stage == Stage::Build) return Build(entry);
    if (entry.stage == Stage::Load) return Load(i);
  }
}

void MyPictures::Build(Entry& entry) {
  board::BoardText board =
      board::PrepareBoardText(Engine::Current(), std::move(entry.picture), entry.name);
  entry.picture.reset();
  if (!board.Ok()) return Refuse(entry, board.error);
  entry.boardText = std::move(board.json);
  entry.stage = Stage::Load;
}

void MyPictures::Load(std::size_t index) {
  Entry& entry = (*entries_)[index];
  ObjectFileResult loaded = LoadObjectTrees(Engine::Current(), entry.boardText, true);
  GameObject* root = loaded.Ok() ? loaded.root() : nullptr;
  // Exactly one root carrying an ImageManager is accepted. Whatever else was loaded is released
  // here, before the entry is retried or refused, so no templates are left behind.
  if (!root || loaded.roots.size() != 1 || !root->GetComponent<ImageManager>()) {
    for (GameObject* made : loaded.roots)
      Engine::Current().ReleaseTemplate(*made);
    if (entry.fromStore) return Reduce(index);
    return Refuse(entry, loaded.Ok() ? "its board holds no board component" : loaded.error);
  }
  // A board that came from the store is not written again. The text is moved into the job, so this
  // has to follow the load that reads it.
  if (!entry.fromStore)
    (*worker_)->Submit({PictureJobKind::StoreBoard, index, StoredBoardPath(entry.path),
                        StoredKeyPath(entry.path), std::move(entry.boardText), entry.key});
  // Needed on both paths: a stored board still holds its text here, and a moved-from string has no
  // specified content.
  entry.boardText.clear();
  entry.stage = Stage::Ready;
  ready_->emplace_back(root);
  // The button gets the position in ready_, not in entries_, since refused pictures take no place
  // there. If entry 0 is refused and entry 1 is the first to load, its button plays index 0.
  AddButton(ready_->size() - 1, entry, *root);
}

void MyPictures::Refuse(Entry& entry, const std::string& why) {
  entry.stage = Stage::Refused;
  entry.picture.reset();
  entry.boardText.clear();
  Log::Error("My pictures: " + entry.path.filename().string() + " cannot be used: " + why);
}

void MyPictures::AddButton(std::size_t readyIndex, const Entry& entry, GameObject& board) {
  GameObject* original = PictureButton.Get();
  GameObject* holder = ButtonHolder.Get();
  if (!original || !holder) return;
  GameObject& copy = Instantiate(*original, &holder->transform());
  copy.name = "MyPicture " + entry.name;
  if (auto* image = copy.GetComponent<Image>()) {
    image->sprite = WholeSprite(BoardPicture(board));
    image->preserveAspect = true;
  }
  if (auto* label = copy.GetComponentInChildren<Text>(true)) label->text = entry.name;
  if (auto* button = copy.GetComponent<Button>()) {
    const auto index = static_cast<std::int32_t>(readyIndex);
    button->onClick.AddListener([this, index] { PlayPicture(index); });
  }
  copy.SetActive(true);
}

void MyPictures::ShowProgress() {
  const bool busy = Busy();
  SetActive(ProgressBar, busy);
  if (Image* fill = ProgressFill.Get()) fill->fillAmount = Progress();
  SetActive(EmptyText, ready_->empty() && !busy);
}

bool MyPictures::Busy() const {
  // An entry is already Ready while its board is being stored, so the stages alone would not show
  // that the worker still has a job.
  if (*worker_ && (*worker_)->Outstanding() > 0) return true;
  return std::any_of(entries_->begin(), entries_->end(), [](const Entry& e) {
    return e.stage != Stage::Ready && e.stage != Stage::Refused;
  });
}

float MyPictures::Progress() const {
  // With no entries the division below would be 0 by 0, so an empty list counts as complete.
  if (entries_->empty()) return 1;
  // Refused pictures count as settled, otherwise the bar could never fill: of four entries, two
  // ready and one refused give 0.75.
  const auto settled = std::count_if(entries_->begin(), entries_->end(), [](const Entry& e) {
    return e.stage == Stage::Ready || e.stage == Stage::Refused;
  });
  return static_cast<float>(settled) / static_cast<float>(entries_->size());
}

GameObject* MyPictures::ReadyBoard(std::size_t index) const {
  return index < ready_->size() ? (*ready_)[index].Get() : nullptr;
}

void MyPictures::PlayPicture(std::int32_t index) {
  // The sign is tested before the cast, because -1 would turn into a huge unsigned position.
  GameObject* board = index >= 0 ? ReadyBoard(static_cast<std::size_t>(index)) : nullptr;
  PlayerController* level = PlayerController::Instance.Get();
  UIManager* ui = UIManager::Instance.Get();
  if (!board || !level || !ui) {
    Log::Error("My pictures: picture " + std::to_string(index) + " cannot be played");
    return;
  }
  auto& arts = level->_GemArtTemplates;
  // A board added by an earlier choice is found again rather than added twice. A new one goes to
  // the end: with eight gem arts it takes position 8, and that becomes the demanded art. Using the
  // iterator insert returns matters, as growing the list may invalidate older ones.
  auto found = std::find_if(arts.begin(), arts.end(),
                            [board](const TemplateRef& art) { return art.IfLoaded() == board; });
  if (found == arts.end()) found = arts.insert(arts.end(), Ref<GameObject>(board));
  level->RandomGemArtDemand = static_cast<std::int32_t>(found - arts.begin());
  SetActive(Panel, false);
  // Choosing a picture of one's own leaves the level whose progress was kept, as another
  // level does; and its own board is not among the level's gem arts on the next start,
  // so its progress is not kept either.
  BoardProgress::ClearKept();
  ui->PlayButton();
  BoardProgress::ClearKept();
  // Play shows the catalogue's picture credits for gem arts past the first eight; a
  // picture of one's own is nobody else's to credit.
  for (const auto& attribution : ui->SticksAttributions)
    SetActive(attribution, false);
}

}  // namespace gp
