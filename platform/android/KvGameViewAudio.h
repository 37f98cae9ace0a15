#pragma once

namespace engine {
class PullAudioBackend;
}

/// The game's sound on Android: the backend that KvGameView.renderAudio pulls
/// from, set as the engine's backend when the game starts.
engine::PullAudioBackend& gameViewAudio();
