// The main program folioset.
#include "FoliosetStartup.h"
#include "ruby_core.h"

int main(int argc, char** argv)
{
    ruby_sysinit(&argc, &argv);
    {
        // The embedded interpreter's collector scans the stack from here.
        RUBY_INIT_STACK;
        Scripting::SetRubyEngine(Scripting::GetRubyHost());
        return runFolioset(argc, argv);
    }
}
