// The object factory's registrations live for the whole process: every test
// here starts with none, so that a kind one test registered and left behind
// cannot change what a later test makes, whatever order they run in.
#include <gtest/gtest.h>

#include "AnnotationFactory.h"

namespace {

// Above the highest code the factory has an entry for.
const int kCodesToClear = 64;

void ClearFactory()
{
    for (int code = 0; code < kCodesToClear; ++code)
        CAnnotationFactory::UnregisterKind(static_cast<ANNOTATION_TYPE>(code));
}

class FactoryResetListener : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override { ClearFactory(); }
    void OnTestEnd(const ::testing::TestInfo&) override { ClearFactory(); }
};

class FactoryResetEnvironment : public ::testing::Environment
{
public:
    // Set up again on every repeat of the tests: the listener goes in once.
    void SetUp() override
    {
        if (appended)
            return;
        ::testing::UnitTest::GetInstance()->listeners().Append(new FactoryResetListener);
        appended = true;
    }

private:
    bool appended = false;
};

::testing::Environment* const factoryResetEnvironment =
    ::testing::AddGlobalTestEnvironment(new FactoryResetEnvironment);

} // namespace
