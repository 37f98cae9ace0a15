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

uint32_t xorshift(uint32_t x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

uint32_t nextRandom() {
    randomState = xorshift(randomState);
    return randomState;
}

float clamp01(float v) {
    return std::min(1.f, std::max(0.f, v));
}

// A number in [-1, 1] from one draw.
float minus1To1(uint32_t draw) { return static_cast<float>(static_cast<double>(draw) / 4294967295.0 * 2.0 - 1.0); }

// `count` numbers in [-1, 1], the next draws in turn: the same numbers as
// as many calls of randomMinus1To1, with the state kept in a register and
// the conversions side by side.
template <size_t count>
void drawMinus1To1(float (&out)[count]) {
    uint32_t draws[count];
    uint32_t x = randomState;
    for (size_t i = 0; i < count; ++i) draws[i] = x = xorshift(x);
    randomState = x;
    for (size_t i = 0; i < count; ++i) out[i] = minus1To1(draws[i]);
}

// `r` holds the four numbers of red, green, blue and alpha in turn.
Color4F drawColor(const Color4F& base, const Color4F& variance, const float* r) {
    Color4F c;
    c.r = clamp01(base.r + variance.r * r[0]);
    c.g = clamp01(base.g + variance.g * r[1]);
    c.b = clamp01(base.b + variance.b * r[2]);
    c.a = clamp01(base.a + variance.a * r[3]);
    return c;
}

}  // namespace

void ParticleSystem::setRandomSeed(uint32_t seed) {
    // xorshift never leaves the all-zero state.
    randomState = seed ? seed : kDefaultRandomSeed;
}

float ParticleSystem::randomMinus1To1() { return minus1To1(nextRandom()); }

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
    stride_ = (static_cast<size_t>(numberOfParticles) + kLanes - 1) / kLanes * kLanes;
    fields_.assign(kFieldCount * stride_, 0.f);
    deadBits_.assign(stride_ / 64 + 1, 0);
    particleCount_ = 0;
    acceleratedCount_ = 0;
    active_ = true;
    elapsed_ = 0.f;
    emitCounter_ = 0.f;
    duration_ = kDurationInfinity;
    positionType_ = PositionType::Grouped;
    return true;
}

bool ParticleSystem::addParticle() {
    if (isFull()) return false;
    Particle p;
    initParticle(p);
    const unsigned int i = particleCount_++;
    field(kX)[i] = p.position.x;
    field(kY)[i] = p.position.y;
    field(kStartX)[i] = p.startPosition.x;
    field(kStartY)[i] = p.startPosition.y;
    field(kRed)[i] = p.color.r;
    field(kGreen)[i] = p.color.g;
    field(kBlue)[i] = p.color.b;
    field(kAlpha)[i] = p.color.a;
    field(kDeltaRed)[i] = p.deltaColor.r;
    field(kDeltaGreen)[i] = p.deltaColor.g;
    field(kDeltaBlue)[i] = p.deltaColor.b;
    field(kDeltaAlpha)[i] = p.deltaColor.a;
    field(kSize)[i] = p.size;
    field(kDeltaSize)[i] = p.deltaSize;
    field(kRotation)[i] = p.rotation;
    field(kDeltaRotation)[i] = p.deltaRotation;
    field(kTimeToLive)[i] = p.timeToLive;
    field(kVelocityX)[i] = p.velocity.x;
    field(kVelocityY)[i] = p.velocity.y;
    field(kRadialAccel)[i] = p.radialAccel;
    field(kTangentialAccel)[i] = p.tangentialAccel;
    if (p.radialAccel != 0.f || p.tangentialAccel != 0.f) ++acceleratedCount_;
    const float speed = p.velocity.length();
    const float size = std::max(p.size, p.size + p.deltaSize * p.timeToLive);
    if (!births_.any) {
        births_.any = true;
        births_.minX = births_.maxX = p.position.x;
        births_.minY = births_.maxY = p.position.y;
        births_.speed = speed, births_.life = p.timeToLive, births_.size = size;
    } else {
        births_.minX = std::min(births_.minX, p.position.x), births_.maxX = std::max(births_.maxX, p.position.x);
        births_.minY = std::min(births_.minY, p.position.y), births_.maxY = std::max(births_.maxY, p.position.y);
        births_.speed = std::max(births_.speed, speed);
        births_.life = std::max(births_.life, p.timeToLive);
        births_.size = std::max(births_.size, size);
    }
    return true;
}

