// The embedded-interpreter tests' main: Ruby's collector scans the stack from
// here, as it does from the program's main.
#include "ruby_util.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ruby_sysinit(&argc, &argv);
    {
        RUBY_INIT_STACK;
        ruby_init();
        // As the program starts it: the options also load Ruby's own
        // prelude, where methods such as Kernel#class live.
        static char name[] = "embedded";
        static char noRubyOpt[] = "--disable-rubyopt";
        static char encoding[] = "-EUTF-8";
        static char program[] = "-e";
        static char empty[] = "";
        static char* options[] = {name, noRubyOpt, encoding, program, empty, nullptr};
        ruby_options(5, options);
        ::testing::InitGoogleTest(&argc, argv);
        return RUN_ALL_TESTS();
    }
}
