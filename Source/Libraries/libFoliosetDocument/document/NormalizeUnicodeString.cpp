/*
 * Brings text to normalisation form C through ICU and gives the input back unchanged when ICU
 * reports a failure. For example, "e" followed by U+0301 becomes the single character U+00E9.
 */
#include "NormalizeUnicodeString.h"

#include <QString>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace {

bool IsPrintableAscii(const CAtlString& text)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        wchar_t c = text.GetAt(i);
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

} // namespace

CAtlString NormalizeUnicodeString(const CAtlString& text)
{
    if (IsPrintableAscii(text))
        return text;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status) || !nfc)
        return text;
    // ICU works on UTF-16, so the text goes through QString in both directions.
    QString utf16 = text;
    icu::UnicodeString source(reinterpret_cast<const UChar*>(utf16.utf16()), utf16.length());
    icu::UnicodeString normal = nfc->normalize(source, status);
    if (U_FAILURE(status))
        return text;
    // The length is passed because ICU's buffer need not end in a zero.
    return CAtlString(QString(reinterpret_cast<const QChar*>(normal.getBuffer()), normal.length()));
}
