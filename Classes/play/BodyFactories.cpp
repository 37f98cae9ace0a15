/*
 * Builds the Box2D bodies for the floor, the ball and the items. Each factory converts points to
 * meters, creates the body in the given world and attaches one fixture. Coins, bombs and time
 * items share one sensor helper and differ in body type and gravity, while the ball's bounce also
 * depends on a tuning value and an upgrade.
 */
#include "Classes/play/BodyFactories.h"

#include <algorithm>

#include "Classes/play/Box2dAdapter.h"
#include "Classes/play/UpgradeValues.h"
#include "libs/localized-strings/StringsPropertiesLoader.h"

namespace {

constexpr float kFloorFriction = 4.3f;
constexpr float kFloorRestitution = 0.2f;
constexpr float kFloorDensity = 12.f;

constexpr float kBallFriction = 2.f;
constexpr float kDefaultInitialBallBounce = 0.6f;
constexpr float kDefaultExtraBounce = 0.16f;
constexpr float kMaxBallRestitution = 0.8f;

constexpr float kItemDensity = 1.f;
constexpr float kItemFriction = 2.f;

b2Body* createSensorCircle(b2World* world, const engine::Vec2& position, float radius, b2BodyType type) {
    b2BodyDef def;
    def.type = type;
    def.position = physics::toMeters(position);
    b2Body* body = world->CreateBody(&def);
    b2CircleShape shape;
    shape.m_radius = radius / physics::kPointsPerMeter;
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = kItemDensity;
    fixture.friction = kItemFriction;
    fixture.restitution = 0.f;
    // A sensor reports overlaps but gives no collision response, so the ball flies through items
    // instead of bouncing off them.
    fixture.isSensor = true;
    body->CreateFixture(&fixture);
    return body;
}

}  // namespace

b2Body* createRect(b2World* world, const engine::Vec2& centre, const engine::Size& halfSize) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = physics::toMeters(centre);
    b2Body* body = world->CreateBody(&def);
    b2PolygonShape box;
    // SetAsBox takes half-extents, so the half size goes in without another division by two.
    box.SetAsBox(halfSize.width / physics::kPointsPerMeter, halfSize.height / physics::kPointsPerMeter);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = kFloorFriction;
    fixture.restitution = kFloorRestitution;
    fixture.density = kFloorDensity;
    body->CreateFixture(&fixture);
    return body;
}

b2Body* createCircle(b2World* world, const engine::Vec2& position, float radius, float scale,
                     float density) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = physics::toMeters(position);
    b2Body* body = world->CreateBody(&def);
    b2CircleShape shape;
    shape.m_radius = radius / physics::kPointsPerMeter;

    float base = StringsPropertiesLoader::sharedLoader()->getFloat("InitialBallBounce", kDefaultInitialBallBounce);
    float extra = kDefaultExtraBounce;
    float bounce = 0.f;
    // Without an active upgrade the default 0.16 stays. An upgrade value replaces it rather than
    // adding to it: 0.3 gives 0.15, for a sum of 0.75 on a base of 0.6.
    if (upgrades::activeValue(upgrades::kBallBounce, &bounce)) extra = bounce / 2;
    double sum = static_cast<double>(base) + static_cast<double>(extra);

    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.friction = kBallFriction;
    // The radius passed in already includes the scale, so area grows with its square. At scale 2 a
    // density of 2 becomes 0.5, which cancels the fourfold area. The scale must not be zero.
    fixture.density = density / (scale * scale);
    fixture.isSensor = false;
    // The cap keeps the ball losing speed at each bounce: 0.6 plus 0.25 would be 0.85 and is cut
    // to 0.8.
    fixture.restitution = std::min(static_cast<float>(sum), kMaxBallRestitution);
    // Box2D clones the shape into the fixture, so the local shape may go out of scope afterwards.
    body->CreateFixture(&fixture);
    return body;
}

b2Body* createCoinCircle(b2World* world, const engine::Vec2& position, float radius) {
    return createSensorCircle(world, position, radius, b2_staticBody);
}

b2Body* createBombCircle(b2World* world, const engine::Vec2& position, float radius) {
    b2Body* body = createSensorCircle(world, position, radius, b2_dynamicBody);
    body->SetGravityScale(0.f);  // a bomb keeps the velocity it is given
    return body;
}

b2Body* createTimeItemCircle(b2World* world, const engine::Vec2& position, float radius) {
    return createSensorCircle(world, position, radius, b2_staticBody);
}
