#pragma once

#include <cstdint>
#include <vector>

#include "engine/particle/ParticleLanes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

/// One particle, as `initParticle` fills it and `getParticle` reads it back.
/// Positions are in the system node's space (see
/// `ParticleSystem::PositionType`), sizes in points, angles in degrees,
/// colours as floats 0..1, times in seconds.
struct Particle {
    Vec2 position;
    /// Where the system's origin was in the world when the particle was born
    /// (used by free positioning only).
    Vec2 startPosition;
    Color4F color;
    Color4F deltaColor;  // per second
    float size = 0.f;
    float deltaSize = 0.f;  // per second
    float rotation = 0.f;
    float deltaRotation = 0.f;  // per second
    float timeToLive = 0.f;
    Vec2 velocity;  // points per second
    float radialAccel = 0.f;
    float tangentialAccel = 0.f;
};

/// A pool of particles emitted in gravity mode, without drawing (see
/// `ParticleSystemQuad`).
///
/// Every value set with a variance is drawn per particle as base + variance ×
/// r with r uniform in [-1, 1]; sizes are kept at 0 or more and colours are
/// clamped to 0..1. A parameter change applies to particles made after it.
/// While the active flag is set the system emits `emissionRate` particles per
/// second (never more than the pool holds); duration -1 emits forever. With
/// the flag clear nothing is emitted, but live particles keep ageing and
/// moving and `addParticle()` still works. Particles live in the node's own
/// space, so they move with the node, and a new source position only moves
/// where new particles start. The system schedules its own `update` while on
/// stage; `update(dt)` may be called by hand as well (dt = 0 included).
///
/// Random draws come from one engine-wide deterministic generator (see
/// `setRandomSeed`), separate from the C library's, so reproducible runs stay
/// reproducible. Main thread only.
class ParticleSystem : public Node {
public:
    /// A duration that never ends.
    static constexpr float kDurationInfinity = -1.f;

    enum class PositionType {
        /// Particles stay in the node's space and move with the node.
        Grouped,
        /// Particles stay where they were born in the world when the node moves.
        Free,
    };

    static ParticleSystem* createWithTotalParticles(unsigned int numberOfParticles);
    ~ParticleSystem() override;

    /// Builds with a pool of `kDefaultTotalParticles`.
    bool init() override;
    /// Builds an empty, active system with a pool of that many particles and
    /// all parameters 0 (duration endless). Fails for a pool of 0.
    virtual bool initWithTotalParticles(unsigned int numberOfParticles);

    /// Adds one particle from the current parameters; false (and nothing
    /// added) when the pool is full.
    virtual bool addParticle();
    /// Advances the system by `dt` seconds: emission (when active), then every
    /// particle ages and moves.
    void update(float dt) override;

    /// Clears the active flag and restarts the duration clock.
    virtual void stopSystem();
    /// Removes every particle, sets the active flag and restarts the clock.
    virtual void resetSystem();

    void onEnter() override;
    void onExit() override;

    /// The active flag, written as is: emission clock and bookkeeping stay.
    void setActive(bool active) { active_ = active; }
    bool isActive() const { return active_; }
    bool isFull() const { return particleCount_ >= totalParticles_; }
    unsigned int getParticleCount() const { return particleCount_; }
    unsigned int getTotalParticles() const { return totalParticles_; }
    /// Live particle `index` (below `getParticleCount()`) as it is now; the
    /// live particles are in no particular order.
    Particle getParticle(unsigned int index) const;
    /// Seconds the emitter has been running since it was built or reset.
    float getElapsed() const { return elapsed_; }

