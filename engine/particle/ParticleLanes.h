#pragma once

#include <cstdint>
#include <cstring>

namespace engine {

/// Four particles' values of one field, for the particle systems' inner
/// loops. GCC and Clang turn the operators into SSE or NEON instructions;
/// every lane does exactly the float maths of one particle (write one
/// operation per statement, as the scalar code did, so no lane is fused
/// differently), so a particle comes out as it would alone.
typedef float Lanes __attribute__((vector_size(16)));
typedef int32_t LaneMask __attribute__((vector_size(16)));
constexpr unsigned int kLaneCount = sizeof(Lanes) / sizeof(float);

inline Lanes loadLanes(const float* from) {
    Lanes v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

inline void storeLanes(float* to, Lanes v) { std::memcpy(to, &v, sizeof v); }

inline Lanes broadcast(float v) { return Lanes{v, v, v, v}; }

/// `c ? a : b` in each lane.
inline Lanes select(LaneMask c, Lanes a, Lanes b) {
    return reinterpret_cast<Lanes>((reinterpret_cast<LaneMask>(a) & c) | (reinterpret_cast<LaneMask>(b) & ~c));
}
inline float select(bool c, float a, float b) { return c ? a : b; }

/// True when every lane of the mask is set: one instruction where the
/// lanes' sign bits can be read together.
inline bool allLanes(LaneMask m) {
#if defined(__SSE__)
    typedef float SignLanes __attribute__((vector_size(16)));
    return __builtin_ia32_movmskps(reinterpret_cast<SignLanes>(m)) == 0xF;
#else
    return m[0] & m[1] & m[2] & m[3];
#endif
}

/// std::max(0.f, v) in each lane: v where 0 < v, else +0 (NaN too).
inline Lanes maxZero(Lanes v) {
    LaneMask keep = v > Lanes{};
    return reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(v) & keep);
}

/// std::min(1.f, std::max(0.f, v)) in each lane.
inline Lanes clampUnit(Lanes v) {
    Lanes low = maxZero(v);
    return select(low < broadcast(1.f), low, broadcast(1.f));
}

}  // namespace engine
