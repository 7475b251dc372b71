// Reading .strings files and looking texts up in both directions.
#include "ResourceManagerLinux.h"

#include "FileManipulator.h"
#include "LinuxLanguageTools.h"
#include "ResourceManagerFactory.h"
#include "utf8utils.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

#include <vector>

namespace
{

const char16_t kLF = u'\n';
const char16_t kCR = u'\r';

// '=', ';', blank, tab, CR, LF and the terminating NUL.
const char16_t kSeparators[] = u"=; \t\r\n";
const int kSeparatorCount = 7;

// Reads up to the first zero unit, so the token must be terminated.
CAtlString ToWide(const char16_t* token)
{
    return CAtlString(QString::fromUtf16(token));
}

bool IsSeparator(char16_t unit, const char16_t* separators, int count)
{
    for (int i = 0; i < count; ++i)
        if (separators[i] == unit)
            return true;
    return false;
}

} // namespace

CResourceManagerLinux::CResourceManagerLinux()
{
}

CResourceManagerLinux::~CResourceManagerLinux()
{
}

bool CResourceManagerLinux::Initialize(DWORD langID, const COrvelDirectoryPath& languagesFolder,
                                       const CAtlString& product)
{
    // Kept before m_langID is overwritten, because the choice between merging and starting over
    // compares the two ids.
    const DWORD previous = m_langID;
    m_langID = langID;
    if (languagesFolder.IsEmptyPath())
        return false;
    const bool localeExists = _InitLocale(languagesFolder);
    // Runs even when the folder is missing, since this call also clears the texts of the former
    // language. Its result is dropped: a missing .strings file doesn't change what Initialize
    // returns.
    _LoadResources(m_localeFolder, product, langID == previous);
    return localeExists;
}

bool CResourceManagerLinux::_InitLocale(const COrvelDirectoryPath& languagesFolder)
{
    m_localeCode = CLanguageTools::GetLocaleName(m_langID);
    // A code from languages.xml names a folder only when it is one plain token.
    if (!CLanguageTools::IsPlainLocaleCode(m_localeCode))
    {
        // Without this, _LoadResources would read from the folder of the language loaded before.
        m_localeFolder.Empty();
        return false;
    }
    m_localeFolder = languagesFolder;
    m_localeFolder.AddDirectoryToPath(m_localeCode);
    return m_localeFolder.DirectoryExists();
}

HRESULT CResourceManagerLinux::_LoadResources(const COrvelDirectoryPath& localeFolder, const CAtlString& product,
                                              bool merge)
{
    // Clearing comes before the checks below, so a new language that can't be loaded leaves empty
    // tables, not the old language's texts.
    if (!merge)
    {
        m_texts.RemoveAll();
        m_reverse.RemoveAll();
    }
    if (localeFolder.IsEmptyPath())
        return E_INVALIDARG;
    const COrvelFilePath file = localeFolder.CreateFilePath(product + L".strings");
    if (!file.FileExists())
        return E_INVALIDARG;

    unsigned char* raw = nullptr;
    const unsigned long size = CFileManipulator::ReadFileIntoBuffer(file, raw);
    if (size == 0 || !raw)
    {
        delete[] raw;
        return E_INVALIDARG;
    }
    // FE FF marks big-endian text. Swapping the pairs lets the loop below read both byte orders as
    // low byte first.
    if (size >= 2 && raw[0] == 0xFE && raw[1] == 0xFF)
        _SwapBytes(raw, static_cast<int>(size));

    // An odd last byte is dropped: 7 bytes give 3 units. A single byte gives none, and the first
    // _GetToken then returns -1 at once.
    const int units = static_cast<int>(size / 2);
    std::vector<char16_t> data(units);
    for (int i = 0; i < units; ++i)
        data[i] = static_cast<char16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
    delete[] raw;

    std::vector<char16_t> source(kTokenSize);
    std::vector<char16_t> translation(kTokenSize);
    // The first unit is taken as the byte-order mark, whatever it holds.
    int position = 1;
    // Tokens are paired by order alone, since '=' and ';' are separators of equal standing. A
    // source text with blanks therefore needs quotes: Hello World = X would pair Hello with World.
    for (;;)
    {
        const int next = _GetToken(data.data(), position, units, source.data(), kTokenSize, kSeparators,
                                   kSeparatorCount);
        if (next < 0)
            break;  // a source text without a translation is dropped
        const int after = _GetToken(data.data(), next, units, translation.data(), kTokenSize, kSeparators,
                                    kSeparatorCount);
        CAtlString key = ToWide(source.data());
        // Keys are stored in standard form, which is why GetTranslatedString tries that form after
        // the text as given.
        StandardString(key);
        if (!key.IsEmpty())
        {
            const CAtlString value = ToWide(translation.data());
            // A later entry replaces an earlier one with the same key, also across merged files.
            // In the reverse table, two sources sharing one translation leave only the later
            // source.
            m_texts.SetAt(key, value);
            m_reverse.SetAt(value, key);
        }
        // The data ended within or after the translation. The pair is stored first, so a last
        // entry without a closing ';' still counts.
        if (after < 0)
            break;
        position = after;
    }
    return S_OK;
}

