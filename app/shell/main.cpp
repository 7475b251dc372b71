// The main program folioset.
#include "FoliosetStartup.h"
#include "libServices.h"
#include "ruby_core.h"

int main(int argc, char** argv)
{
    ruby_sysinit(&argc, &argv);
    {
        // The embedded interpreter's collector scans the stack from here.
        RUBY_INIT_STACK;
        Scripting::SetRubyEngine(Scripting::GetRubyHost());
        const int status = runFolioset(argc, argv);
        // The JavaScript engine ends here, not in a destructor at exit.
        Scripting::ShutdownServices();
        return status;
    }
}
