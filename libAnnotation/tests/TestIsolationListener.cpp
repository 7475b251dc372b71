// The object factory's registrations and the fill numbering live for the
// whole process: every test here starts with no kinds registered and with the
// fills of a new document, so that what one test left behind cannot change
// what a later test makes or numbers, whatever order they run in.
#include <gtest/gtest.h>

#include "AnnotationFactory.h"
#include "brushhelper.h"

namespace {

// Above the highest code the factory has an entry for.
const int kCodesToClear = 64;

void ResetProcessState()
{
    for (int code = 0; code < kCodesToClear; ++code)
        CAnnotationFactory::UnregisterKind(static_cast<ANNOTATION_TYPE>(code));
    SDBrushHelper::BeginDocument();
}

class TestIsolationListener : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override { ResetProcessState(); }
    void OnTestEnd(const ::testing::TestInfo&) override { ResetProcessState(); }
};

class TestIsolationEnvironment : public ::testing::Environment
{
public:
    // Set up again on every repeat of the tests: the listener goes in once.
    void SetUp() override
    {
        if (appended)
            return;
        ::testing::UnitTest::GetInstance()->listeners().Append(new TestIsolationListener);
        appended = true;
    }

private:
    bool appended = false;
};

::testing::Environment* const testIsolationEnvironment =
    ::testing::AddGlobalTestEnvironment(new TestIsolationEnvironment);

} // namespace
