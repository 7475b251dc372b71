#include "server.h"

#include "bytebuffer.h"
#include "format.h"

#include <boost/thread/mutex.hpp>

#include <cstdio>

namespace Tallix {

namespace {

struct LogSettings {
    boost::mutex lock;
    StringBuffer source;
    Server::Log::Enumeration level = Server::Log::None;
};

LogSettings& Settings()
{
    static LogSettings settings;
    return settings;
}

bool Is(const unsigned short* word, const char16_t* name)
{
    return CompareStringLiterals(word, U16(name), true);
}

} // namespace

void Server::Log::Start(const unsigned short* source, Enumeration level)
{
    LogSettings& settings = Settings();
    boost::mutex::scoped_lock guard(settings.lock);
    settings.source = StringBuffer(source);
    settings.level = level;
}

void Server::Log::Stop()
{
}

void Server::Log::Write(Enumeration level, const unsigned short* text)
{
    StringBuffer source;
    {
        LogSettings& settings = Settings();
        boost::mutex::scoped_lock guard(settings.lock);
        if (level > settings.level)
            return;
        source = settings.source;
    }
    icu::Formattable args[] = {icu::Formattable(source), icu::Formattable(ToString(level)),
                               icu::Formattable(StringBuffer(text))};
    StringBuffer line = MessageFormat(U16(u"{0}: {1}: {2}\n"), args, 3);
    if (line.isBogus())
        return;
    ByteBuffer bytes = UTF16to8(line);
    fwrite(static_cast<const char*>(bytes), 1, bytes.Length, stderr);
}

Server::Log::Enumeration Server::Log::Parse(const unsigned short* word)
{
    if (Is(word, u"error") || Is(word, u"errors"))
        return Error;
    if (Is(word, u"warning") || Is(word, u"warnings"))
        return Warning;
    if (Is(word, u"information"))
        return Information;
    return None;
}

StringBuffer Server::Log::ToString(Enumeration level)
{
    static const char* const names[] = {"None", "Error", "Warning", "Information"};
    if (level < None || level > Information)
        return StringBuffer("##invalid value##");
    return StringBuffer(names[level]);
}

} // namespace Tallix
