/*
 * Gathers texts of equal colour into one mesh per colour, so that each colour is a single draw
 * item, and hands back the texts left over. Merge() tries the cheapest way first: last time's
 * result, then MergeKeeping() when texts have only left, then MergeAfresh(). Changes to a group
 * are planned as steps, applied to its geometry by Rewrite() and passed to its mesh by Finish(),
 * in that order. Geometry keeps texture coordinates in atlas pixels, and only Finish() divides
 * them by the atlas size. merged_ and groupOf_ run parallel to the texts of the last merge.
 */
#include "platform/render/gl/label_batcher.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace gp::gl {
namespace {

// Texts with more changes than this are grouped again.
constexpr std::size_t kMostKeptChanges = 64;

// Atlas views take ids from the top of the range, away from the ids of pictures.
std::uint64_t NextAtlasId() {
  static std::atomic<std::uint64_t> next{0};
  // Counts down from the largest 64-bit value: the first batcher gets 2^64 - 1, the second 2^64 -
  // 2.
  return ~std::uint64_t{0} - next.fetch_add(1);
}

bool Finite(const Color& c) {
  return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

const Mesh& UnitQuad() {
  static const Mesh quad = Mesh::Quad();
  return quad;
}

// `from` and `to` must be different vectors, as growing `to` would invalidate the iterators being
// read.
template <class T>
void CopyRun(const std::vector<T>& from, std::size_t first, std::size_t count, std::vector<T>& to) {
  const auto begin = from.begin() + static_cast<std::ptrdiff_t>(first);
  to.insert(to.end(), begin, begin + static_cast<std::ptrdiff_t>(count));
}

}  // namespace

LabelBatcher::LabelBatcher(std::size_t minimumGroup)
    : minimumGroup_(minimumGroup), atlasId_(NextAtlasId()) {}

void LabelBatcher::Geometry::Clear() {
  positions.clear();
  normals.clear();
  uvs.clear();
  indices.clear();
  runs.Clear();
}

// Takes the revisions from the texts themselves. On false, `items` and `rest` are left untouched;
// on true, `rest` is replaced while `items` is added to.
bool LabelBatcher::Merge(const GlyphAtlas& atlas, std::span<const TextItem> texts,
                         std::vector<DrawItem>& items, std::vector<TextItem>& rest) {
  gathered_.clear();
  for (const TextItem& text : texts)
    gathered_.push_back(text.revision);
  const Result& result = Merge(atlas, texts, gathered_);
  if (!result.merged) return false;
  rest = result.rest;
  items.insert(items.end(), result.items.begin(), result.items.end());
  return true;
}

const LabelBatcher::Result& LabelBatcher::Merge(const GlyphAtlas& atlas,
                                                std::span<const TextItem> texts,
                                                std::span<const std::uint64_t> revisions) {
  rebuiltGroups_ = rewrittenGroups_ = 0;
  // Revision 0 stands for a text that cannot be recognised again, so a single one rules out both
  // shortcuts, now and for the next call through steady_.
  const bool known =
      revisions.size() == texts.size() &&
      std::find(revisions.begin(), revisions.end(), std::uint64_t{0}) == revisions.end();
  // The same texts as last time, and the atlas as it was left: last time's result holds.
  if (known && steady_ && atlas_ == &atlas && atlasVersion_ == atlas.Version() &&
      std::ranges::equal(revisions, lastRevisions_))
    return result_;
  if (known && steady_ && atlas_ == &atlas && atlasVersion_ == atlas.Version() &&
      MergeKeeping(atlas, texts, revisions)) {
    lastRevisions_.assign(revisions.begin(), revisions.end());
    ++resultRevision_;
    return result_;
  }
  MergeAfresh(atlas, texts);
  steady_ = known;
  atlas_ = &atlas;
  // Read after the merge, since laying out texts may have added glyphs and raised the version.
  atlasVersion_ = atlas.Version();
  lastRevisions_.assign(revisions.begin(), revisions.end());
  ++resultRevision_;
  return result_;
}

// Members are collected anew, but each group keeps its geometry, from which PlanRewrite() and
// LayOut() reuse labels that are still there.
void LabelBatcher::MergeAfresh(const GlyphAtlas& atlas, std::span<const TextItem> texts) {
  mergedLabels_ = 0;
  for (auto& [key, group] : groups_) {
    group.members.clear();
    group.used = false;
    if (atlas_ != &atlas) group.laidOut = false;  // glyph rectangles are an atlas's own
  }
  if (texts.size() >= minimumGroup_) {
    Group* last = nullptr;
    Key lastKey;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const TextItem& text = texts[i];
      // A NaN component is unequal even to itself and could not serve as a key. Texts skipped here
      // stay unmerged and end up in the rest.
      if (text.text.empty() || !(text.size > 0) || !Finite(text.color)) continue;
      const Color& c = text.color;
      const Key key(c.r, c.g, c.b, c.a);
      // Neighbouring texts often share a colour; for them the lookup in groups_ is saved.
      if (!last || key != lastKey) {
        last = &groups_[key];
        lastKey = key;
      }
      last->members.push_back(static_cast<std::uint32_t>(i));
    }
  }
  merged_.assign(texts.size(), 0);
  groupOf_.assign(texts.size(), nullptr);
  built_.clear();
  for (auto& [key, group] : groups_) {
    // With a minimum of 4, five red and three blue texts give one red mesh, and the three blue
    // ones go to the rest.
    if (group.members.size() < minimumGroup_) continue;
    group.used = true;
    for (std::uint32_t i : group.members) {
      merged_[i] = 1;
      groupOf_[i] = &group;
    }
    mergedLabels_ += group.members.size();
    built_.push_back(&group);
  }
  DropUnused();
  result_.items.clear();
  result_.rest.clear();
  result_.merged = !built_.empty();
  // The rest is empty here although no text was merged, so callers must go by `merged` and draw
  // their own list.
  if (!result_.merged) return;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!merged_[i]) result_.rest.push_back(texts[i]);
  }
  // Everything is laid out first, the texts left to the renderer too: the atlas may
  // grow, texture coordinates are taken in its final size, and it must not grow again
  // (moving its pixels) while the merged glyphs are drawn.
  for (Group* group : built_) {
    // Cleared for each group, as Finish() would otherwise repeat the steps of an earlier merge.
    group->rewrite = false;
    group->steps.clear();
    if (SameMembers(*group, texts)) continue;
    if (PlanRewrite(*group, atlas, texts))
      Rewrite(*group, atlas, texts);
    else
      LayOut(*group, atlas, texts);
  }
  // Only the glyphs this adds to the atlas matter; the quads are thrown away.
  for (const TextItem& text : result_.rest) {
    quads_.clear();
    atlas.Layout(text.text, text.size, text.align, quads_);
  }
  for (Group* group : built_) {
    Finish(*group, atlas);
    const TextItem& first = texts[group->members.front()];
    DrawItem& item = result_.items.emplace_back();
    item.mesh = group->mesh.get();
    // AddGlyphs() has already applied each text's own model matrix to the positions.
    item.model = Mat4(1.0f);
    item.tint = first.color;
    item.texture =
        TextureRef{atlasId_, atlas.Version(), atlas.Width(), atlas.Height(), atlas.Pixels().data()};
    item.shading = Shading::Unlit;
    item.transparent = true;
    item.sortOrder = std::numeric_limits<int>::max();
  }
}

