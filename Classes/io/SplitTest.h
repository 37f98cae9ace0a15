#pragma once

#include "Classes/io/DaoRecords.h"

/// The split test: new players are put in one of four groups (variants 0 to
/// 3), drawn once per test version, stored in "splittest.protobuf" and
/// reported to analytics when drawn. A process-wide singleton. Main thread.
class SplitTest {
public:
    static constexpr const char* kFileName = "splittest.protobuf";
    static constexpr int kTestVersion = 3;
    static constexpr int kNumberOfVariants = 4;

    /// The one split test; the first call loads or draws the variant.
    static SplitTest* sharedTest();

    SplitTest();
    SplitTest(const SplitTest&) = delete;
    SplitTest& operator=(const SplitTest&) = delete;
    virtual ~SplitTest();

    /// Keeps a stored variant of the current version; otherwise draws one,
    /// stores it and reports it. Also seeds the 48-bit random generator then.
    virtual bool init();
    virtual int getTestVersion();
    virtual int getUserVariant();

    /// Test hook: forgets the shared instance so the next use loads the
    /// record again. Never called by the game.
    static void resetSharedTestForTesting();

private:
    dao::SplitTest* record_;
};