Particle ParticleSystem::getParticle(unsigned int i) const {
    Particle p;
    p.position = Vec2(field(kX)[i], field(kY)[i]);
    p.startPosition = Vec2(field(kStartX)[i], field(kStartY)[i]);
    p.color = Color4F(field(kRed)[i], field(kGreen)[i], field(kBlue)[i], field(kAlpha)[i]);
    p.deltaColor = Color4F(field(kDeltaRed)[i], field(kDeltaGreen)[i], field(kDeltaBlue)[i], field(kDeltaAlpha)[i]);
    p.size = field(kSize)[i];
    p.deltaSize = field(kDeltaSize)[i];
    p.rotation = field(kRotation)[i];
    p.deltaRotation = field(kDeltaRotation)[i];
    p.timeToLive = field(kTimeToLive)[i];
    p.velocity = Vec2(field(kVelocityX)[i], field(kVelocityY)[i]);
    p.radialAccel = field(kRadialAccel)[i];
    p.tangentialAccel = field(kTangentialAccel)[i];
    return p;
}

void ParticleSystem::initParticle(Particle& p) {
    p = Particle();
    // Every birth draws the same numbers in this order, whatever its
    // variances.
    enum Draw {
        kLifeDraw, kPosXDraw, kPosYDraw, kAngleDraw, kSpeedDraw, kRadialDraw, kTangentialDraw,
        kStartSizeDraw, kEndSizeDraw, kStartSpinDraw, kEndSpinDraw, kStartColorDraw,
        kEndColorDraw = kStartColorDraw + 4, kDraws = kEndColorDraw + 4
    };
    float r[kDraws];
    drawMinus1To1(r);
    // Life first: the per-second changes below divide by it.
    p.timeToLive = std::max(0.f, life_ + lifeVar_ * r[kLifeDraw]);

    p.position.x = sourcePosition_.x + posVar_.x * r[kPosXDraw];
    p.position.y = sourcePosition_.y + posVar_.y * r[kPosYDraw];
    if (positionType_ == PositionType::Free) p.startPosition = convertToWorldSpace(Vec2());

    float angle = degreesToRadians(angle_ + angleVar_ * r[kAngleDraw]);
    float speed = speed_ + speedVar_ * r[kSpeedDraw];
    p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = radialAccel_ + radialAccelVar_ * r[kRadialDraw];
    p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * r[kTangentialDraw];

    float startSize = std::max(0.f, startSize_ + startSizeVar_ * r[kStartSizeDraw]);
    float endSize = std::max(0.f, endSize_ + endSizeVar_ * r[kEndSizeDraw]);
    float startSpin = startSpin_ + startSpinVar_ * r[kStartSpinDraw];
    float endSpin = endSpin_ + endSpinVar_ * r[kEndSpinDraw];
    Color4F start = drawColor(startColor_, startColorVar_, &r[kStartColorDraw]);
    Color4F end = drawColor(endColor_, endColorVar_, &r[kEndColorDraw]);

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

    // Every particle ages and moves, then the dead ones leave: the same
    // state, in the same order, as stepping and removing them one by one.
    const size_t lanes = (static_cast<size_t>(particleCount_) + kLanes - 1) / kLanes * kLanes;
    float* x = field(kX);
    float* y = field(kY);
    float* vx = field(kVelocityX);
    float* vy = field(kVelocityY);
    if (acceleratedCount_ > 0 || gravity_.x != 0.f || gravity_.y != 0.f) births_.steered = true;
    // Without radial or tangential pulls every particle takes the same
    // gravity, added in the pass below that moves it.
    const bool gravityOnly = acceleratedCount_ == 0;
    const Lanes ax = broadcast(gravity_.x * dt), ay = broadcast(gravity_.y * dt);
    if (!gravityOnly) {
        // Radial: away from the node's origin; tangential: a quarter turn
        // counter-clockwise from it. Taken where the particle is before it
        // moves.
        const float* radialAccel = field(kRadialAccel);
        const float* tangentialAccel = field(kTangentialAccel);
        for (unsigned int i = 0; i < particleCount_; ++i) {
            Vec2 accel = gravity_;
            if (radialAccel[i] != 0.f || tangentialAccel[i] != 0.f) {
                Vec2 radial = Vec2(x[i], y[i]).normalized();
                Vec2 tangential = radial.perp() * tangentialAccel[i];
                radial *= radialAccel[i];
                accel = radial + tangential + gravity_;
            }
            Vec2 velocity(vx[i], vy[i]);
            velocity += accel * dt;
            vx[i] = velocity.x;
            vy[i] = velocity.y;
        }
    }
    // Each field changes by its rate times dt; the size stays 0 or more.
    const Lanes d = broadcast(dt);
    float* red = field(kRed);
    float* green = field(kGreen);
    float* blue = field(kBlue);
    float* alpha = field(kAlpha);
    const float* deltaRed = field(kDeltaRed);
    const float* deltaGreen = field(kDeltaGreen);
    const float* deltaBlue = field(kDeltaBlue);
    const float* deltaAlpha = field(kDeltaAlpha);
    float* size = field(kSize);
    const float* deltaSize = field(kDeltaSize);
    float* rotation = field(kRotation);
    const float* deltaRotation = field(kDeltaRotation);
    float* timeToLive = field(kTimeToLive);
    auto advance = [&d](float* value, const float* rate, size_t i) {
        Lanes change = loadLanes(rate + i) * d;
        storeLanes(value + i, loadLanes(value + i) + change);
    };
    for (size_t i = 0; i < lanes; i += kLanes) {
        storeLanes(timeToLive + i, loadLanes(timeToLive + i) - d);
        if (gravityOnly) {
            storeLanes(vx + i, loadLanes(vx + i) + ax);
            storeLanes(vy + i, loadLanes(vy + i) + ay);
        }
        advance(x, vx, i);
        advance(y, vy, i);
        advance(red, deltaRed, i);
        advance(green, deltaGreen, i);
        advance(blue, deltaBlue, i);
        advance(alpha, deltaAlpha, i);
        advance(rotation, deltaRotation, i);
        Lanes change = loadLanes(deltaSize + i) * d;
        storeLanes(size + i, maxZero(loadLanes(size + i) + change));
    }

    // The dead ones leave as they would one by one from the first on: the
    // last particle takes a dead one's slot, and is looked at there in turn.
    // Which died is read once, four at a time, into bits; a particle that
    // has not moved yet is still in its own slot.
    const float* radialAccel = field(kRadialAccel);
    const float* tangentialAccel = field(kTangentialAccel);
    unsigned int count = particleCount_;
    const size_t words = (static_cast<size_t>(count) + 63) / 64;
    std::fill(deadBits_.begin(), deadBits_.begin() + std::ptrdiff_t(words), 0);
    for (size_t i = 0; i < lanes; i += kLanes) {
        const unsigned int dead = laneBits(~(loadLanes(timeToLive + i) > broadcast(0.f)));
        deadBits_[i / 64] |= uint64_t(dead) << (i % 64);
    }
    if (count % 64 != 0) deadBits_[words - 1] &= (uint64_t(1) << (count % 64)) - 1;
    auto diedAt = [this](unsigned int slot) { return (deadBits_[slot / 64] >> (slot % 64)) & 1u; };
    for (size_t w = 0; w < words; ++w) {
        for (uint64_t bits = deadBits_[w]; bits != 0; bits &= bits - 1) {
            const unsigned int index = unsigned(w * 64) + unsigned(__builtin_ctzll(bits));
            if (index >= count) break;
            for (;;) {
                if (radialAccel[index] != 0.f || tangentialAccel[index] != 0.f) --acceleratedCount_;
                const unsigned int last = --count;
                if (index == last) break;
                for (size_t f = 0; f < kFieldCount; ++f) fields_[f * stride_ + index] = fields_[f * stride_ + last];
                if (!diedAt(last)) break;
            }
        }
    }
    particleCount_ = count;
    if (count == 0) births_ = Births();
}

