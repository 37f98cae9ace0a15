/*
 * Assigns the player one variant of the running test and keeps it in a record file, so later
 * starts get the same one. The first sharedTest() call runs init(), which either accepts the
 * stored record or draws, stores and reports a new variant.
 */
#include "Classes/io/SplitTest.h"

#include <cstdlib>

#include "Classes/io/Analitics.h"
#include "Classes/io/RecordFile.h"
#include "engine/base/Clock.h"
#include "engine/base/DeviceRandom.h"
#include "engine/base/Log.h"

namespace {
SplitTest*& sharedInstance() {
    static SplitTest* instance = nullptr;
    return instance;
}
}  // namespace

SplitTest* SplitTest::sharedTest() {
    SplitTest*& instance = sharedInstance();
    if (!instance) {
        instance = new SplitTest();
        instance->init();
    }
    return instance;
}

void SplitTest::resetSharedTestForTesting() {
    delete sharedInstance();
    sharedInstance() = nullptr;
}

SplitTest::SplitTest() : record_(new dao::SplitTest()) {}

SplitTest::~SplitTest() { delete record_; }

bool SplitTest::init() {
    bool loaded = parseFromFile(kFileName, *record_);
    // A variant outside 0..3 (a damaged or foreign record) would name a
    // tuning file that does not exist: draw again.
    bool validVariant = record_->uservariant() >= 0 && record_->uservariant() < kNumberOfVariants;
    // All three must hold, so raising kTestVersion makes each player draw again.
    if (loaded && record_->testversion() == kTestVersion && validVariant) return true;

    record_->set_testversion(kTestVersion);
    srand48(static_cast<long>(engine::wallClockNow()));
    // The remainder keeps the variant in 0..3: a draw of 7 gives 3.
    int variant = static_cast<int>(engine::deviceRandom() % static_cast<unsigned>(kNumberOfVariants));
    engine::log("Variant %d", variant);
    record_->set_uservariant(variant);
    // If storing fails, the variant still holds for this run, and the next start draws again.
    serializeToFile(kFileName, *record_);
    Analitics::sharedAnalitics()->onSplitTestVariant(kTestVersion, variant);
    return true;
}

int SplitTest::getTestVersion() { return record_->testversion(); }

int SplitTest::getUserVariant() { return record_->uservariant(); }
