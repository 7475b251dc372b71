// The platform side of the daemon marshaller and the runtime stubs. No thread
// here runs an event loop that could take over a call, so a packed call is
// dropped and only direct delivery reaches slots.
#include "helpers.h"
#include "marshaller.h"

namespace Tallix {

void DaemonMarshaller::Marshal(MarshalData*)
{
}

bool DaemonMarshaller::CurrentThreadHasEventLoop()
{
    return false;
}

void DaemonMarshaller::RunEventLoopOnce()
{
}

void DaemonMarshaller::Join(boost::thread&, bool*)
{
}

namespace Helpers {

int Launch(const unsigned short*, int)
{
    return -1;
}

StringBuffer GetApplicationDirectory()
{
    return StringBuffer();
}

} // namespace Helpers

} // namespace Tallix