// Handles texts that left with none added. Every check and plan comes before the first change to a
// geometry, so on false MergeAfresh() finds the groups as they were.
bool LabelBatcher::MergeKeeping(const GlyphAtlas& atlas, std::span<const TextItem> texts,
                                std::span<const std::uint64_t> revisions) {
  if (!result_.merged || texts.size() < minimumGroup_ ||
      !changes_.Take(lastRevisions_, revisions, kMostKeptChanges) || !changes_.came().empty())
    return false;
  leaving_.clear();
  for (std::size_t i : changes_.gone()) {
    if (merged_[i]) leaving_.push_back({groupOf_[i], lastRevisions_[i]});
  }
  // Brings the labels of one group together, so that each group is planned once with all its
  // leaving revisions.
  std::sort(leaving_.begin(), leaving_.end(), [](const Leaving& a, const Leaving& b) {
    return std::less<const Group*>()(a.group, b.group);
  });
  touched_.clear();
  for (std::size_t first = 0; first < leaving_.size();) {
    std::size_t last = first;
    leavingRevisions_.clear();
    for (; last < leaving_.size() && leaving_[last].group == leaving_[first].group; ++last)
      leavingRevisions_.push_back(leaving_[last].revision);
    Group& group = *leaving_[first].group;
    if (!PlanLeaving(group, atlas, leavingRevisions_)) {
      for (Group* planned : touched_)
        planned->steps.clear();
      group.steps.clear();
      return false;
    }
    touched_.push_back(&group);
    first = last;
  }
  // Planned for every colour: the glyphs of the labels that left are collapsed.
  for (Group* group : touched_) {
    group->rewrite = true;
    // All steps here are collapses, so neither `texts` nor group->members is read; the members
    // still hold positions in the previous list.
    Rewrite(*group, atlas, texts);
    Finish(*group, atlas);
  }
  mergedLabels_ -= leaving_.size();
  // The texts that stay move along by those that left before them.
  std::size_t kept = 0;
  // Relies on gone() being in ascending order. With merged_ {1, 0, 1, 1} and text 1 gone, entries
  // 2 and 3 move to 1 and 2, leaving {1, 1, 1}.
  std::size_t gone = 0;
  for (std::size_t i = 0; i < merged_.size(); ++i) {
    if (gone < changes_.gone().size() && changes_.gone()[gone] == i) {
      ++gone;
      continue;
    }
    merged_[kept] = merged_[i];
    groupOf_[kept] = groupOf_[i];
    ++kept;
  }
  merged_.resize(kept);
  groupOf_.resize(kept);
  result_.rest.clear();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!merged_[i]) result_.rest.push_back(texts[i]);
  }
  return true;
}