// Walks the data unit by unit, and the order of the tests matters: an open comment swallows
// everything, then a pending escape is resolved, and only then do comment starts, quotes and
// separators count. From index 0, "A" = "B"; gives A and returns 4, just after the blank; the next
// call skips the '=' and the blank, gives B and returns 10.
int CResourceManagerLinux::_GetToken(const char16_t* data, int start, int end, char16_t* token, int tokenSize,
                                     const char16_t* separators, int separatorCount)
{
    enum Comment
    {
        None,
        Line,
        Block
    } comment = None;
    bool quoted = false;
    bool escaped = false;
    int length = 0;
    // Keeps one place for the terminating zero. Units beyond tokenSize - 1 are dropped but still
    // consumed, so an overlong text is cut without upsetting the pairing of the tokens after it.
    auto store = [&](char16_t unit) {
        if (length < tokenSize - 1)
            token[length++] = unit;
    };

    int i = start;
    while (i < end)
    {
        const char16_t unit = data[i];
        if (comment == Line)
        {
            if (unit == kLF)
                comment = None;
            ++i;
            continue;
        }
        if (comment == Block)
        {
            if (unit == u'*')
            {
                if (i + 1 >= end)
                    break;
                if (data[i + 1] == u'/')
                {
                    comment = None;
                    i += 2;
                    continue;
                }
            }
            ++i;
            continue;
        }
        // Tested before the quote, so that \" adds a quote character and doesn't close the quoted
        // text.
        if (escaped)
        {
            char16_t character = 0;
            i += _GetEscapedCharacter(data, i, end, character);
            store(character);
            escaped = false;
            continue;
        }
        if (!quoted && unit == u'/' && i + 1 < end && (data[i + 1] == u'*' || data[i + 1] == u'/'))
        {
            comment = data[i + 1] == u'*' ? Block : Line;
            i += 2;
            continue;
        }
        if (unit == u'"')
        {
            // A quote only switches the mode; the token ends at a separator outside quotes. Thus
            // "ab""cd" is the single token abcd.
            quoted = !quoted;
            ++i;
            continue;
        }
        if (quoted && unit == u'\\')
        {
            escaped = true;
            ++i;
            continue;
        }
        if (!quoted && IsSeparator(unit, separators, separatorCount))
        {
            ++i;
            // With nothing collected yet the separator is skipped, so a run such as blank, '=',
            // blank yields no empty tokens.
            if (length > 0)
            {
                token[length] = 0;
                return i;
            }
            continue;
        }
        store(unit);
        ++i;
    }
    // The token may hold text even though -1 is returned; _LoadResources relies on this for the
    // last translation.
    if (tokenSize > 0)
        token[length] = 0;
    return -1;
}

// The index stands on the unit after the backslash and must be below end. The result is the number
// of units used from there, which _GetToken adds to its position.
int CResourceManagerLinux::_GetEscapedCharacter(const char16_t* data, int index, int end, char16_t& character)
{
    switch (data[index])
    {
    case u'n':
        character = kLF;
        return 1;
    case u'r':
        character = kCR;
        return 1;
    case u't':
        character = u'\t';
        return 1;
    case u'u':
    {
        // Never read past the data: a short escape uses what is there.
        int value = 0;
        int consumed = 1;
        for (; consumed <= 4 && index + consumed < end; ++consumed)
        {
            const int digit = _GetHexValue(data[index + consumed]);
            if (digit >= 0)
                value = value * 16 + digit;
        }
        character = static_cast<char16_t>(value);
        return consumed;
    }
    default:
        // \" and \\ give the character itself; so does any other escape.
        character = data[index];
        return 1;
    }
}

