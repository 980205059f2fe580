// Particles: emitters of short-lived, camera-facing textured billboards.
#pragma once
#include "app/base/zev_list.h"
#include "engine/gl_texture.h"

// One particle. Steps are per frame step (1/60 s).
struct Particule3D {
    float position[3];
    float velocity[3];
    float acceleration[3];  // last acceleration applied
    float colour[4];
    float weight;           // factor on the system's acceleration
    float life;             // 1 at birth, dead at 0 or below
    float size;             // half-width of the billboard
    float colourStep[4];
    float lifeStep;
    float sizeStep;
    // Particles are identities: the list removes a node by its address.
    bool operator==(const Particule3D& other) const { return this == &other; }
};

// Blend modes of a particle system.
enum ParticleBlend : int { ParticleAdditive = 0, ParticleAlpha = 1 };

class ParticleSystem {
public:
    int capacity = 0;        // most particles alive at once
    int count = 0;
    int rate = 1;            // particles spawned per step
    int burstCount = 0;      // particles made by burst
    float spawnCredit = 0;   // fractional spawns carried to the next update
    ZevList<Particule3D> particles;  // newest first
    GLTexture* texture = nullptr;    // owned
    float launchAcceleration[3] = {};  // acceleration of the birth step
    float gravity[3] = {};             // acceleration of every later step
    float lifeStep = 0;
    float startColour[4] = {};
    float endColour[4] = {};
    float startSize = 0;
    float endSize = 0;
    float centre[3] = {};
    float spread[3] = {};          // box in which particles are born
    float velocitySpread[3] = {};  // box from which birth velocities are drawn
    int blendMode = ParticleAdditive;
    // Steps to wait before the emitter starts: while below 0, update only counts it up by dt
    // and nothing is spawned, advanced or drawn (staggers emitters that start together).
    float startDelay = 0;

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;
    ~ParticleSystem() { delete texture; }
};

// Sets the capacity and frees every particle.
void setCapacity(ParticleSystem& system, int n);
// Replaces the billboard image (mipmapped, clamped, modulated) and uploads it. 1, or 0 when
// the image cannot be loaded (its message is printed by the texture loader).
int loadParticleTexture(ParticleSystem& system, const char* path);
// One frame: advances the live particles by dt steps, drops those that died before, then
// spawns rate x dt particles (fractions carried) while the capacity allows. While startDelay
// is below 0 it only adds dt to startDelay.
void update(ParticleSystem& system, float dt);
// Replaces every particle by burstCount new ones (no capacity check).
void burst(ParticleSystem& system);
// Spawns one particle with its birth step (used by update and burst).
void spawnParticle(ParticleSystem& system);
// Draws the live particles as camera-facing quads with the system's blending; no quads while
// startDelay is below 0.
void drawParticleSystem(const ParticleSystem& system);
// Frees the particles and the texture; capacity, count and the accelerations to 0.
void releaseParticles(ParticleSystem& system);
