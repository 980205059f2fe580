// Particle arithmetic: birth step, life and fades, carried spawn credit, capacity, burst.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/particles.h"

namespace {

TEST(Particles, BirthStepUsesTheLaunchAcceleration) {
    ParticleSystem s;
    setCapacity(s, 10);
    s.lifeStep = 0.1f;
    s.centre[0] = 1, s.centre[1] = 2, s.centre[2] = 3;
    s.launchAcceleration[1] = 0.5f;
    s.startColour[0] = 1;
    s.startSize = 2, s.endSize = 4;
    spawnParticle(s);
    ASSERT_EQ(s.count, 1);
    const Particule3D& p = *s.particles.first();
    EXPECT_FLOAT_EQ(p.velocity[1], 0.5f);
    EXPECT_FLOAT_EQ(p.position[1], 2.5f);
    EXPECT_FLOAT_EQ(p.position[0], 1.0f);
    EXPECT_FLOAT_EQ(p.life, 0.9f);
    EXPECT_FLOAT_EQ(p.size, 2.2f);
    EXPECT_FLOAT_EQ(p.colour[0], 0.9f);
    EXPECT_FLOAT_EQ(p.acceleration[1], 0.5f);
}

TEST(Particles, BornInsideTheSpreadBox) {
    srand(7);
    ParticleSystem s;
    setCapacity(s, 500);
    s.lifeStep = 0.01f;
    s.spread[0] = 4, s.spread[2] = 2;
    s.burstCount = 400;
    burst(s);
    EXPECT_EQ(s.count, 400);
    float lo = 10, hi = -10;
    for (const Particule3D& p : s.particles) {
        EXPECT_GE(p.position[0], -1.0f);
        EXPECT_LT(p.position[0], 1.0f);
        EXPECT_GE(p.position[2], -0.5f);
        EXPECT_LT(p.position[2], 0.5f);
        EXPECT_EQ(p.position[1], 0.0f);
        lo = std::min(lo, p.position[0]);
        hi = std::max(hi, p.position[0]);
    }
    EXPECT_LT(lo, -0.9f);  // the whole box is used
    EXPECT_GT(hi, 0.9f);
}

TEST(Particles, LivesOneOverLifeStepAndReachesTheEndValues) {
    ParticleSystem s;
    setCapacity(s, 1);
    s.rate = 0;
    s.lifeStep = 0.005f;
    s.startColour[0] = 1, s.endColour[2] = 1, s.endColour[3] = 0.5f;
    s.startSize = 1, s.endSize = 3;
    spawnParticle(s);
    const Particule3D* p = s.particles.first();
    int updates = 0;
    while (p->life > 1e-4f && updates < 1000) {
        update(s, 1.0f);
        ++updates;
    }
    EXPECT_EQ(updates + 1, 200);  // the birth step counts as the first
    EXPECT_NEAR(p->colour[0], 0.0f, 1e-3);
    EXPECT_NEAR(p->colour[2], 1.0f, 1e-3);
    EXPECT_NEAR(p->colour[3], 0.5f, 1e-3);
    EXPECT_NEAR(p->size, 3.0f, 1e-3);
    EXPECT_EQ(s.count, 1);
    if (p->life > 0) update(s, 1.0f);  // reaches 0 here: still listed
    update(s, 1.0f);                   // dropped
    EXPECT_EQ(s.count, 0);
}

TEST(Particles, SpawnCreditIsCarried) {
    ParticleSystem s;
    setCapacity(s, 1000);
    s.rate = 5;
    s.lifeStep = 0.0001f;
    int expected[] = {2, 3, 2, 3};
    for (int n : expected) {
        int before = s.count;
        update(s, 0.5f);
        EXPECT_EQ(s.count - before, n);
    }
}

TEST(Particles, FullSystemLosesTheMissedSpawns) {
    ParticleSystem s;
    setCapacity(s, 3);
    s.rate = 2;
    s.lifeStep = 0.4f;  // born at 0.6, 0.2 after one update, dead after the next
    update(s, 1.0f);
    EXPECT_EQ(s.count, 2);
    update(s, 1.0f);
    EXPECT_EQ(s.count, 3);  // one attempt lost to the capacity
    update(s, 1.0f);        // the first two reach 0 or below; nothing has room yet
    EXPECT_EQ(s.count, 3);
    update(s, 1.0f);        // two dead ones dropped, two spawned, no catching up
    EXPECT_EQ(s.count, 3);
    update(s, 100000.0f);   // a long pause: only the room is filled
    EXPECT_LE(s.count, 3);
}

TEST(Particles, BurstIgnoresCapacityAndZeroEmpties) {
    ParticleSystem s;
    setCapacity(s, 2);
    s.lifeStep = 0.1f;
    s.burstCount = 5;
    burst(s);
    EXPECT_EQ(s.count, 5);
    EXPECT_EQ(s.particles.size(), 5u);
    s.burstCount = 0;
    burst(s);
    EXPECT_EQ(s.count, 0);
    EXPECT_TRUE(s.particles.empty());
    s.gravity[1] = -1;
    releaseParticles(s);
    EXPECT_EQ(s.capacity, 0);
    EXPECT_EQ(s.gravity[1], 0.0f);
}

TEST(Particles, StartDelayHoldsTheEmitterBack) {
    // rate 1: every running update of dt 1 spawns one particle, of dt 0.5 one in two.
    struct Case {
        float delay, dt;
        int updates, count;
    } cases[] = {
        {0.0f, 1.0f, 1, 1},
        {-3.0f, 1.0f, 3, 0},    // the third update only brings the delay to 0
        {-3.0f, 1.0f, 4, 1},
        {-2.5f, 1.0f, 3, 0},    // the delay ends at 0.5: no spawn in that update either
        {-2.5f, 1.0f, 5, 2},
        {-1.0f, 0.5f, 3, 0},    // no spawn credit gathered while waiting
        {-1.0f, 0.5f, 4, 1},
        {-147.0f, 1.0f, 147, 0},  // a menu emitter's delay: (rand() % 10) - 50 x 3
        {-147.0f, 1.0f, 150, 3},
    };
    for (const Case& c : cases) {
        ParticleSystem s;
        setCapacity(s, 100);
        s.lifeStep = 0.001f;
        s.startDelay = c.delay;
        for (int i = 0; i < c.updates; ++i) update(s, c.dt);
        EXPECT_EQ(s.count, c.count) << c.delay << " x " << c.updates;
    }
}

TEST(Particles, DelayedSystemLeavesItsParticlesAlone) {
    ParticleSystem s;
    setCapacity(s, 10);
    s.lifeStep = 0.1f;
    s.gravity[1] = 1;
    spawnParticle(s);
    const Particule3D before = *s.particles.first();
    s.startDelay = -2;
    update(s, 1.5f);
    EXPECT_FLOAT_EQ(s.startDelay, -0.5f);
    ASSERT_EQ(s.count, 1);
    EXPECT_EQ(s.particles.first()->life, before.life);
    EXPECT_EQ(s.particles.first()->position[1], before.position[1]);
    update(s, 1.0f);  // reaches 0.5: still only the delay
    EXPECT_EQ(s.particles.first()->life, before.life);
    update(s, 1.0f);  // running: the particle ages, a new one is born
    EXPECT_EQ(s.count, 2);
    EXPECT_LT(s.particles.first()->life, 1.0f);
    EXPECT_FLOAT_EQ(s.particles.at(1)->life, before.life - 0.1f);
}

}  // namespace
