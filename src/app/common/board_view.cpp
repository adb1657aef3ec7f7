/*
 * Lists and finds board files by name, and measures a board's drawn objects to place a camera over
 * it. Lookup goes through the listing, so a name is accepted exactly as the listing spells it.
 * Measuring walks the object tree and grows one box from transformed corners; framing then turns
 * that box into a camera position, view size and clip planes.
 */
#include "app/common/board_view.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "painting/image_manager.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace gp::app {
namespace {

// A board's file: the compact form first, else JSON text (both are read by their content).
constexpr std::string_view kBoardExtensions[] = {".board", ".json"};

bool IsBoardFile(const std::filesystem::path& path) {
  return std::find(std::begin(kBoardExtensions), std::end(kBoardExtensions),
                   path.extension().string()) != std::end(kBoardExtensions);
}

// True for a root itself as well as for its descendants.
bool UnderAny(const Transform& t, const std::vector<Transform*>& roots) {
  return std::any_of(roots.begin(), roots.end(),
                     [&](const Transform* root) { return &t == root || t.IsChildOf(*root); });
}

void AddCorners(WorldBox& box, const Mat4& model, const Vec3& low, const Vec3& high) {
  // Each bit of i picks low or high on one axis: 5 (binary 101) is high x, low y, high z. All
  // eight corners are needed because a rotated model can have its world extremes at any of them.
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner((i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z);
    box.Add(Vec3(model * Vec4(corner, 1)));
  }
}

void CollectBounds(GameObject& object, const std::vector<Transform*>& skip, WorldBox& box) {
  // Returning here drops the whole subtree, so children of an inactive or skipped object are not
  // measured either.
  if (!object.activeInHierarchy() || UnderAny(object.transform(), skip)) return;
  const Mat4& model = object.transform().localToWorldMatrix();
  for (auto* renderer : object.GetComponents<MeshRenderer>()) {
    if (!renderer->enabled() || !renderer->mesh) continue;
    const Mesh& mesh = renderer->mesh->mesh();
    AddCorners(box, model, mesh.BoundsMin(), mesh.BoundsMax());
  }
  for (auto* renderer : object.GetComponents<SpriteRenderer>()) {
    if (!renderer->enabled() || !renderer->sprite) continue;
    // A sprite is measured as a flat rectangle centred on its object's origin, in the local plane
    // z = 0.
    const Vec2 half = renderer->sprite->WorldSize() * 0.5f;
    AddCorners(box, model, Vec3(-half, 0), Vec3(half, 0));
  }
  for (int i = 0; i < object.transform().childCount(); ++i)
    CollectBounds(object.transform().GetChild(i).gameObject(), skip, box);
}

}  // namespace

void WorldBox::Add(const Vec3& point) {
  // The first point replaces both corners; growing from the initial zeros would pull the world
  // origin into the box.
  if (empty) {
    min = max = point;
    empty = false;
    return;
  }
  min = glm::min(min, point);
  max = glm::max(max, point);
}

std::vector<std::string> ListBoards(const std::filesystem::path& contentDir) {
  std::vector<std::string> names;
  const auto folder = contentDir / "boards";
  std::error_code error;
  // A missing or unreadable folder sets error, so the loop does not start and the list is empty
  // instead of an exception being thrown.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file(error) || !IsBoardFile(it->path())) continue;
    auto relative = it->path().lexically_relative(folder);
    relative.replace_extension();
    names.push_back(relative.generic_string());
  }
  std::sort(names.begin(), names.end());
  // unique removes only neighbours, hence the sort before it; apple.board and apple.json both give
  // "apple".
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::filesystem::path FindBoard(const std::filesystem::path& contentDir, const std::string& name,
                                std::string* error) {
  const auto names = ListBoards(contentDir);
  if (names.empty()) {
    if (error) *error = "there are no prepared boards in " + (contentDir / "boards").string();
    return {};
  }
  const std::string& chosen = name.empty() ? names.front() : name;
  std::error_code ignored;
  if (std::find(names.begin(), names.end(), chosen) == names.end()) {
    if (error) {
      *error = "there is no board named \"" + name + "\"; the boards are:";
      for (const auto& n : names)
        *error += " " + n;
    }
    return {};
  }
  // The order of kBoardExtensions decides when both files exist. The extension is appended, not
  // replaced, so a name such as "star.v2" becomes "star.v2.board".
  for (const std::string_view extension : kBoardExtensions) {
    auto path = contentDir / "boards" / (chosen + std::string(extension));
    if (std::filesystem::is_regular_file(path, ignored)) return path;
  }
  return {};
}

WorldBox BoardBounds(GameObject& root) {
  std::vector<Transform*> sticks;
  if (auto* board = root.GetComponent<ImageManager>()) {
    for (const auto& stick : board->Sticks) {
      if (stick) sticks.push_back(&stick->transform());
    }
  }
  WorldBox box;
  CollectBounds(root, sticks, box);
  return box;
}

void FrameFromAbove(Camera& camera, const WorldBox& box, float margin) {
  const Vec3 centre = box.empty ? Vec3(0) : (box.min + box.max) * 0.5f;
  const Vec3 half = box.empty ? Vec3(1) : (box.max - box.min) * 0.5f;
  Transform& t = camera.transform();
  const float above = 20;
  t.SetPosition(Vec3(centre.x, box.max.y + above, centre.z));
  t.SetEulerAngles(Vec3(90, 0, 0));  // looking down, the world's +Z up the screen
  camera.orthographic = true;
  const float aspect = std::max(camera.aspect(), 1e-3f);
  // The size is half the view's height. A box 4 wide and 6 deep at aspect 0.5625 needs max(3, 2 /
  // 0.5625 = 3.56), so 3.77 with the 1.06 margin. The floor of 0.5 keeps a tiny box from giving a
  // view of no size.
  camera.orthographicSize = std::max({half.z, half.x / aspect, 0.5f}) * margin;
  camera.nearClipPlane = 0.3f;
  // The camera is 20 above the box's top, so the far plane lies 100 below its bottom.
  camera.farClipPlane = above + (box.max.y - box.min.y) + 100;
}

}  // namespace gp::app
