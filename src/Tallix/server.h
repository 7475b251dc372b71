// Tallix::Server: the listening end of the HTTP stack. Here it carries the
// stack's process-wide diagnostic log, which the daemon, the request reader
// and the TLS layer write to.
#pragma once

#include "stringbuffer.h"

#include <boost/enable_shared_from_this.hpp>

namespace Tallix {

class Server : public boost::enable_shared_from_this<Server>
{
public:
    virtual ~Server() = default;

    // Lines "source: level: text" on the standard error stream, written only
    // up to the level set by Start; off until then.
    class Log
    {
    public:
        enum Enumeration { None = 0, Error = 1, Warning = 2, Information = 3 };

        static void Start(const unsigned short* source, Enumeration level);
        static void Stop();
        static void Write(Enumeration level, const unsigned short* text);
        static Enumeration Parse(const unsigned short* word);
        static StringBuffer ToString(Enumeration level);
    };
};

} // namespace Tallix
