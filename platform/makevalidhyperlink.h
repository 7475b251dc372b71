// Scheme classification of links and repair of typed text into a usable
// hyperlink (object links, web objects, internet shortcut files).
#pragma once

#include "AtlString.h"

enum tagURLPROTOCOLS {
    URLPROTOCOL_HTTP = 0,
    URLPROTOCOL_FILE = 1,
    URLPROTOCOL_MAILTO = 2,
    URLPROTOCOL_FTP = 3,
    URLPROTOCOL_GOPHER = 4,
    URLPROTOCOL_NNTP = 5,
    URLPROTOCOL_TELNET = 6,
    URLPROTOCOL_NEWS = 7,
    URLPROTOCOL_WAIS = 8,
    URLPROTOCOL_UNKNOWN = 9,
    URLPROTOCOL_HTTPS = 10,
    URLPROTOCOL_PROSPERO = 11
};

tagURLPROTOCOLS GetUrlProtocol(const CAtlString& text);
CAtlString GetAppropriateProtocol(tagURLPROTOCOLS protocol);
// Trims, turns '\' into '/' and adds "http://" to host-like text; false when
// the text cannot be a link (empty, a bare scheme, a single word).
bool MakeValidHyperlink(CAtlString& text);
bool IsValidURL(const CAtlString& text);
