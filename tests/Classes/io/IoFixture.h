/*
 * Gives the io tests a closed world around process-wide singletons. SetUp points the file,
 * language, clock, log and bridge services at this object, and TearDown undoes that before the
 * object dies, since the log sinks, the bridge handlers and the listener registration all refer
 * back to it. Tests plant files, act on the shared services and then read what was gathered in
 * calls, logLines, warningLines and delivered. Queued events reach delivered only when the queue
 * is run, so a test calls deliverQueuedEvents() first.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Classes/io/Analitics.h"
#include "Classes/io/BallInventory.h"
#include "Classes/io/Player.h"
#include "Classes/io/RecordFile.h"
#include "Classes/io/SplitTest.h"
#include "Classes/io/SplitTestPropertiesLoader.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/InProcessBridge.h"
#include "engine/platform/Language.h"
#include "libs/kvutil/KvNotificationCenter.h"
#include "libs/kvutil/KvNotificationCenterListener.h"
#include "libs/kvutil/KvNotificationEvent.h"
#include "libs/kvutil/KvNotificationQueue.h"
#include "libs/localized-strings/StringsFileLoader.h"
#include "libs/localized-strings/StringsPropertiesLoader.h"
#include "support/TempDir.h"

/// Each test gets a fresh writable directory, a fresh resource folder, fresh
/// services, a fixed wall clock, and records every call into the application
/// layer ("GA ...", "KvFlurry ...", "KvScoreloop ..."), every log line and every
/// event the notification queue delivers.
class IoFixture : public ::testing::Test, public KvNotificationCenterListener {
protected:
    static constexpr long kStartTime = 1700000000;

    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // The old paths are read before they are replaced, so that TearDown can put them back for
        // whatever runs next in this process.
        savedWritable_ = files->getWritablePath();
        savedRoots_ = files->getSearchPaths();
        files->setWritablePath(data_.path());
        files->setSearchPaths({resources_.path()});
        engine::setLanguageCode("en");
        engine::fixWallClock(kStartTime);
        // Both sinks capture this. They must be cleared in TearDown, or a later log line would
        // write into a destroyed fixture.
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        engine::setLevelLogSink([this](engine::LogLevel level, const std::string& line) {
            if (level >= engine::LogLevel::Warning) warningLines.push_back(line);
        });
        resetServices();
        recordBridgeCalls();
        // Runs the queue before the listener is added, so events left over from earlier code do
        // not show up in delivered.
        KvNotificationQueue::sharedQueue()->checkNotifications(0);
        KvNotificationCenter::sharedCenter()->addListener(this);
    }

    void TearDown() override {
        // Empties the queue while the listener is still registered, so leftover events end here
        // and not in the next test.
        KvNotificationQueue::sharedQueue()->checkNotifications(0);
        KvNotificationCenter::sharedCenter()->removeListener(this);
        resetServices();
        // The registered handlers hold this and push into calls, so they have to go before the
        // fixture does.
        engine::InProcessBridge::getInstance()->unregisterAll();
        engine::setLogSink(nullptr);
        engine::setLevelLogSink(nullptr);
        engine::unfixWallClock();
        engine::setLanguageCode("");
        engine::FileUtils::getInstance()->setSearchPaths(savedRoots_);
        engine::FileUtils::getInstance()->setWritablePath(savedWritable_);
        // What the reports autoreleased goes, as at the end of a frame.
        engine::AutoreleasePool::getInstance().drain();
    }

    // Drops the shared instances, so the next use starts from the files then on disk. SetUp and
    // TearDown both call it, which keeps state from leaking in either direction.
    static void resetServices() {
        Player::resetSharedPlayerForTesting();
        BallInventory::resetSharedInventoryForTesting();
        Analitics::resetSharedAnaliticsForTesting();
        SplitTest::resetSharedTestForTesting();
        SplitTestPropertiesLoader::resetSharedLoaderForTesting();
        StringsFileLoader::resetSharedLoaderForTesting();
        StringsPropertiesLoader::resetSharedLoaderForTesting();
        // The note of records that must not be saved outlives a single load, so without this one
        // test could block saving in the next.
        recordfile::forgetRecordsNotSavedForTesting();
    }

    void onNotification(const KvNotificationEvent& event) override {
        delivered.push_back({event.getType(), event.getValue()});
    }

    /// Delivers what the queue holds, as the next frame would.
    void deliverQueuedEvents() { KvNotificationQueue::sharedQueue()->checkNotifications(1.f / 60); }

    // No separator is added between the directory and the name. An empty name gives the directory
    // itself, which some tests use.
    std::string dataPath(const std::string& name) const { return data_.path() + name; }

    // Replaces any old content. The stream is a temporary, so the file is closed before the next
    // statement reads it.
    void writeData(const std::string& name, const std::string& bytes) {
        std::ofstream(dataPath(name), std::ios::binary) << bytes;
    }
    // A missing file also reads as an empty string; use dataExists() to tell it from an empty one.
    std::string readData(const std::string& name) const {
        std::ifstream in(dataPath(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool dataExists(const std::string& name) const { return std::ifstream(dataPath(name)).good(); }

    void writeResource(const std::string& name, const std::string& bytes) {
        std::ofstream(resources_.path() + name, std::ios::binary) << bytes;
    }

    /// The recorded calls that start with `prefix`.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

    // One line per bridge call in order of arrival: label, method, then the arguments joined with
    // "|", as in "KvScoreloop nativeSubmitScore 501|0".
    std::vector<std::string> calls;
    std::vector<std::string> logLines;
    /// The lines a player's terminal shows.
    std::vector<std::string> warningLines;
    // Event type first, then value, in order of delivery.
    std::vector<std::pair<int, int>> delivered;

private:
    // Registers a handler that turns a call into one line of text. It captures label and method by
    // value; method is only a pointer, so the string must outlive the registration, as the
    // literals below do.
    void record(const std::string& label, const std::string& cls, const char* method, const char* signature) {
        engine::InProcessBridge::getInstance()->registerStaticMethod(
            cls, method, signature, [this, label, method](const std::vector<engine::BridgeArg>& args) {
                std::string line = label + " " + method;
                for (size_t i = 0; i < args.size(); ++i) {
                    line += i == 0 ? " " : "|";
                    // A string array is taken as keys and the argument after it as their values,
                    // which is why i moves on once more at the end of this branch. Keys a and b
                    // with the single value x give "a=x&b=?&(values: 1)", so a length mismatch
                    // shows in the recorded line.
                    if (args[i].kind == engine::BridgeArg::Kind::StringArray && i + 1 < args.size()) {
                        // Keys and values (Flurry's parameters) read as k=v&k=v.
                        const auto& keys = args[i].texts;
                        const auto& values = args[i + 1].texts;
                        for (size_t k = 0; k < keys.size(); ++k)
                            line += (k ? "&" : "") + keys[k] + "=" + (k < values.size() ? values[k] : "?");
                        if (values.size() != keys.size()) line += "&(values: " + std::to_string(values.size()) + ")";
                        ++i;
                    } else {
                        line += args[i].kind == engine::BridgeArg::Kind::String ? args[i].text
                                                                               : std::to_string(args[i].value);
                    }
                }
                calls.push_back(line);
                return 0;
            });
    }

    // The signatures are JNI descriptors: (II)V takes two ints and returns nothing, and
    // [Ljava/lang/String; is a string array.
    void recordBridgeCalls() {
        const std::string ga = "com/korvanta/kvutil/KvGoogleAnalytics";
        record("GA", ga, "sendView", "(Ljava/lang/String;)V");
        record("GA", ga, "sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V");
        record("GA", ga, "setCustomDimension", "(ILjava/lang/String;)V");
        record("GA", ga, "setCustomMetric", "(II)V");
        const std::string flurry = "com/korvanta/kvutil/KvFlurry";
        record("KvFlurry", flurry, "startSession", "(Ljava/lang/String;)V");
        record("KvFlurry", flurry, "endSession", "()V");
        record("KvFlurry", flurry, "logEvent", "(Ljava/lang/String;)V");
        record("KvFlurry", flurry, "logTimedEvent", "(Ljava/lang/String;)V");
        record("KvFlurry", flurry, "logEventWithParameters",
               "(Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/String;)V");
        record("KvFlurry", flurry, "endTimedEvent", "(Ljava/lang/String;)V");
        record("KvScoreloop", "com/korvanta/kvutil/KvScoreloop", "nativeSubmitScore", "(II)V");
    }

    skykick::test::TempDir data_;
    skykick::test::TempDir resources_;
    std::string savedWritable_;
    std::vector<std::string> savedRoots_;
};
