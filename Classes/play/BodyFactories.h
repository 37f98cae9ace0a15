#pragma once

#include "engine/base/Geometry.h"

class b2Body;
class b2World;

// Body factories of the play field. Positions, sizes and radii are in points
// (divided by 32 going into Box2D); bodies belong to the world.

/// A static box centred at `centre` with half-extents `halfSize`: friction
/// 4.3, restitution 0.2, density 12 (the floor under the resting ball).
b2Body* createRect(b2World* world, const engine::Vec2& centre, const engine::Size& halfSize);

/// A dynamic ball body: friction 2.0, density `density` / scale² (a bigger
/// ball keeps about the same mass), restitution min(InitialBallBounce (0.6)
/// + Ball Bounce / 2 (0.16 with none owned), 0.8).
b2Body* createCircle(b2World* world, const engine::Vec2& position, float radius, float scale,
                     float density);

/// Item sensors: one circle fixture, density 1, friction 2, restitution 0.
/// Coins and clocks are static; bombs dynamic with gravity scale 0.
b2Body* createCoinCircle(b2World* world, const engine::Vec2& position, float radius);
b2Body* createBombCircle(b2World* world, const engine::Vec2& position, float radius);
b2Body* createTimeItemCircle(b2World* world, const engine::Vec2& position, float radius);
