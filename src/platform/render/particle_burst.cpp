/*
 * Emits, moves and ages a burst of particles in world space. Play appends particles whose
 * directions are drawn at random from a cone, Update moves them and drops those that have reached
 * their lifetime, and ColorOf works out the fade from the age on request, so the stored colour
 * never changes. The random draws share one generator, seeded by the first Play that runs.
 */
#include "platform/render/particle_burst.h"

#include <algorithm>
#include <cmath>

namespace gp {

GP_REGISTER_COMPONENT(ParticleBurst);

void ParticleBurst::Fields(FieldVisitor& v) {
  Field(v, "count", count);
  Field(v, "lifetime", lifetime);
  Field(v, "speed", speed);
  Field(v, "speedVariation", speedVariation);
  Field(v, "direction", direction);
  Field(v, "spreadAngle", spreadAngle);
  Field(v, "colors", colors);
  Field(v, "gravity", gravity);
  Field(v, "size", size);
  Field(v, "playOnStart", playOnStart);
  Field(v, "destroyWhenDone", destroyWhenDone);
  Field(v, "texture", texture);
  Field(v, "randomSeed", randomSeed);
}

void ParticleBurst::Operations(OperationList& list) {
  list.Add("Play", [this] { Play(); });
  list.Add("Stop", [this] { Stop(); });
}

void ParticleBurst::Start() {
  if (playOnStart) Play();
}

void ParticleBurst::Update() {
  auto& live = *particles_;
  // Also keeps destroyWhenDone from acting on a list that was already empty, as before the first
  // Play or after Stop.
  if (live.empty()) return;
  engine().RequestFrame();  // the squares fly on
  const float dt = static_cast<float>(engine().deltaTime());
  for (Particle& p : live) {
    p.age += dt;
    // Velocity changes before position, so the step uses the new speed: 5 up, gravity -9.81 and dt
    // 0.1 give 4.019 and a move of 0.4019.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  const float end = lifetime;
  live.erase(
      std::remove_if(live.begin(), live.end(), [end](const Particle& p) { return p.age >= end; }),
      live.end());
  // A one-shot effect goes at the end of the frame in which its last square fades.
  if (live.empty() && destroyWhenDone) Destroy(gameObject());
}

void ParticleBurst::Play() {
  engine().RequestFrame();
  // Seeded once only: a second Play continues the sequence, and a later change of randomSeed has
  // no effect.
  if (!*seeded_) {
    random_->seed(randomSeed != 0 ? static_cast<std::uint32_t>(randomSeed)
                                  : static_cast<std::uint32_t>(InstanceId() * 2654435761u + 1));
    *seeded_ = true;
  }
  // Written as a negation so that a NaN lifetime is refused too.
  if (count <= 0 || !(lifetime > 0)) return;
  const Transform& t = transform();
  const Vec3 origin = t.position();
  Vec3 axis = t.TransformDirection(direction);
  // A direction of almost no length cannot be normalised, so world up stands in.
  axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vec3(0, 1, 0);
  const float variation = std::clamp(speedVariation, 0.0f, 1.0f);
  particles_->reserve(particles_->size() + static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    Particle p;
    p.position = origin;
    // Speed 5 with variation 0.5 gives 2.5 to 5.
    p.velocity = RandomDirection(axis) * (speed * (1 - variation * Uniform(0, 1)));
    if (!colors.empty()) {
      const auto pick = static_cast<std::size_t>(Uniform(0, 1) * static_cast<float>(colors.size()));
      // Rounding in the float product could reach colors.size(), hence the cap.
      p.color = colors[std::min(pick, colors.size() - 1)];
    }
    particles_->push_back(p);
  }
}

void ParticleBurst::Stop() {
  particles_->clear();
}

Color ParticleBurst::ColorOf(const Particle& particle) const {
  Color c = particle.color;
  const float left = lifetime > 0 ? 1 - particle.age / lifetime : 0;
  c.a *= std::clamp(left, 0.0f, 1.0f);
  return c;
}

float ParticleBurst::Uniform(float min, float max) {
  return std::uniform_real_distribution<float>(min, max)(*random_);
}

Vec3 ParticleBurst::RandomDirection(const Vec3& axis) {
  // Uniform over the spherical cap of the cone: cos(theta) uniform in [cos(spread), 1].
  const float spread = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
  const float cosTheta = Uniform(std::cos(spread), 1.0f);
  // Rounding could push the difference below zero, and the root would be NaN.
  const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
  const float phi = Uniform(0, 2 * glm::pi<float>());
  // Two axes at right angles to the cone's axis.
  const Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  // The helper is never near parallel to the axis, which would leave a cross product too short to
  // normalise.
  const Vec3 u = glm::normalize(glm::cross(helper, axis));
  const Vec3 w = glm::cross(axis, u);
  return axis * cosTheta + (u * std::cos(phi) + w * std::sin(phi)) * sinTheta;
}

}  // namespace gp
