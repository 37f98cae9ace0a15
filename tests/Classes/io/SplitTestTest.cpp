/*
 * Checks how a split test variant is drawn, stored, reused and turned into a tuning file. Records
 * go through the real file, so a test that prepares one writes it before the first sharedTest()
 * call, or drops the object loaded earlier with resetSharedTestForTesting(). The expected values
 * rest on test version 3 with four variants, 0 to 3.
 */
#include <gtest/gtest.h>

#include "Classes/io/RecordFile.h"
#include "Classes/io/SplitTest.h"
#include "Classes/io/SplitTestPropertiesLoader.h"
#include "tests/Classes/io/IoFixture.h"

namespace {

class SplitTestTest : public IoFixture {
protected:
    // ASSERT_TRUE leaves just this helper when the write fails; the calling test is marked failed
    // but carries on.
    void storeRecord(int version, int variant) {
        dao::SplitTest record;
        record.set_testversion(version);
        record.set_uservariant(variant);
        ASSERT_TRUE(serializeToFile(SplitTest::kFileName, record));
    }
    dao::SplitTest stored() {
        dao::SplitTest record;
        EXPECT_TRUE(parseFromFile(SplitTest::kFileName, record));
        return record;
    }
};

TEST_F(SplitTestTest, FirstStartDrawsStoresAndReportsOnce) {
    int variant = SplitTest::sharedTest()->getUserVariant();
    EXPECT_GE(variant, 0);
    EXPECT_LT(variant, 4);
    EXPECT_EQ(SplitTest::sharedTest()->getTestVersion(), 3);
    EXPECT_EQ(stored().testversion(), 3);
    EXPECT_EQ(stored().uservariant(), variant);
    EXPECT_EQ(callsStartingWith("GA setCustomDimension 1|"),
              (std::vector<std::string>{"GA setCustomDimension 1|3-" + std::to_string(variant)}));

    // A later start keeps the variant and reports nothing.
    calls.clear();
    // Dropping the shared object makes the next call load from the file, as a new process would.
    // Without this the object in memory would answer and the stored record would go untested.
    SplitTest::resetSharedTestForTesting();
    EXPECT_EQ(SplitTest::sharedTest()->getUserVariant(), variant);
    EXPECT_TRUE(callsStartingWith("GA setCustomDimension 1|").empty());
}

TEST_F(SplitTestTest, RecordOfAnotherVersionIsRedrawn) {
    storeRecord(2, 7);
    EXPECT_EQ(SplitTest::sharedTest()->getTestVersion(), 3);
    EXPECT_LT(SplitTest::sharedTest()->getUserVariant(), 4);
    EXPECT_EQ(stored().testversion(), 3);
    EXPECT_EQ(callsStartingWith("GA setCustomDimension 1|").size(), 1u);
}

TEST_F(SplitTestTest, StoredVariantOutsideTheFourIsRedrawn) {
    // 4 is the first value past the last valid variant, 3; the other two lie far out on either
    // side.
    for (int variant : {-50, 4, 1000}) {
        storeRecord(3, variant);
        SplitTest::resetSharedTestForTesting();
        int drawn = SplitTest::sharedTest()->getUserVariant();
        EXPECT_GE(drawn, 0) << variant;
        EXPECT_LT(drawn, 4) << variant;
    }
}

TEST_F(SplitTestTest, VariantChoosesItsTuningFile) {
    storeRecord(3, 2);
    // Variant 2 selects the letter c, counting from a for 0. The decoys hold 5 and 9 and the
    // default is 1, so a result of 0 can only come from this file.
    writeResource("split-3-c.properties", "\"ShowShopTutorial\" = \"0\";");
    writeResource("split-3-a.properties", "\"ShowShopTutorial\" = \"5\";");
    writeResource("split-3-c-en.properties", "\"ShowShopTutorial\" = \"9\";");
    SplitTestPropertiesLoader* loader = SplitTestPropertiesLoader::sharedLoader();
    EXPECT_EQ(loader->getStringsFilenameWithExtension("properties"), "split-3-c.properties");
    EXPECT_EQ(loader->getInt("ShowShopTutorial", 1), 0);
}

TEST_F(SplitTestTest, MissingTuningFileGivesTheDefault) {
    EXPECT_EQ(SplitTestPropertiesLoader::sharedLoader()->getInt("ShowShopTutorial", 1), 1);
}

}  // namespace
