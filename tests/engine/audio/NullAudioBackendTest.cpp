// The headless backend's list of the sounds started stays bounded over a long
// bot run, keeping the latest ones in order.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Mixer.h"
#include "engine/audio/null/NullAudioBackend.h"

namespace {

using engine::NullAudioBackend;

TEST(NullAudioBackend, KeepsTheLatestSoundsStartedWithoutGrowing) {
    engine::Mixer mixer;
    NullAudioBackend backend;
    ASSERT_TRUE(backend.start(mixer));
    const size_t started = 10 * NullAudioBackend::kPlayedKept + 7;
    for (size_t i = 0; i < started; ++i) backend.onPlay(std::to_string(i).c_str(), engine::PlayParams());
    const auto& played = backend.played();
    EXPECT_GE(played.size(), NullAudioBackend::kPlayedKept);
    EXPECT_LE(played.size(), 2 * NullAudioBackend::kPlayedKept);
    for (size_t k = 0; k < played.size(); ++k)
        ASSERT_EQ(played[k].sound, std::to_string(started - played.size() + k)) << k;
    backend.stop();
}

}  // namespace
