/*
 * Answers repeated requests for a model file from a list of earlier reads, refusals included. A
 * lookup stamps the file, compares that with the entry under the same normalized path, and reads
 * anew on a mismatch. The mutex is held through the read, so a second thread asking for the same
 * file waits and then finds the entry.
 */
#include "platform/render/gltf_model_cache.h"

#include <optional>
#include <system_error>
#include <utility>

namespace gp {

namespace {

struct FileStamp {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type modified;
};

// Size and modification time of a regular file; nothing for anything else (the loader
// then says why it refuses the path).
std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
  std::error_code code;
  if (!std::filesystem::is_regular_file(path, code)) return std::nullopt;
  FileStamp stamp;
  stamp.size = std::filesystem::file_size(path, code);
  if (code) return std::nullopt;
  stamp.modified = std::filesystem::last_write_time(path, code);
  if (code) return std::nullopt;
  return stamp;
}

SharedGltfModel ReadFile(const std::filesystem::path& path) {
  GltfLoadResult loaded = LoadGltfFile(path);
  return {std::move(loaded.model), std::move(loaded.error)};
}

}  // namespace

SharedGltfModel GltfModelCache::Load(const std::filesystem::path& path) {
  const std::string key = path.lexically_normal().string();
  std::lock_guard lock(mutex_);
  // Taken before the read: if the file changes meanwhile, the entry keeps the older stamp and the
  // next call reads again.
  const std::optional<FileStamp> stamp = StampOf(path);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->path != key) continue;
    if (stamp && stamp->size == it->size && stamp->modified == it->modified) {
      // Splicing relinks the node without copying, so the iterator stays valid for the return.
      entries_.splice(entries_.begin(), entries_, it);
      return it->read;
    }
    entries_.erase(it);
    break;
  }
  ++reads_;
  SharedGltfModel read = ReadFile(path);
  // Without a stamp a later change could not be noticed, so such a result is not kept.
  if (!stamp || capacity_ == 0) return read;
  entries_.push_front({key, stamp->size, stamp->modified, read});
  if (entries_.size() > capacity_) entries_.pop_back();
  return read;
}

std::size_t GltfModelCache::Reads() const {
  std::lock_guard lock(mutex_);
  return reads_;
}

GltfModelCache& ContentModelFiles() {
  static GltfModelCache files;
  return files;
}

}  // namespace gp
