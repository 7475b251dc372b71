// Keeps TinyXML's process-wide white-space condensing as it was: the mode
// in force when the scope opens comes back when it closes, whatever the
// parses inside switched it to.
#pragma once

#include <tinyxml.h>

class TiXmlCondenseWhiteSpaceScope
{
public:
    TiXmlCondenseWhiteSpaceScope() : m_saved(TiXmlBase::IsWhiteSpaceCondensed()) {}
    // Switches condensing to the given mode for the scope's life.
    explicit TiXmlCondenseWhiteSpaceScope(bool condense) : TiXmlCondenseWhiteSpaceScope()
    {
        TiXmlBase::SetCondenseWhiteSpace(condense);
    }
    ~TiXmlCondenseWhiteSpaceScope() { TiXmlBase::SetCondenseWhiteSpace(m_saved); }

    TiXmlCondenseWhiteSpaceScope(const TiXmlCondenseWhiteSpaceScope&) = delete;
    TiXmlCondenseWhiteSpaceScope& operator=(const TiXmlCondenseWhiteSpaceScope&) = delete;

private:
    bool m_saved;
};
