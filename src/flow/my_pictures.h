#pragma once
// Pictures of one's own: every PNG or JPEG picture in the "MyPictures" folder of the
// persistent data folder becomes a picture button of the menu's "My pictures" page, and
// a tap on it plays a level with a gem art made from it.
//
// When the component starts it lists the folder. Each picture's board is prepared as
// `gempaint-board prepare --size 32x32 --colours 12` prepares one, and stored beside the
// picture with a key of the picture's size and modification time (my_picture_files.h),
// so a later start loads the stored board instead, until the picture changes. The file
// work (reading, decoding and reducing pictures, reading and writing boards) runs on a
// worker thread (picture_worker.h); the engine work (building a board with its ray
// casts, loading a board as a template) runs here on the main thread, one step a frame,
// while the progress bar shows how many pictures are settled. A picture that cannot be
// used gets an error line naming it and no button.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flow/picture_worker.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace gp {

// The board each picture is made into: 32 x 32 cubes (the size of the catalogue's
// smooth-picture boards, which every product's placing area takes), 12 colours.
inline constexpr int kMyPictureSide = 32;
inline constexpr int kMyPictureColours = 12;

class MyPictures : public Component {
  GP_COMPONENT(MyPictures)
 public:
  // A hidden picture button: copied once per picture under ButtonHolder and shown. Its
  // image shows the picture; a text label among its children, when there is one, its
  // name.
  Ref<GameObject> PictureButton;
  Ref<GameObject> ButtonHolder;
  // Shown while pictures are being prepared; ProgressFill's fill amount is the share of
  // pictures settled (ready or refused).
  Ref<GameObject> ProgressBar;
  Ref<Image> ProgressFill;
  // Shown while there is no picture button.
  Ref<GameObject> EmptyText;
  // The page, hidden when a picture is played.
  Ref<GameObject> Panel;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Plays a level with the gem art of the picture at `index` among the ready ones (the
  // order of their buttons): the board becomes the level's gem art, then Play.
  void PlayPicture(std::int32_t index);

  // What the tests and the menu look at.
  std::size_t readyCount() const { return ready_->size(); }
  GameObject* ReadyBoard(std::size_t index) const;
  // True while a picture is being prepared or a board stored.
  bool Busy() const;
  float Progress() const;

 private:
  enum class Stage { Waiting, Build, Load, Ready, Refused };
  struct Entry {
    std::filesystem::path path;
    std::string name;
    std::string key;
    Stage stage = Stage::Waiting;
    bool fromStore = false;
    std::shared_ptr<Texture> picture;
    std::string boardText;
  };

  void List();
  void TakeResults();
  void Apply(PictureJobResult result);
  void Step();
  void Build(Entry& entry);
  void Load(std::size_t index);
  void Reduce(std::size_t index);
  void Refuse(Entry& entry, const std::string& why);
  void AddButton(std::size_t readyIndex, const Entry& entry, GameObject& board);
  void ShowProgress();

  Transient<std::vector<Entry>> entries_;
  Transient<std::vector<Ref<GameObject>>> ready_;  // board templates, in button order
  Transient<std::shared_ptr<PictureWorker>> worker_;
};

}  // namespace gp
