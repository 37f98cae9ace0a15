#pragma once

// The one place that knows which Box2D is linked. The game is written against
// the 2.2 interface (bodies carry a node as user data, edges are two-sided
// segments); the 2.4 series stores user data as an integer and sets edges
// with SetTwoSided. Everything else of Box2D is used as it is.

#include <box2d/box2d.h>

#include <cstdint>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace physics {

/// Node units (design points) per Box2D meter.
constexpr float kPointsPerMeter = 32.f;
/// Degrees per radian, as the body-to-node sync uses it.
constexpr float kDegreesPerRadian = 57.29578f;

inline b2Vec2 toMeters(const engine::Vec2& points) {
    return b2Vec2(points.x / kPointsPerMeter, points.y / kPointsPerMeter);
}
inline engine::Vec2 toPoints(const b2Vec2& meters) {
    return engine::Vec2(meters.x * kPointsPerMeter, meters.y * kPointsPerMeter);
}

/// The node a body drives, or nullptr.
inline engine::Node* getUserNode(b2Body* body) {
    return reinterpret_cast<engine::Node*>(body->GetUserData().pointer);
}
/// Ties a body to the node it drives (nullptr clears it). The node is not retained.
inline void setUserNode(b2Body* body, engine::Node* node) {
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(node);
}
/// Sets the user node on a body definition before the body is made.
inline void setUserNode(b2BodyDef& def, engine::Node* node) {
    def.userData.pointer = reinterpret_cast<uintptr_t>(node);
}

/// A two-sided segment from a to b (meters).
inline void setEdge(b2EdgeShape& shape, const b2Vec2& a, const b2Vec2& b) { shape.SetTwoSided(a, b); }

}  // namespace physics
