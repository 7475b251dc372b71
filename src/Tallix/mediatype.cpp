#include "mediatype.h"

#include "tags.h"

#include "orvelfileutils.h"

#include <unicode/uchar.h>

namespace Tallix {

namespace {

struct Extension {
    const char16_t* type;
    const char16_t* subtype;
    const char16_t* extension;
};

const Extension kExtensions[] = {
    {u"text", u"plain", u".txt"},
    {u"text", u"html", u".html"},
    {u"image", u"svg+xml", u".svg"},
    {u"image", u"png", u".png"},
    {u"image", u"jpeg", u".jpg"},
    {u"image", u"gif", u".gif"},
    {u"application", u"zip", u".zip"},
    {u"application", u"vnd.orvel.folioset", u".folioset"},
    {u"application", u"vnd.orvel.galleryitem", u".galleryitem"},
    {u"application", u"vnd.orvel.gallery", u".gallery"},
    {u"application", u"x-shockwave-flash", u".swf"},
};

bool SameIgnoringCase(const StringBuffer& a, const char16_t* b)
{
    return a.caseCompare(icu::UnicodeString(b), U_FOLD_CASE_DEFAULT) == 0;
}

// Where "filename=" starts, letters in any case; -1 when it does not occur.
int FindFileNameWord(const StringBuffer& text)
{
    static const char16_t kWord[] = u"filename=";
    const int size = 9;
    for (int at = 0; at + size <= text.length(); ++at) {
        int i = 0;
        while (i < size && u_foldCase(text.charAt(at + i), U_FOLD_CASE_DEFAULT) == kWord[i])
            ++i;
        if (i == size)
            return at;
    }
    return -1;
}

// The value after "filename=": quoted with backslash escapes, or up to the
// first white space or ';'.
StringBuffer FileNameValue(const StringBuffer& text, int start)
{
    StringBuffer name;
    const int length = text.length();
    if (start < length && text.charAt(start) == u'"') {
        for (int i = start + 1; i < length && text.charAt(i) != u'"'; ++i) {
            if (text.charAt(i) == u'\\' && i + 1 < length)
                ++i;
            name.append(text.charAt(i));
        }
        return name;
    }
    for (int i = start; i < length && text.charAt(i) != u';' && !u_isWhitespace(text.charAt(i)); ++i)
        name.append(text.charAt(i));
    return name;
}

// Characters a peer's file name may not bring into a path, and control
// characters, which have no business in one.
StringBuffer SafeFileName(const StringBuffer& name)
{
    StringBuffer safe;
    for (int i = 0; i < name.length(); ++i) {
        const UChar c = name.charAt(i);
        switch (c) {
        case u'"': case u'*': case u'/': case u'<': case u'>': case u'?': case u'\\': case u'|':
            safe.append(u'_');
            break;
        default:
            safe.append(c < 0x20 || (c >= 0x7F && c <= 0x9F) ? u'_' : c);
        }
    }
    return safe;
}

// A free path in the folder: base and extension, or base, a number in
// parentheses and the extension while that is taken.
StringBuffer FreePath(const unsigned short* folder, const StringBuffer& base, const StringBuffer& extension)
{
    const COrvelDirectoryPath directory = COrvelDirectoryPath::CreateDirectoryPath(StringBuffer(folder));
    return StringBuffer(directory.CreateTempFileNameInDirectory(base, extension).GetFilePathString());
}

} // namespace

MediaType::MediaType()
    : Value("application/octet-stream"), Essence("application/octet-stream"), Type("application"),
      Subtype("octet-stream"), IsXml(false)
{
}

MediaType::MediaType(const unsigned short* text)
    : IsXml(false)
{
    SetTo(text);
}

void MediaType::SetTo(const unsigned short* text)
{
    const StringBuffer value(text);
    const int length = value.length();
    const int semicolon = value.indexOf(u';');
    const int slash = value.indexOf(u'/');
    const int essenceEnd = semicolon < 0 ? length : semicolon;
    Value = value;
    Essence = StringBuffer(value.tempSubString(0, essenceEnd));
    Type = StringBuffer(value.tempSubString(0, slash < 0 ? length : slash));
    if (slash < 0 || slash > essenceEnd)
        Subtype = StringBuffer();
    else
        Subtype = StringBuffer(value.tempSubString(slash + 1, essenceEnd - slash - 1));
    IsXml = Subtype == U16(u"xml") || Subtype.endsWith(icu::UnicodeString(u"+xml"));
    if (semicolon < 0)
        return;
    Tokenize(StringBuffer(value.tempSubString(semicolon + 1)), Parameters, U16(u";"));
    for (int i = Parameters.Count - 1; i >= 0; --i) {
        StringBuffer& item = Parameters[i];
        item.trim();
        if (item.isEmpty())
            Parameters.RemoveAt(i);
    }
}

StringBuffer MediaType::SuggestFileName(const unsigned short* disposition, const unsigned short* mediaType,
                                        const unsigned short* folder)
{
    const StringBuffer text(disposition);
    const int word = FindFileNameWord(text);
    if (word >= 0) {
        const StringBuffer name = SafeFileName(FileNameValue(text, word + 9));
        // "." and ".." would name the folder or its parent, and an empty
        // name the folder itself: such names get the generic one below.
        if (name.length() > 0 && name != U16(u".") && name != U16(u"..")) {
            const int dot = name.lastIndexOf(u'.');
            if (dot > 0)
                return FreePath(folder, StringBuffer(name.tempSubString(0, dot)), StringBuffer(name.tempSubString(dot)));
            return FreePath(folder, name, StringBuffer());
        }
    }
    const MediaType parsed(mediaType);
    const char16_t* extension = u".file";
    for (const Extension& row : kExtensions) {
        if (SameIgnoringCase(parsed.Type, row.type) && SameIgnoringCase(parsed.Subtype, row.subtype)) {
            extension = row.extension;
            break;
        }
    }
    return FreePath(folder, StringBuffer("download"), StringBuffer(U16(extension)));
}

} // namespace Tallix
