// KvGameView.renderAudio: the application layer's audio thread pulls the
// game's mix into a short[] and writes it to its AudioTrack. The call is not
// queued: it mixes at once on the calling thread.
#include "platform/android/KvGameViewAudio.h"

#include <jni.h>

#include <algorithm>

#include "engine/audio/pull/PullAudioBackend.h"

engine::PullAudioBackend& gameViewAudio() {
    static engine::PullAudioBackend* backend = new engine::PullAudioBackend();
    return *backend;
}

extern "C" JNIEXPORT jint JNICALL Java_com_korvanta_kvutil_KvGameView_renderAudio(JNIEnv* env, jclass,
                                                                                   jshortArray pcm, jint frames) {
    if (!pcm || frames <= 0) return 0;
    // Two shorts (left, right) a frame; never past the array's end.
    int count = std::min<int>(frames, env->GetArrayLength(pcm) / 2);
    if (count <= 0) return 0;
    // The critical section only mixes: no JNI call, no allocation, no lock.
    void* samples = env->GetPrimitiveArrayCritical(pcm, nullptr);
    if (!samples) {
        env->ExceptionClear();
        return 0;
    }
    gameViewAudio().render(static_cast<int16_t*>(samples), count);
    env->ReleasePrimitiveArrayCritical(pcm, samples, 0);
    return count;
}