    // --- emitter parameters (gravity mode)
    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float getEmissionRate() const { return emissionRate_; }
    /// Points per second squared.
    void setGravity(const Vec2& gravity) { gravity_ = gravity; }
    const Vec2& getGravity() const { return gravity_; }
    /// Where new particles start, in the node's space.
    void setSourcePosition(const Vec2& position) { sourcePosition_ = position; }
    const Vec2& getSourcePosition() const { return sourcePosition_; }
    void setPosVar(const Vec2& variance) { posVar_ = variance; }
    const Vec2& getPosVar() const { return posVar_; }
    /// Degrees counter-clockwise from +x (90 is up).
    void setAngle(float degrees) { angle_ = degrees; }
    float getAngle() const { return angle_; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }
    float getAngleVar() const { return angleVar_; }
    /// Points per second.
    void setSpeed(float speed) { speed_ = speed; }
    float getSpeed() const { return speed_; }
    void setSpeedVar(float speed) { speedVar_ = speed; }
    float getSpeedVar() const { return speedVar_; }
    /// Along the line from the node's origin to the particle, outwards > 0.
    void setRadialAccel(float accel) { radialAccel_ = accel; }
    float getRadialAccel() const { return radialAccel_; }
    void setRadialAccelVar(float accel) { radialAccelVar_ = accel; }
    float getRadialAccelVar() const { return radialAccelVar_; }
    /// At right angles to the radial line, counter-clockwise > 0.
    void setTangentialAccel(float accel) { tangentialAccel_ = accel; }
    float getTangentialAccel() const { return tangentialAccel_; }
    void setTangentialAccelVar(float accel) { tangentialAccelVar_ = accel; }
    float getTangentialAccelVar() const { return tangentialAccelVar_; }
    /// Seconds.
    void setLife(float seconds) { life_ = seconds; }
    float getLife() const { return life_; }
    void setLifeVar(float seconds) { lifeVar_ = seconds; }
    float getLifeVar() const { return lifeVar_; }
    /// Edge length of the particle's square, in points.
    void setStartSize(float size) { startSize_ = size; }
    float getStartSize() const { return startSize_; }
    void setStartSizeVar(float size) { startSizeVar_ = size; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setEndSize(float size) { endSize_ = size; }
    float getEndSize() const { return endSize_; }
    void setEndSizeVar(float size) { endSizeVar_ = size; }
    float getEndSizeVar() const { return endSizeVar_; }
    /// Degrees, clockwise like node rotation.
    void setStartSpin(float degrees) { startSpin_ = degrees; }
    float getStartSpin() const { return startSpin_; }
    void setStartSpinVar(float degrees) { startSpinVar_ = degrees; }
    float getStartSpinVar() const { return startSpinVar_; }
    void setEndSpin(float degrees) { endSpin_ = degrees; }
    float getEndSpin() const { return endSpin_; }
    void setEndSpinVar(float degrees) { endSpinVar_ = degrees; }
    float getEndSpinVar() const { return endSpinVar_; }
    void setStartColor(const Color4F& color) { startColor_ = color; }
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColorVar(const Color4F& color) { startColorVar_ = color; }
    const Color4F& getStartColorVar() const { return startColorVar_; }
    void setEndColor(const Color4F& color) { endColor_ = color; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColorVar(const Color4F& color) { endColorVar_ = color; }
    const Color4F& getEndColorVar() const { return endColorVar_; }

    /// The picture every particle shows (retained); nullptr draws nothing.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    /// Additive: the source weighted by its alpha is added to what is below
    /// (`BlendFunc::additive()`). Not additive: normal alpha blending of the
    /// engine's premultiplied pictures (`BlendFunc::premultiplied()`).
    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const { return blend_ == BlendFunc::additive(); }

    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }

    /// Reseeds the generator every particle system draws from.
    static void setRandomSeed(uint32_t seed);
    /// One draw uniform in [-1, 1] from that generator.
    static float randomMinus1To1();

    static constexpr unsigned int kDefaultTotalParticles = 150;

protected:
    ParticleSystem() = default;

    /// Fills a new particle from the current parameters.
    virtual void initParticle(Particle& particle);

    /// The live particles are kept field by field, one array per field (so
    /// a step runs over several particles at once); `field(F)[i]` is field F
    /// of particle i. Each array has room for the pool rounded up to
    /// `kLanes`.
    enum Field {
        kX, kY, kStartX, kStartY, kRed, kGreen, kBlue, kAlpha, kDeltaRed, kDeltaGreen, kDeltaBlue, kDeltaAlpha,
        kSize, kDeltaSize, kRotation, kDeltaRotation, kTimeToLive, kVelocityX, kVelocityY, kRadialAccel,
        kTangentialAccel, kFieldCount
    };
    static constexpr unsigned int kLanes = kLaneCount;
    float* field(Field f) { return &fields_[static_cast<size_t>(f) * stride_]; }
    const float* field(Field f) const { return &fields_[static_cast<size_t>(f) * stride_]; }

    /// Where live particle `i` is drawn, in the node's space: its position,
    /// or for free positioning, where it was born in the world.
    /// `worldOrigin` is `convertToWorldSpace(Vec2())`, needed for free
    /// positioning only (look it up once per frame).
    Vec2 drawPositionOf(unsigned int i, const Vec2& worldOrigin) const {
        const Vec2 position(field(kX)[i], field(kY)[i]);
        if (positionType_ != PositionType::Free) return position;
        return position - (worldOrigin - Vec2(field(kStartX)[i], field(kStartY)[i]));
    }
    Vec2 worldOriginForDrawing() const;
    /// The box (node space) that the live particles' squares reach where
    /// they are drawn: a square turned by its spin reaches half its diagonal
    /// from its centre. False (and the box untouched) when there is none.
    bool drawnReach(float& minX, float& minY, float& maxX, float& maxY) const;
    /// A box (node space) sure to hold every live particle's square, from
    /// what the particles were born with: cheaper than `drawnReach`, and
    /// only given (true) while no step has changed a velocity (no gravity,
    /// radial or tangential acceleration) and positions are grouped.
    bool reachBound(float& minX, float& minY, float& maxX, float& maxY) const;

    unsigned int totalParticles_ = 0;
    unsigned int particleCount_ = 0;
    bool active_ = true;
    float elapsed_ = 0.f;
    float emitCounter_ = 0.f;
    // kFieldCount arrays of stride_ floats each.
    std::vector<float> fields_;
    size_t stride_ = 0;
    // Which particles a step found dead: bit i of word i / 64.
    std::vector<uint64_t> deadBits_;
    // Live particles with a radial or tangential acceleration: while there
    // are none a step needs no square roots.
    unsigned int acceleratedCount_ = 0;
    // What the particles born since the pool was last empty started with:
    // the box of their start points, their highest speed, longest life and
    // largest size at either end of it; `steered` once a step has changed a
    // velocity.
    struct Births {
        bool any = false, steered = false;
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        float speed = 0, life = 0, size = 0;
    } births_;

    float duration_ = kDurationInfinity;
    float emissionRate_ = 0.f;
    Vec2 gravity_;
    Vec2 sourcePosition_;
    Vec2 posVar_;
    float angle_ = 0.f, angleVar_ = 0.f;
    float speed_ = 0.f, speedVar_ = 0.f;
    float radialAccel_ = 0.f, radialAccelVar_ = 0.f;
    float tangentialAccel_ = 0.f, tangentialAccelVar_ = 0.f;
    float life_ = 0.f, lifeVar_ = 0.f;
    float startSize_ = 0.f, startSizeVar_ = 0.f;
    float endSize_ = 0.f, endSizeVar_ = 0.f;
    float startSpin_ = 0.f, startSpinVar_ = 0.f;
    float endSpin_ = 0.f, endSpinVar_ = 0.f;
    Color4F startColor_{0, 0, 0, 0};
    Color4F startColorVar_{0, 0, 0, 0};
    Color4F endColor_{0, 0, 0, 0};
    Color4F endColorVar_{0, 0, 0, 0};
    PositionType positionType_ = PositionType::Grouped;
    Texture2D* texture_ = nullptr;
    BlendFunc blend_ = BlendFunc::premultiplied();
};

}  // namespace engine
