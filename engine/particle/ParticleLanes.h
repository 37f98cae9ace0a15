#pragma once

#include <cstdint>
#include <cstring>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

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

/// (x0, y0, x1, y1) and (x2, y2, x3, y3): the lanes of `x` and `y` as
/// pairs, lanes 0 and 1, then lanes 2 and 3.
inline Lanes pairsLow(Lanes x, Lanes y) { return __builtin_shufflevector(x, y, 0, 4, 1, 5); }
inline Lanes pairsHigh(Lanes x, Lanes y) { return __builtin_shufflevector(x, y, 2, 6, 3, 7); }

/// Stores pair `which` (0: lanes 0 and 1, 1: lanes 2 and 3) of `pairs` at
/// `to`: two floats, one store.
template <unsigned int which, class Pair>
inline void storePair(Pair& to, Lanes pairs) {
    static_assert(sizeof(Pair) == 2 * sizeof(float) && which < 2, "a pair of floats");
#if defined(__SSE__)
    if (which == 0) _mm_storel_pi(reinterpret_cast<__m64*>(&to), pairs);
    else _mm_storeh_pi(reinterpret_cast<__m64*>(&to), pairs);
#else
    const float two[2] = {pairs[2 * which], pairs[2 * which + 1]};
    std::memcpy(static_cast<void*>(&to), two, sizeof two);
#endif
}

/// Bit k set where lane k of the mask is set.
inline unsigned int laneBits(LaneMask m) {
#if defined(__SSE__)
    typedef float SignLanes __attribute__((vector_size(16)));
    return unsigned(__builtin_ia32_movmskps(reinterpret_cast<SignLanes>(m)));
#else
    return (m[0] & 1u) | (m[1] & 2u) | (m[2] & 4u) | (m[3] & 8u);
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