Vec2 ParticleSystem::worldOriginForDrawing() const {
    return positionType_ == PositionType::Free ? convertToWorldSpace(Vec2()) : Vec2();
}

bool ParticleSystem::drawnReach(float& minX, float& minY, float& maxX, float& maxY) const {
    if (particleCount_ == 0) return false;
    const Vec2 origin = worldOriginForDrawing();
    const bool free = positionType_ == PositionType::Free;
    const float* x = field(kX);
    const float* y = field(kY);
    const float* startX = field(kStartX);
    const float* startY = field(kStartY);
    const float* size = field(kSize);
    const float* rotation = field(kRotation);
    // The box of particle i, or of four particles from i on.
    auto box = [&](auto at, auto lanes, auto& x0, auto& y0, auto& x1, auto& y1) {
        auto atX = at(x), atY = at(y);
        if (free) {
            atX = atX - (lanes(origin.x) - at(startX));
            atY = atY - (lanes(origin.y) - at(startY));
        }
        auto reach = at(size) * select(at(rotation) != lanes(0.f), lanes(0.70710678f), lanes(0.5f));
        x0 = atX - reach, x1 = atX + reach;
        y0 = atY - reach, y1 = atY + reach;
    };
    box([](const float* f) { return f[0]; }, [](float v) { return v; }, minX, minY, maxX, maxY);
    unsigned int i = 1;
    if (particleCount_ > kLanes) {
        Lanes loX = broadcast(minX), loY = broadcast(minY), hiX = broadcast(maxX), hiY = broadcast(maxY);
        for (; i + kLanes <= particleCount_; i += kLanes) {
            Lanes x0, y0, x1, y1;
            box([i](const float* f) { return loadLanes(f + i); }, broadcast, x0, y0, x1, y1);
            loX = select(x0 < loX, x0, loX), hiX = select(x1 > hiX, x1, hiX);
            loY = select(y0 < loY, y0, loY), hiY = select(y1 > hiY, y1, hiY);
        }
        for (unsigned int lane = 0; lane < kLanes; ++lane) {
            minX = loX[lane] < minX ? loX[lane] : minX, maxX = hiX[lane] > maxX ? hiX[lane] : maxX;
            minY = loY[lane] < minY ? loY[lane] : minY, maxY = hiY[lane] > maxY ? hiY[lane] : maxY;
        }
    }
    for (; i < particleCount_; ++i) {
        float x0, y0, x1, y1;
        box([i](const float* f) { return f[i]; }, [](float v) { return v; }, x0, y0, x1, y1);
        minX = x0 < minX ? x0 : minX, maxX = x1 > maxX ? x1 : maxX;
        minY = y0 < minY ? y0 : minY, maxY = y1 > maxY ? y1 : maxY;
    }
    return true;
}

bool ParticleSystem::reachBound(float& minX, float& minY, float& maxX, float& maxY) const {
    if (!births_.any || births_.steered || positionType_ == PositionType::Free) return false;
    // A particle moves in a straight line at its birth speed for at most
    // its life, and its size stays between its start and end sizes; the
    // slack covers the rounding of many small steps.
    const float travel = births_.speed * births_.life * 1.01f + 1.f;
    const float reach = births_.size * 0.70710678f * 1.01f + 1.f;
    minX = births_.minX - travel - reach, maxX = births_.maxX + travel + reach;
    minY = births_.minY - travel - reach, maxY = births_.maxY + travel + reach;
    return true;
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
    acceleratedCount_ = 0;
    births_ = Births();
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
