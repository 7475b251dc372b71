/*
 * Copies character ranges deeply, so two objects never share a record.
 */
#include "SDCharacterRange.h"

SDCharacterRange::SDCharacterRange() = default;

SDCharacterRange::SDCharacterRange(int first, int length)
    : m_record(new SDCharacterRangeRecord{first, length})
{
}

SDCharacterRange::SDCharacterRange(SDCharacterRange const& other)
{
    *this = other;
}

SDCharacterRange& SDCharacterRange::operator=(SDCharacterRange const& other)
{
    if (this == &other)
        return *this;
    if (!other.m_record) {
        m_record.reset();
        return *this;
    }
    // An existing record is overwritten in place, so a pointer from GetRawCR survives assignment,
    // except from a range without a record, which deletes it.
    if (!m_record)
        m_record.reset(new SDCharacterRangeRecord);
    *m_record = *other.m_record;
    return *this;
}

SDCharacterRange::~SDCharacterRange() = default;

SDCharacterRangeRecord* SDCharacterRange::GetRawCR() const
{
    return m_record.get();
}