int CResourceManagerLinux::_SwapBytes(unsigned char* buffer, int length)
{
    // An odd length leaves the buffer unchanged and gives 0.
    if (length % 2 != 0)
        return 0;
    for (int i = 0; i + 1 < length; i += 2)
    {
        const unsigned char first = buffer[i];
        buffer[i] = buffer[i + 1];
        buffer[i + 1] = first;
    }
    return length;
}

int CResourceManagerLinux::_GetHexValue(char16_t unit)
{
    if (unit >= u'0' && unit <= u'9')
        return unit - u'0';
    if (unit >= u'a' && unit <= u'f')
        return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F')
        return unit - u'A' + 10;
    return -1;
}

// Copies one line without its line end and returns the index of the next. -1 means either a bad
// argument, with line untouched, or that the data ended, with line holding the rest.
int CResourceManagerLinux::GetString(const char16_t* buffer, int index, int count, char16_t* line, int lineSize)
{
    if (index < 0 || index >= count || lineSize < 1)
        return -1;
    int length = 0;
    for (int i = index; i < count; ++i)
    {
        const char16_t unit = buffer[i];
        if (unit == kLF)
        {
            if (i > index && buffer[i - 1] == kCR && length > 0)
                --length;
            line[length] = 0;
            return i + 1;
        }
        // Once the buffer is full, its last place keeps taking the newest unit. The CR before an
        // LF is then what the step above removes: with lineSize 4, "abcdef" and CR LF give "ab".
        if (length < lineSize - 1)
            line[length++] = unit;
        else if (length > 0)
            line[length - 1] = unit;
    }
    line[length] = 0;
    return -1;
}

CAtlString CResourceManagerLinux::GetTranslatedString(const CAtlString& text, const char* /*comment*/)
{
    CAtlString value;
    // An empty translation counts as none, so the caller gets the source text and not a blank.
    if (m_texts.Lookup(text, value) && !value.IsEmpty())
        return value;
    CAtlString cleaned = text;
    if (StandardString(cleaned) && m_texts.Lookup(cleaned, value) && !value.IsEmpty())
        return value;
    return text;
}

bool CResourceManagerLinux::FindExactTranslation(const CAtlString& text, CAtlString& translation) const
{
    CAtlString value;
    if (!m_texts.Lookup(text, value) || value.IsEmpty())
        return false;
    translation = value;
    return true;
}

CAtlString CResourceManagerLinux::GetTranslatedString(const char* text, const char* comment)
{
    const CAtlString wide = MakeWideStringFromUTF8String(CAtlStringA(text ? text : ""));
    return GetTranslatedString(wide, comment);
}

CAtlString CResourceManagerLinux::GetUnTranslatedString(CAtlString text)
{
    // Matches only the translation exactly as stored, and gives the source in its standard form.
    CAtlString source;
    if (m_reverse.Lookup(text, source) && !source.IsEmpty())
        return source;
    return text;
}

CAtlString CResourceManagerLinux::GetTranslatedDate(const char* date)
{
    // Takes dates such as 2024-3-5; null or anything unreadable gives an empty string. The output
    // follows Qt's default locale, not m_langID.
    const QDate parsed = QDate::fromString(QString::fromUtf8(date ? date : ""), QStringLiteral("yyyy-M-d"));
    if (!parsed.isValid())
        return CAtlString();
    return CAtlString(QLocale().toString(parsed, QLocale::LongFormat));
}

bool CResourceManagerLinux::isCommentValid(const char* comment)
{
    static const QStringList accepted = {QStringLiteral("Folioset"), QStringLiteral("Tallix"),
                                         QStringLiteral("Telmaro")};
    const QStringList words = QString::fromUtf8(comment ? comment : "").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Each word must match in full, including letter case. A null or blank comment has no words
    // and is accepted.
    for (const QString& word : words)
        if (!accepted.contains(word))
            return false;
    return true;
}

QString GetTranslatedString(const char* text, const char* /*comment*/)
{
    return CResourceManagerFactory::GetResourceManager()->GetTranslatedString(text, nullptr);
}
