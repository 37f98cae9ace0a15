#pragma once

#include <cstdlib>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Language.h"
#include "engine/platform/SafeFile.h"
#include "libs/kvutil/KvNotificationCenter.h"

namespace skykick::fuzz {

/// What the game's services need around them in a fuzz target: a writable
/// directory of their own, a fixed clock, the notification queue, and a log
/// that says nothing (a fuzzer runs millions of inputs). Once per process.
inline const std::string& prepareGameWorld() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/skykick-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        std::string path = made ? std::string(made) + "/" : std::string("./");
        engine::setLogSink([](const std::string&) {});
        engine::setLogThreshold(engine::LogLevel::Error);
        engine::FileUtils::getInstance()->setWritablePath(path);
        engine::FileUtils::getInstance()->setPopupNotify(false);
        engine::setLanguageCode("en");
        engine::setDurableWrites(false);
        engine::fixWallClock(1700000000);
        KvNotificationCenter::sharedCenter()->onLaunch();
        return path;
    }();
    return dir;
}

}  // namespace skykick::fuzz
