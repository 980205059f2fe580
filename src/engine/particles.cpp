// Particles: emitters of short-lived, camera-facing textured billboards.
#include "engine/particles.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A random value in [-0.5, 0.5).
float randomHalf() { return static_cast<float>(rand() % 32767) / 32767.0f - 0.5f; }

// Advances one particle by dt steps under `acceleration` (scaled by its weight).
void advance(Particule3D& p, const float acceleration[3], float dt) {
    // Life falls by lifeStep per unit of dt. spawnParticle starts it at 1, so a particle lasts
    // about 1/lifeStep steps: lifeStep 0.02 gives about 50.
    p.life -= p.lifeStep * dt;
    p.size += p.sizeStep * dt;
    for (int k = 0; k < 4; ++k) p.colour[k] += p.colourStep[k] * dt;
    for (int k = 0; k < 3; ++k) {
        // Acceleration is rebuilt from the vector passed in on each call, so launchAcceleration
        // acts only at birth and gravity acts after that. Velocity is updated before position.
        p.acceleration[k] = acceleration[k] * p.weight;
        p.velocity[k] += p.acceleration[k] * dt;
        p.position[k] += p.velocity[k] * dt;
    }
}

}  // namespace

// Drops the existing particles so that count matches the empty list. Only update's spawning
// respects capacity; burst does not.
void setCapacity(ParticleSystem& system, int n) {
    system.capacity = n;
    system.particles.clear();
    system.count = 0;
}

int loadParticleTexture(ParticleSystem& system, const char* path) {
    // Any previous texture is deleted first. On a load failure the pointer ends up null, and
    // drawParticleSystem then draws untextured quads.
    delete system.texture;
    system.texture = new GLTexture;
    GLTexture& t = *system.texture;
    if (!t.loadFile(path)) {
        delete system.texture;
        system.texture = nullptr;
        return 0;
    }
    t.mipmaps = 1;
    t.wrapS = t.wrapT = GL_CLAMP;
    t.envMode = GL_MODULATE;
    // Sets the current GL texture environment now, besides the envMode that drawParticleSystem
    // applies again on each draw.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    t.minFilter = GL_LINEAR_MIPMAP_LINEAR;
    t.magFilter = GL_LINEAR;
    t.upload();
    return 1;
}

void spawnParticle(ParticleSystem& s) {
    Particule3D& p = s.particles.pushFront();
    ++s.count;
    for (int k = 0; k < 4; ++k) {
        p.colour[k] = s.startColour[k];
        // The steps spread the whole change over the lifetime. For example, start size 1, end size
        // 3 and lifeStep 0.1 give sizeStep 0.2, so the size reaches 3 when life reaches 0.
        p.colourStep[k] = (s.endColour[k] - s.startColour[k]) * s.lifeStep;
    }
    p.size = s.startSize;
    p.sizeStep = (s.endSize - s.startSize) * s.lifeStep;
    p.lifeStep = s.lifeStep;
    // randomHalf times 0.5 keeps each axis within ±spread/4 of the centre. The velocity on the
    // line below works the same way.
    for (int k = 0; k < 3; ++k) p.position[k] = s.centre[k] + randomHalf() * s.spread[k] * 0.5f;
    p.life = 1.0f;
    for (int k = 0; k < 3; ++k) p.velocity[k] = randomHalf() * s.velocitySpread[k] * 0.5f;
    p.weight = 1.0f;
    // Because of this step, a new particle already has life 1 - lifeStep and has moved once.
    advance(p, s.launchAcceleration, 1.0f);  // the birth step
}

void update(ParticleSystem& s, float dt) {
    // While the delay is negative, nothing ages, spawns or earns credit. A delay of -1 with dt 0.4
    // gives -0.6, -0.2, then 0.2, so the fourth update is the first to run.
    if (s.startDelay < 0.0f) {  // still waiting: the emitter starts from the next update on
        s.startDelay += dt;
        return;
    }
    for (ZevList<Particule3D>::Node* n = s.particles.head(); n;) {
        // next is read before the node may be removed. Particles that died on the previous update
        // are removed here.
        ZevList<Particule3D>::Node* next = n->next;
        if (n->value.life > 0.0f) {
            advance(n->value, s.gravity, dt);
        } else {
            s.particles.remove(n->value);
            --s.count;
        }
        n = next;
    }
    // Fractional spawns carry over. With rate 2.5 and dt 1, the credit is 2.5, giving 2 spawns
    // with 0.5 kept; next time the credit is 3.0, giving 3 spawns.
    s.spawnCredit += s.rate * dt;
    float whole = std::floor(s.spawnCredit);
    s.spawnCredit -= whole;
    // Attempts beyond the capacity are lost, not postponed.
    float room = static_cast<float>(s.capacity - s.count);
    // After a burst, count can exceed capacity; room is then negative and no particles spawn.
    int spawns = static_cast<int>(whole < room ? whole : room);
    for (int i = 0; i < spawns; ++i) spawnParticle(s);
}

void burst(ParticleSystem& s) {
    s.particles.clear();
    s.count = 0;
    for (int i = 0; i < s.burstCount; ++i) spawnParticle(s);
}

void drawParticleSystem(const ParticleSystem& s) {
    // A texture whose glName is 0xFFFFFFFF draws like no texture.
    bool textured = s.texture && s.texture->glName != 0xFFFFFFFF;
    if (textured) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, s.texture->glName);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, s.texture->envMode);
    } else {
        glDisable(GL_TEXTURE_2D);  // plain quads rather than whatever texture is bound
    }
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    // With depth writes off, overlapping blended quads do not hide one another.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    if (s.blendMode == ParticleAdditive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // Any other blendMode keeps whichever blend function is current.
    if (s.blendMode == ParticleAlpha) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // The modelview rows give the camera's right and up directions. The corners sit at ±size along
    // each, so a quad is 2·size wide.
    const float right[3] = {m[0], m[4], m[8]}, up[3] = {m[1], m[5], m[9]};
    // A delayed system draws like an empty one: same state changes, no quads.
    for (const Particule3D& p : s.particles) {
        if (p.life <= 0.0f || s.startDelay < 0.0f) continue;
        float r[3], u[3];
        for (int k = 0; k < 3; ++k) {
            r[k] = right[k] * p.size;
            u[k] = up[k] * p.size;
        }
        glColor4fv(p.colour);
        glBegin(GL_TRIANGLE_STRIP);
        glTexCoord2f(0, 0);
        glVertex3f(p.position[0] - r[0] - u[0], p.position[1] - r[1] - u[1], p.position[2] - r[2] - u[2]);
        glTexCoord2f(1, 0);
        glVertex3f(p.position[0] + r[0] - u[0], p.position[1] + r[1] - u[1], p.position[2] + r[2] - u[2]);
        glTexCoord2f(0, 1);
        glVertex3f(p.position[0] - r[0] + u[0], p.position[1] - r[1] + u[1], p.position[2] - r[2] + u[2]);
        glTexCoord2f(1, 1);
        glVertex3f(p.position[0] + r[0] + u[0], p.position[1] + r[1] + u[1], p.position[2] + r[2] + u[2]);
        glEnd();
    }
    // State is restored to fixed values, not to what it was before the call.
    if (!textured) glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void releaseParticles(ParticleSystem& s) {
    // Colours, sizes, rate, spawnCredit and startDelay are kept.
    s.particles.clear();
    delete s.texture;
    s.texture = nullptr;
    s.capacity = s.count = 0;
    memset(s.launchAcceleration, 0, sizeof s.launchAcceleration);
    memset(s.gravity, 0, sizeof s.gravity);
}
