// The reader and the writer of HTTP messages on a daemon's connections.
// Until they parse and send, received bytes stay unread in the connection's
// buffer and queued messages stay queued.
#include "daemon.h"

namespace Tallix {

bool Daemon::ProcessIn(ClientPtr&, Lock&, bool)
{
    return true;
}

bool Daemon::ProcessOut(ClientPtr&, Lock&)
{
    return true;
}

} // namespace Tallix