// Plans one collapse step per leaving label. It refuses when the atlas size differs from the one
// the mesh was made for, because Finish() could then not send single runs.
bool LabelBatcher::PlanLeaving(Group& group, const GlyphAtlas& atlas,
                               std::span<const std::uint64_t> leaving) {
  group.steps.clear();
  const MergedRuns& runs = group.geometry.runs;
  if (!group.used || !group.laidOut || group.uvWidth != atlas.Width() ||
      group.uvHeight != atlas.Height())
    return false;
  // Collapsed runs hold no label. With 10 runs, 2 of them collapsed, and a minimum of 4, four
  // labels may leave, but five would leave only three.
  const std::size_t live = runs.Runs().size() - runs.Collapsed();
  if (live < leaving.size() + minimumGroup_) return false;  // it would no longer merge
  for (std::size_t r = 0; r < runs.Runs().size(); ++r) {
    const std::uint64_t revision = runs.Runs()[r].revision;
    if (revision != 0 && std::find(leaving.begin(), leaving.end(), revision) != leaving.end())
      group.steps.push_back({false, r, 0});
  }
  // Each leaving revision must match exactly one run. If two runs share a revision and only one
  // label leaves, there are two steps for one label, and the plan is refused.
  if (group.steps.size() != leaving.size()) return false;
  return !MergedRuns::WantsCompaction(runs.CollapsedAfter(group.steps), runs.Runs().size());
}

void LabelBatcher::DropUnused() {
  for (auto it = groups_.begin(); it != groups_.end();) {
    it = it->second.used ? std::next(it) : groups_.erase(it);
  }
}

// True when the runs hold the members' revisions in the same order, with no extra runs between
// them. Revision 0 does not match even itself.
bool LabelBatcher::SameMembers(const Group& group, std::span<const TextItem> texts) const {
  const std::vector<MergedRuns::Run>& runs = group.geometry.runs.Runs();
  if (!group.laidOut || runs.size() != group.members.size()) return false;
  for (std::size_t m = 0; m < runs.size(); ++m) {
    if (runs[m].revision == 0 || runs[m].revision != texts[group.members[m]].revision) return false;
  }
  return true;
}

// Appends a text's glyphs with positions already moved by its model matrix. Texture coordinates
// stay in atlas pixels, so they remain right when the atlas grows.
void LabelBatcher::AddGlyphs(const TextItem& text, const GlyphAtlas& atlas, Geometry& out) {
  quads_.clear();
  atlas.Layout(text.text, text.size, text.align, quads_);
  const Mesh& quad = UnitQuad();
  const Mat4& m = text.model;
  for (const GlyphQuad& g : quads_) {
    const auto base = static_cast<std::uint32_t>(out.positions.size());
    for (std::size_t v = 0; v < quad.Positions().size(); ++v) {
      const Vec3& p = quad.Positions()[v];
      const Vec2& uv = quad.Uvs()[v];
      // The quad's corners lie at -0.5 and 0.5: a glyph at x = 2 with width 4 spans 2 to 6.
      const float x = g.x + (p.x + 0.5f) * g.width;
      const float y = g.y + (p.y + 0.5f) * g.height;
      out.positions.push_back(Vec3(m * Vec4(x, y, 0, 1)));
      out.normals.push_back(quad.Normals()[v]);
      out.uvs.push_back(
          Vec2(static_cast<float>(g.atlasX) + uv.x * static_cast<float>(g.atlasWidth),
               static_cast<float>(g.atlasY) + uv.y * static_cast<float>(g.atlasHeight)));
    }
    // Every glyph is a unit quad: its indices are the quad's, moved on.
    for (std::uint32_t index : quad.Indices())
      out.indices.push_back(base + index);
  }
}

