// The native methods of com.korvanta.kvutil.KvGameView: the activity's and
// the GL view's calls into the game. Each hands its call to the engine's
// Android platform layer, which queues everything but the frame; the game
// itself (GameApp) is made on the drawing thread at the first frame.
#include <jni.h>

#include <mutex>
#include <string>

#include "Classes/DesignResolutionPolicy.h"
#include "Classes/GameApp.h"
#include "engine/audio/Audio.h"
#include "engine/audio/pull/PullAudioBackend.h"
#include "engine/platform/android/AndroidPlatform.h"
#include "engine/scene/Director.h"
#include "platform/android/KvGameViewAudio.h"

#if defined(__ANDROID__)
#include <android/log.h>

#include "engine/base/Log.h"
#endif

namespace {

engine::AndroidPlatform* platform() {
    static std::once_flag once;
    std::call_once(once, [] {
        engine::AndroidPlatform::getInstance()->setApplicationFactory([]() -> engine::Application* {
            // Sound is pulled by the application layer (KvGameView.renderAudio).
            engine::Audio::getInstance()->setBackend(&gameViewAudio());
            static GameApp* game = new GameApp();
            return game;
        });
        // A surface of a new size once the game runs: the design is fitted to
        // it with the picture set already loaded, and the menu showing is
        // laid out again.
        engine::AndroidPlatform::getInstance()->setFrameSizeListener([] {
            engine::Director* director = engine::Director::getInstance();
            const engine::Size frame = director->getFrameSize();
            refitDesignResolution(director, frame.width, frame.height);
        });
#if defined(__ANDROID__)
        // stderr goes nowhere on a device; the log goes to logcat, at its level.
        engine::setLevelLogSink([](engine::LogLevel level, const std::string& line) {
            int priority = level == engine::LogLevel::Error     ? ANDROID_LOG_ERROR
                           : level == engine::LogLevel::Warning ? ANDROID_LOG_WARN
                           : level == engine::LogLevel::Info    ? ANDROID_LOG_INFO
                                                                : ANDROID_LOG_DEBUG;
            __android_log_write(priority, "skykick", line.c_str());
        });
#endif
    });
    return engine::AndroidPlatform::getInstance();
}

// A Java string as UTF-8 bytes (the JVM's modified UTF-8 differs only for
// NUL and characters outside the BMP, which paths and language codes lack).
std::string utf8(JNIEnv* env, jstring text) {
    if (!text) return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return std::string();
    }
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

}  // namespace

#define KV_GAME_VIEW(name) Java_com_korvanta_kvutil_KvGameView_##name

extern "C" {

JNIEXPORT void JNICALL KV_GAME_VIEW(start)(JNIEnv* env, jclass, jint width, jint height,
                                           jstring filesDir, jstring resourcesDir,
                                           jstring language) {
    platform()->start(width, height, utf8(env, filesDir), utf8(env, resourcesDir),
                      utf8(env, language));
}

JNIEXPORT void JNICALL KV_GAME_VIEW(surfaceCreated)(JNIEnv*, jclass) {
    platform()->surfaceCreated();
}

JNIEXPORT void JNICALL KV_GAME_VIEW(surfaceChanged)(JNIEnv*, jclass, jint width, jint height) {
    platform()->surfaceChanged(width, height);
}

JNIEXPORT void JNICALL KV_GAME_VIEW(surfaceLost)(JNIEnv*, jclass) {
    platform()->surfaceLost();
}

JNIEXPORT void JNICALL KV_GAME_VIEW(drawFrame)(JNIEnv*, jclass, jfloat seconds) {
    platform()->drawFrame(seconds);
}

JNIEXPORT void JNICALL KV_GAME_VIEW(touchBegan)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    platform()->touchBegan(id, x, y);
}

JNIEXPORT void JNICALL KV_GAME_VIEW(touchMoved)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    platform()->touchMoved(id, x, y);
}

JNIEXPORT void JNICALL KV_GAME_VIEW(touchEnded)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    platform()->touchEnded(id, x, y);
}

JNIEXPORT void JNICALL KV_GAME_VIEW(touchCancelled)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    platform()->touchCancelled(id, x, y);
}

JNIEXPORT void JNICALL KV_GAME_VIEW(backKey)(JNIEnv*, jclass) {
    platform()->backKey();
}

JNIEXPORT void JNICALL KV_GAME_VIEW(accelerometer)(JNIEnv*, jclass, jfloat x, jfloat y, jfloat z,
                                                   jdouble timestamp) {
    platform()->accelerometer(x, y, z, timestamp);
}

JNIEXPORT void JNICALL KV_GAME_VIEW(pause)(JNIEnv*, jclass) {
    platform()->pause();
}

JNIEXPORT void JNICALL KV_GAME_VIEW(resume)(JNIEnv*, jclass) {
    platform()->resume();
}

JNIEXPORT void JNICALL KV_GAME_VIEW(lowMemory)(JNIEnv*, jclass) {
    platform()->lowMemory();
}

}  // extern "C"
