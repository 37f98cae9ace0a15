#include "engine/particle/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// A fixed seed: headless runs and tests see the same particles every time.
constexpr uint32_t kDefaultRandomSeed = 0x5EED1234u;

// xorshift32: tiny, fast and identical on every platform. The C library's
// generators are left to the game, whose item layout depends on their
// sequence.
uint32_t randomState = kDefaultRandomSeed;

uint32_t nextRandom() {
    uint32_t x = randomState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    randomState = x;
    return x;
}

float clamp01(float v) {
    return std::min(1.f, std::max(0.f, v));
}

Color4F drawColor(const Color4F& base, const Color4F& variance) {
    Color4F c;
    c.r = clamp01(base.r + variance.r * ParticleSystem::randomMinus1To1());
    c.g = clamp01(base.g + variance.g * ParticleSystem::randomMinus1To1());
    c.b = clamp01(base.b + variance.b * ParticleSystem::randomMinus1To1());
    c.a = clamp01(base.a + variance.a * ParticleSystem::randomMinus1To1());
    return c;
}

}  // namespace

void ParticleSystem::setRandomSeed(uint32_t seed) {
    // xorshift never leaves the all-zero state.
    randomState = seed ? seed : kDefaultRandomSeed;
}

float ParticleSystem::randomMinus1To1() {
    return static_cast<float>(static_cast<double>(nextRandom()) / 4294967295.0 * 2.0 - 1.0);
}

ParticleSystem* ParticleSystem::createWithTotalParticles(unsigned int numberOfParticles) {
    ParticleSystem* system = new (std::nothrow) ParticleSystem();
    if (system && system->initWithTotalParticles(numberOfParticles)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystem::~ParticleSystem() {
    releaseAndNull(texture_);
}

void ParticleSystem::setTexture(Texture2D* texture) {
    assignRetained(texture_, texture);
}

void ParticleSystem::setBlendAdditive(bool additive) {
    blend_ = additive ? BlendFunc::additive() : BlendFunc::premultiplied();
}

bool ParticleSystem::init() {
    return initWithTotalParticles(kDefaultTotalParticles);
}

bool ParticleSystem::initWithTotalParticles(unsigned int numberOfParticles) {
    if (numberOfParticles == 0) return false;
    totalParticles_ = numberOfParticles;
    particles_.assign(numberOfParticles, Particle());
    particleCount_ = 0;
    active_ = true;
    elapsed_ = 0.f;
    emitCounter_ = 0.f;
    duration_ = kDurationInfinity;
    positionType_ = PositionType::Grouped;
    return true;
}

bool ParticleSystem::addParticle() {
    if (isFull()) return false;
    initParticle(particles_[particleCount_]);
    extendReach(particles_[particleCount_]);
    ++particleCount_;
    return true;
}

void ParticleSystem::initParticle(Particle& p) {
    p = Particle();
    // Life first: the per-second changes below divide by it.
    p.timeToLive = std::max(0.f, life_ + lifeVar_ * randomMinus1To1());

    p.position.x = sourcePosition_.x + posVar_.x * randomMinus1To1();
    p.position.y = sourcePosition_.y + posVar_.y * randomMinus1To1();
    if (positionType_ == PositionType::Free) p.startPosition = convertToWorldSpace(Vec2());

    float angle = degreesToRadians(angle_ + angleVar_ * randomMinus1To1());
    float speed = speed_ + speedVar_ * randomMinus1To1();
    p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = radialAccel_ + radialAccelVar_ * randomMinus1To1();
    p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * randomMinus1To1();

    float startSize = std::max(0.f, startSize_ + startSizeVar_ * randomMinus1To1());
    float endSize = std::max(0.f, endSize_ + endSizeVar_ * randomMinus1To1());
    float startSpin = startSpin_ + startSpinVar_ * randomMinus1To1();
    float endSpin = endSpin_ + endSpinVar_ * randomMinus1To1();
    Color4F start = drawColor(startColor_, startColorVar_);
    Color4F end = drawColor(endColor_, endColorVar_);

    p.size = startSize;
    p.rotation = startSpin;
    p.color = start;
    // A particle of no life dies on its next step; it gets no change rate
    // rather than an infinite one.
    if (p.timeToLive > 0.f) {
        float perSecond = 1.f / p.timeToLive;
        p.deltaSize = (endSize - startSize) * perSecond;
        p.deltaRotation = (endSpin - startSpin) * perSecond;
        p.deltaColor = Color4F((end.r - start.r) * perSecond, (end.g - start.g) * perSecond,
                               (end.b - start.b) * perSecond, (end.a - start.a) * perSecond);
    } else {
        p.deltaColor = Color4F(0, 0, 0, 0);
    }
}

void ParticleSystem::update(float dt) {
    if (dt < 0.f) dt = 0.f;
    if (active_ && emissionRate_ > 0.f) {
        const float secondsPerParticle = 1.f / emissionRate_;
        // A full pool banks no emissions: when slots free up the emitter
        // resumes its rate instead of bursting.
        if (!isFull()) emitCounter_ += dt;
        while (!isFull() && emitCounter_ > secondsPerParticle) {
            addParticle();
            emitCounter_ -= secondsPerParticle;
        }
        elapsed_ += dt;
        if (duration_ != kDurationInfinity && duration_ < elapsed_) stopSystem();
    }

    reachEmpty_ = true;
    unsigned int index = 0;
    while (index < particleCount_) {
        Particle& p = particles_[index];
        p.timeToLive -= dt;
        if (p.timeToLive > 0.f) {
            // Radial: away from the node's origin; tangential: a quarter turn
            // counter-clockwise from it.
            // Most effects (the fire among them) have neither: skip the
            // square root then.
            Vec2 accel = gravity_;
            if (p.radialAccel != 0.f || p.tangentialAccel != 0.f) {
                Vec2 radial = p.position.normalized();
                Vec2 tangential = radial.perp() * p.tangentialAccel;
                radial *= p.radialAccel;
                accel = radial + tangential + gravity_;
            }
            p.velocity += accel * dt;
            p.position += p.velocity * dt;

            p.color.r += p.deltaColor.r * dt;
            p.color.g += p.deltaColor.g * dt;
            p.color.b += p.deltaColor.b * dt;
            p.color.a += p.deltaColor.a * dt;
            p.size = std::max(0.f, p.size + p.deltaSize * dt);
            p.rotation += p.deltaRotation * dt;
            extendReach(p);
            ++index;
        } else {
            // Swap the last live particle into the freed slot.
            if (index != particleCount_ - 1) particles_[index] = particles_[particleCount_ - 1];
            --particleCount_;
        }
    }
    postStep();
}

Vec2 ParticleSystem::worldOriginForDrawing() const {
    return positionType_ == PositionType::Free ? convertToWorldSpace(Vec2()) : Vec2();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = 0.f;
    emitCounter_ = 0.f;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.f;
    emitCounter_ = 0.f;
    particleCount_ = 0;
    reachEmpty_ = true;
    postStep();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // After the other per-frame steps, so a source moved this frame emits
    // from its new place.
    scheduleUpdateWithPriority(1);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

}  // namespace engine
