#pragma once
// The members of one merged mesh (a board's markers, its numbers of one colour) in draw
// order, each with its run of vertices and indices, so that a change of a few members
// rewrites only their runs. A member that leaves has its run collapsed in place (every
// index names the run's first vertex: zero-area triangles, nothing drawn) and keeps its
// place; a member that comes where a collapsed or leaving run of its size sits is
// written into that run. Whatever else changes the draw order (a member that comes
// between two kept ones, a member of another size, one that moves) is not planned: the
// mesh is then made again, which also drops the collapsed runs.
//
// Drawn in the same order with the same vertices, the kept mesh gives the pixels of the
// mesh made again: collapsed triangles make no fragments.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace gp {

class MergedRuns {
 public:
  struct Run {
    std::uint64_t revision = 0;  // of the member drawn; 0: collapsed
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
  };
  struct Size {
    std::uint32_t vertices = 0;
    std::uint32_t indices = 0;
  };
  // One step of a plan: run `run` collapsed, or member `member` written into it.
  struct Step {
    bool write = false;
    std::size_t run = 0;
    std::size_t member = 0;
  };

  // Forgets every run (the mesh is made again; Append its members in draw order).
  void Clear();
  void Append(std::uint64_t revision, Size size);

  // The steps from the kept runs to the members of `revisions` (the new draw order,
  // every revision known and none twice), sizeOf(m) giving member m's size. False when
  // the change cannot be made in place; `steps` is then to be ignored.
  bool Plan(std::span<const std::uint64_t> revisions,
            const std::function<Size(std::size_t member)>& sizeOf, std::vector<Step>& steps) const;
  // Notes a planned step as done.
  void Done(const Step& step, std::span<const std::uint64_t> revisions);

  const std::vector<Run>& Runs() const { return runs_; }
  std::size_t Collapsed() const { return collapsed_; }
  // Enough collapsed runs that making the mesh again is worth it.
  static bool WantsCompaction(std::size_t collapsed, std::size_t runs) {
    return collapsed > 16 && collapsed * 4 > runs;
  }
  // The number of collapsed runs once `steps` are done.
  std::size_t CollapsedAfter(std::span<const Step> steps) const;
  std::uint32_t VertexCount() const { return vertices_; }
  std::uint32_t IndexCount() const { return indices_; }

 private:
  std::vector<Run> runs_;
  std::size_t collapsed_ = 0;
  std::uint32_t vertices_ = 0;
  std::uint32_t indices_ = 0;
};

}  // namespace gp
