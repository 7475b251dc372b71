// The scripting tests' main: the interpreter's collector scans the stack from
// here, as it does from the program's main.
#include "ruby_util.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ruby_sysinit(&argc, &argv);
    {
        RUBY_INIT_STACK;
        ::testing::InitGoogleTest(&argc, argv);
        ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
        return RUN_ALL_TESTS();
    }
}
