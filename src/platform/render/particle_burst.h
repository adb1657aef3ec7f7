#pragma once
// A burst of small coloured squares that fly out of an object, fall with gravity and
// fade out over their lifetime (confetti, sparkles). The squares live in world space:
// once emitted they no longer follow the object. They are drawn by the renderer
// service, facing each camera that sees the object's layer.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine.h"
#include "platform/render/texture.h"

namespace gp {

class ParticleBurst : public Component {
  GP_COMPONENT(ParticleBurst)
 public:
  struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    Color color = Color::White();
    float age = 0;
  };

  std::int32_t count = 30;      // squares per Play()
  float lifetime = 1.5f;        // seconds each square lives
  float speed = 5;              // world units per second at emission
  float speedVariation = 0.5f;  // share of the speed drawn at random, 0..1
  Vec3 direction{0, 1, 0};      // the burst's axis, in the object's own space
  float spreadAngle = 45;       // half-angle of the cone around the axis, degrees (180: all ways)
  std::vector<Color> colors = {Color{1, 0.25f, 0.3f, 1}, Color{1, 0.85f, 0.2f, 1},
                               Color{0.3f, 0.8f, 1, 1}, Color{0.5f, 1, 0.4f, 1}};
  Vec3 gravity{0, -9.81f, 0};  // world units per second squared
  float size = 0.2f;           // world size of a square
  bool playOnStart = false;
  // A one-shot effect: the object removes itself once the burst it played has faded.
  bool destroyWhenDone = false;
  std::shared_ptr<Texture> texture;  // drawn on each square; none: plain colour
  std::int32_t randomSeed = 0;       // 0: a seed of its own per component

  void Fields(FieldVisitor& v) override;
  void Operations(OperationList& list) override;
  void EnsureServices(Engine& engine) override;
  void Start() override;
  void Update() override;

  // Emits `count` squares from the object's position (added to any still flying).
  void Play();
  // Removes every square at once.
  void Stop();
  bool isPlaying() const { return !particles_->empty(); }
  const std::vector<Particle>& particles() const { return *particles_; }
  // A square's colour now: its own colour faded by its age.
  Color ColorOf(const Particle& particle) const;

 private:
  Vec3 RandomDirection(const Vec3& axis);
  float Uniform(float min, float max);

  Transient<std::vector<Particle>> particles_;
  Transient<std::mt19937> random_;
  Transient<bool> seeded_;
};

}  // namespace gp