// Tries to fit the new labels into the group's existing runs. On false the caller must use
// LayOut(); `rewrite` is set only once the whole plan is accepted.
bool LabelBatcher::PlanRewrite(Group& group, const GlyphAtlas& atlas,
                               std::span<const TextItem> texts) {
  if (!group.laidOut) return false;
  group.revisions.clear();
  for (std::uint32_t t : group.members) {
    if (texts[t].revision == 0) return false;
    group.revisions.push_back(texts[t].revision);
  }
  const Mesh& quad = UnitQuad();
  // A label's size follows from its glyph count: with 4 vertices and 6 indices per quad, three
  // glyphs need 12 and 18. Laying it out also puts its glyphs into the atlas before Finish() reads
  // the atlas size.
  const auto sizeOf = [&](std::size_t member) {
    const TextItem& text = texts[group.members[member]];
    quads_.clear();
    atlas.Layout(text.text, text.size, text.align, quads_);
    return MergedRuns::Size{static_cast<std::uint32_t>(quads_.size() * quad.Positions().size()),
                            static_cast<std::uint32_t>(quads_.size() * quad.Indices().size())};
  };
  if (!group.geometry.runs.Plan(group.revisions, sizeOf, group.steps)) return false;
  const MergedRuns& runs = group.geometry.runs;
  if (MergedRuns::WantsCompaction(runs.CollapsedAfter(group.steps), runs.Runs().size()))
    return false;
  group.rewrite = true;
  return true;
}

// Applies the steps in place, so all other runs keep their offsets. The copies are not
// bounds-checked: a plan may pair a label only with a run that can hold it.
void LabelBatcher::Rewrite(Group& group, const GlyphAtlas& atlas, std::span<const TextItem> texts) {
  Geometry& g = group.geometry;
  for (const MergedRuns::Step& step : group.steps) {
    const MergedRuns::Run& run = g.runs.Runs()[step.run];
    const auto indices = g.indices.begin() + run.firstIndex;
    if (step.write) {
      scratch_.Clear();
      AddGlyphs(texts[group.members[step.member]], atlas, scratch_);
      const auto at = static_cast<std::ptrdiff_t>(run.firstVertex);
      std::copy(scratch_.positions.begin(), scratch_.positions.end(), g.positions.begin() + at);
      std::copy(scratch_.normals.begin(), scratch_.normals.end(), g.normals.begin() + at);
      std::copy(scratch_.uvs.begin(), scratch_.uvs.end(), g.uvs.begin() + at);
      // The scratch indices count from 0; for a run starting at vertex 40, index 2 becomes 42.
      std::transform(scratch_.indices.begin(), scratch_.indices.end(), indices,
                     [&](std::uint32_t index) { return index + run.firstVertex; });
    } else {
      // Every index on the run's first vertex: its triangles cover nothing.
      std::fill(indices, indices + run.indexCount, run.firstVertex);
    }
    g.runs.Done(step, group.revisions);
  }
}

