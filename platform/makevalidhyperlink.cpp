/*
 * Classifies text by its leading scheme and turns loosely typed text into a link. GetUrlProtocol
 * does the matching against one table, and both MakeValidHyperlink and IsValidURL build on it.
 * They then compare the text with GetAppropriateProtocol to turn down a scheme that has nothing
 * after it.
 */
#include "makevalidhyperlink.h"

namespace {

struct SchemeEntry
{
    const wchar_t* prefix;
    tagURLPROTOCOLS protocol;
};

// In the order they are tried.
const SchemeEntry kSchemes[] = {
    {L"http://", URLPROTOCOL_HTTP},         {L"https://", URLPROTOCOL_HTTPS},
    {L"ftp://", URLPROTOCOL_FTP},           {L"file://", URLPROTOCOL_FILE},
    {L"mailto:", URLPROTOCOL_MAILTO},       {L"gopher://", URLPROTOCOL_GOPHER},
    {L"nntp://", URLPROTOCOL_NNTP},         {L"telnet://", URLPROTOCOL_TELNET},
    {L"news:", URLPROTOCOL_NEWS},           {L"wais://", URLPROTOCOL_WAIS},
    {L"prospero://", URLPROTOCOL_PROSPERO},
};

} // namespace

tagURLPROTOCOLS GetUrlProtocol(const CAtlString& text)
{
    CAtlString lower(text);
    lower.MakeLower();
    for (const SchemeEntry& entry : kSchemes) {
        if (lower.Find(entry.prefix) == 0)
            return entry.protocol;
    }
    return URLPROTOCOL_UNKNOWN;
}

CAtlString GetAppropriateProtocol(tagURLPROTOCOLS protocol)
{
    switch (protocol) {
    case URLPROTOCOL_FILE: return CAtlString(L"file://");
    case URLPROTOCOL_MAILTO: return CAtlString(L"mailto://");
    case URLPROTOCOL_FTP: return CAtlString(L"ftp://");
    case URLPROTOCOL_GOPHER: return CAtlString(L"gopher://");
    case URLPROTOCOL_NNTP: return CAtlString(L"nntp://");
    case URLPROTOCOL_TELNET: return CAtlString(L"telnet://");
    case URLPROTOCOL_NEWS: return CAtlString(L"news:");
    case URLPROTOCOL_WAIS: return CAtlString(L"wais://");
    case URLPROTOCOL_HTTPS: return CAtlString(L"https://");
    case URLPROTOCOL_PROSPERO: return CAtlString(L"prospero://");
    default: return CAtlString(L"http://");
    }
}

bool MakeValidHyperlink(CAtlString& text)
{
    if (text.IsEmpty())
        return false;
    text.Trim();
    // These edits reach the caller even when the result is false. Text of blanks alone becomes
    // empty here and fails the host test below.
    text.Replace(L'\\', L'/');

    tagURLPROTOCOLS protocol = GetUrlProtocol(text);
    if (text.CompareNoCase(GetAppropriateProtocol(protocol)) == 0)
        return false;
    if (protocol != URLPROTOCOL_UNKNOWN)
        return true;

    bool hostLike = text.Find(L'/') >= 0 || text.Find(L"www.") >= 0 || text.Find(L"WWW.") >= 0;
    if (!hostLike || text.Find(L"://") >= 0)
        return false;
    text.Insert(0, L"http://");
    return true;
}

bool IsValidURL(const CAtlString& text)
{
    if (text.IsEmpty())
        return false;
    tagURLPROTOCOLS protocol = GetUrlProtocol(text);
    if (protocol == URLPROTOCOL_UNKNOWN)
        return false;
    return text.CompareNoCase(GetAppropriateProtocol(protocol)) != 0;
}
