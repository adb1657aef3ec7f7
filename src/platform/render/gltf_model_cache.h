#pragma once
// Model files read once and shared by every part that names them: a scene names dozens of
// meshes, materials and pictures of one file, and each part's asset would otherwise decode
// the whole file again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <string>

#include "platform/render/gltf_model.h"

namespace gp {

struct SharedGltfModel {
  std::shared_ptr<const GltfModel> model;
  std::string error;  // empty on success
  bool Ok() const { return model != nullptr; }
};

// Decodes of model files by path, each kept with the file's size and modification time:
// a file that is the same as when it was read gives the same decode, or the same refusal,
// without being read again; a changed file is read again. Keeps the `capacity` files used
// last. Safe to use from several threads.
class GltfModelCache {
 public:
  explicit GltfModelCache(std::size_t capacity = 8) : capacity_(capacity) {}

  SharedGltfModel Load(const std::filesystem::path& path);
  // Files read from disk so far (for tests and figures).
  std::size_t Reads() const;

 private:
  struct Entry {
    std::string path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    SharedGltfModel read;
  };
  std::size_t capacity_;
  mutable std::mutex mutex_;
  std::list<Entry> entries_;  // the last used first
  std::size_t reads_ = 0;
};

// The process's cache of content model files, used by the model-part assets.
GltfModelCache& ContentModelFiles();

}  // namespace gp
