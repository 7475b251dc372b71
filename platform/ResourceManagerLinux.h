// The resource manager: reads one language's UTF-16 .strings files into a
// table of source texts and translations and a reverse table.
#pragma once

#include "AtlContainers.h"
#include "IOrvelResourceManager.h"
#include "orvelfileutils.h"
#include "WinTypes.h"

#include <QString>

class CResourceManagerLinux : public IOrvelResourceManager
{
public:
    CResourceManagerLinux();
    ~CResourceManagerLinux() override;

    // Loads <languagesFolder>/<code of langID>/<product>.strings; merges
    // into the tables when langID is the one loaded before. True when the
    // language's folder exists.
    bool Initialize(DWORD langID, const COrvelDirectoryPath& languagesFolder, const CAtlString& product);
    DWORD getLanguage() const { return m_langID; }

    CAtlString GetTranslatedString(const char* text, const char* comment) override;
    CAtlString GetTranslatedString(const CAtlString& text, const char* comment) override;
    CAtlString GetTranslatedDate(const char* date) override;
    CAtlString GetUnTranslatedString(CAtlString text) override;
    // The translation of exactly this text, without the second look-up
    // under its standard form; false when there is none.
    bool FindExactTranslation(const CAtlString& text, CAtlString& translation) const;

    static bool isCommentValid(const char* comment);

    // Helpers kept with the reader.
    static int _SwapBytes(unsigned char* buffer, int length);
    static int _GetHexValue(char16_t unit);
    static int GetString(const char16_t* buffer, int index, int count, char16_t* line, int lineSize);

    // Reads one token from data[start, end); gives the index after the
    // separator that ended it, or -1 when the data ended first.
    static int _GetToken(const char16_t* data, int start, int end, char16_t* token, int tokenSize,
                         const char16_t* separators, int separatorCount);

    static const int kTokenSize = 10240;

private:
    bool _InitLocale(const COrvelDirectoryPath& languagesFolder);
    HRESULT _LoadResources(const COrvelDirectoryPath& localeFolder, const CAtlString& product, bool merge);
    static int _GetEscapedCharacter(const char16_t* data, int index, int end, char16_t& character);

    CAtlString m_localeCode;
    DWORD m_langID = 0;
    COrvelDirectoryPath m_localeFolder;
    CAtlMap<CAtlString, CAtlString> m_texts;
    CAtlMap<CAtlString, CAtlString> m_reverse;
};

// The translation of UTF-8 text by the process-wide resource manager; the
// text itself when it has none.
QString GetTranslatedString(const char* text, const char* comment);
