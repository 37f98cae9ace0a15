/*
 * Isolates tests that read resource files by swapping engine settings shared by the whole process.
 * SetUp saves the search paths and installs the hooks, a test then writes its files and runs a
 * loader, and TearDown removes the hooks and puts the paths back. A derived fixture that overrides
 * either method has to call this one too.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Language.h"
#include "support/TempDir.h"

/// Runs each test with a fresh resource folder as the only search path, the
/// device language fixed, and the log and assertion boxes captured.
class ResourceDirFixture : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoots_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({resources_.path()});
        engine::setLanguageCode("de");
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        engine::setMessageBoxObserver(
            [this](const std::string& text, const std::string& title) { boxes.push_back(title + ": " + text); });
    }
    void TearDown() override {
        // Both hooks capture this fixture, so they must be gone before it is destroyed.
        engine::setLogSink(nullptr);
        engine::setMessageBoxObserver(nullptr);
        engine::setLanguageCode("");
        engine::FileUtils::getInstance()->setSearchPaths(savedRoots_);
        engine::AutoreleasePool::getInstance().drain();
    }
    void writeResource(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a loader opens it.
        std::ofstream(resources_.path() + name, std::ios::binary) << bytes;
    }

    std::vector<std::string> logLines;
    std::vector<std::string> boxes;

private:
    skykick::test::TempDir resources_;
    std::vector<std::string> savedRoots_;
};