void LabelBatcher::LayOut(Group& group, const GlyphAtlas& atlas, std::span<const TextItem> texts) {
  // The old geometry becomes the source to copy from, and the arrays of the one before it are
  // reused for the new.
  std::swap(group.geometry, group.previous);
  Geometry& out = group.geometry;
  const Geometry& was = group.previous;
  const std::vector<MergedRuns::Run>& wasRuns = was.runs.Runs();
  out.Clear();
  bool known = true;
  std::size_t cursor = 0;  // the kept labels come in the same order as before
  for (std::uint32_t t : group.members) {
    const TextItem& text = texts[t];
    known = known && text.revision != 0;
    const auto first = static_cast<std::uint32_t>(out.positions.size());
    const auto firstIndex = static_cast<std::uint32_t>(out.indices.size());
    // A label laid out before (by its revision, a few places on at most) is copied.
    std::size_t found = wasRuns.size();
    if (text.revision != 0 && group.laidOut) {
      // Looks at 8 runs from the cursor, so up to seven vanished labels in a row are skipped.
      // After a longer gap the later labels are laid out anew, which is slower but gives the same
      // glyphs.
      const std::size_t end = std::min(wasRuns.size(), cursor + 8);
      for (std::size_t k = cursor; k < end; ++k) {
        if (wasRuns[k].revision == text.revision) {
          found = k;
          break;
        }
      }
    }
    if (found < wasRuns.size()) {
      const MergedRuns::Run& run = wasRuns[found];
      CopyRun(was.positions, run.firstVertex, run.vertexCount, out.positions);
      CopyRun(was.normals, run.firstVertex, run.vertexCount, out.normals);
      CopyRun(was.uvs, run.firstVertex, run.vertexCount, out.uvs);
      // Indices are moved from the old run to the new one: with the run's first vertex 40 and the
      // new first 16, index 42 becomes 18.
      for (std::uint32_t i = 0; i < run.indexCount; ++i)
        out.indices.push_back(was.indices[run.firstIndex + i] - run.firstVertex + first);
      cursor = found + 1;
    } else {
      AddGlyphs(text, atlas, out);
    }
    out.runs.Append(text.revision, {static_cast<std::uint32_t>(out.positions.size()) - first,
                                    static_cast<std::uint32_t>(out.indices.size()) - firstIndex});
  }
  // One label with revision 0 marks the whole group as not reusable, so the next merge lays it out
  // completely.
  group.laidOut = known;
  group.uvWidth = group.uvHeight = 0;  // the mesh's texture coordinates are made again
}

// Brings the mesh in line with the geometry: single runs if the coordinates were already scaled
// for this atlas size, nothing if no steps were planned either, and everything otherwise. If the
// atlas grew after a rewrite was planned, the last way applies, as all coordinates need a new
// divisor.
void LabelBatcher::Finish(Group& group, const GlyphAtlas& atlas) {
  const float width = static_cast<float>(atlas.Width());
  const float height = static_cast<float>(atlas.Height());
  const Geometry& g = group.geometry;
  Mesh& mesh = *group.mesh;
  const bool sameSize = group.uvWidth == atlas.Width() && group.uvHeight == atlas.Height();
  if (sameSize && group.rewrite) {
    // Texture coordinates are for this atlas size already: the runs changed go as they are.
    for (const MergedRuns::Step& step : group.steps) {
      const MergedRuns::Run& run = g.runs.Runs()[step.run];
      if (step.write) {
        scaledUvs_.clear();
        // In an atlas 512 pixels wide, x = 128 becomes 0.25.
        for (std::uint32_t v = run.firstVertex; v < run.firstVertex + run.vertexCount; ++v)
          scaledUvs_.push_back(Vec2(g.uvs[v].x / width, g.uvs[v].y / height));
        mesh.RewriteVertices(
            run.firstVertex, std::span(g.positions).subspan(run.firstVertex, run.vertexCount),
            std::span(g.normals).subspan(run.firstVertex, run.vertexCount), scaledUvs_);
      }
      // Sent for collapsed runs too: their vertices stay in the mesh, but no triangle with any
      // area uses them.
      mesh.RewriteIndices(run.firstIndex,
                          std::span(g.indices).subspan(run.firstIndex, run.indexCount));
    }
    if (!group.steps.empty()) ++rewrittenGroups_;
    return;
  }
  if (sameSize) return;
  scaledUvs_.clear();
  for (const Vec2& uv : g.uvs)
    scaledUvs_.push_back(Vec2(uv.x / width, uv.y / height));
  // An equal mesh is not set again, which spares a new upload. Normals need no comparison, as they
  // all come from the same unit quad.
  if (mesh.Positions() != g.positions || mesh.Uvs() != scaledUvs_ || mesh.Indices() != g.indices) {
    mesh.Set(g.positions, g.normals, scaledUvs_, g.indices);
    ++rebuiltGroups_;
  }
  // Recorded after the scaling, so that the next Finish() at this atlas size can send single runs.
  group.uvWidth = atlas.Width();
  group.uvHeight = atlas.Height();
}

}  // namespace gp::gl
