// Live particle effects. A behaviour instantiates a template (a scene object carrying a
// ParticleTemplate) at a position with a rotation; the instance lives until its effect is over
// and then removes itself. Instances belong to the current scene and are cleared when it ends.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/types.h"

namespace halka::platform {

// What one instance of a particle effect looks like and how long it lives.
struct ParticleTemplate {
  float lifetime = 1;  // seconds; an instance removes itself when its effect is over
  int particles = 24;  // sparks per burst, for drawing
  // The sparks' tint; white leaves the spark picture as drawn. Scenes give a theme colour.
  Color color{};
};

struct ParticleInstance {
  ParticleTemplate look;
  Vec3 position;
  Vec3 rotation;
  float startTime = 0;
};

class Particles {
 public:
  void instantiate(const ParticleTemplate& look, Vec3 position, Vec3 rotation, float now) {
    live_.push_back({look, position, rotation, now});
    ++created_;
  }
  // Removes the instances whose effect is over at `now`.
  void advance(float now) {
    std::erase_if(
        live_, [now](const ParticleInstance& p) { return now - p.startTime >= p.look.lifetime; });
  }
  void clear() { live_.clear(); }
  const std::vector<ParticleInstance>& live() const { return live_; }
  std::uint64_t created() const { return created_; }

 private:
  std::vector<ParticleInstance> live_;
  std::uint64_t created_ = 0;
};

}  // namespace halka::platform
