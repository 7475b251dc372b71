// Tallix::Url: a URL split into scheme, host, port, path, query parameters
// and request target, parsed from text or joined from two URLs; with
// percent-encoding and file-URL helpers.
#pragma once

#include "enumerations.h"
#include "headers.h"
#include "stringbuffer.h"

namespace Tallix {

class Url
{
public:
    Url();
    explicit Url(const unsigned short* text);
    Url(const Url& other);
    Url& operator=(const Url&) = delete;
    ~Url();

    Url operator+(const Url& other) const;
    const char* GetScheme() const;

    static StringBuffer Encode(const unsigned short* text);
    static StringBuffer Decode(const unsigned short* text);
    static StringBuffer PathFromFileUrl(const unsigned short* url);
    static StringBuffer FileUrlFromPath(const unsigned short* path);

private:
    StringBuffer text_;
    StringBuffer host_;
    StringBuffer path_;
    StringBuffer resource_;
    StringBuffer fragment_;
    Schemes::Enumeration scheme_;
    bool hasScheme_;
    bool hasHost_;
    int port_;
    bool hasPort_;
    Header::Collection parameters_;

public:
    StringBuffer& Text;
    Schemes::Enumeration& Scheme;
    bool& HasScheme;
    StringBuffer& Host;
    bool& HasHost;
    int& Port;
    bool& HasPort;
    StringBuffer& Path;
    Header::Collection& Parameters;
    StringBuffer& Resource;
    StringBuffer& Fragment;

private:
    void Parse(const icu::UnicodeString& text);
    void ParsePath(const icu::UnicodeString& text, int start);
    void ParseQuery(const icu::UnicodeString& text, int start);
};

} // namespace Tallix
