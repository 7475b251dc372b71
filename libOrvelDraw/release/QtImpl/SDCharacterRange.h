// A range of characters (first index and length) whose layout a string format
// is asked to measure.
#pragma once

#include <memory>

struct SDCharacterRangeRecord
{
    int First;
    int Length;
};

class SDCharacterRange
{
public:
    // No record: GetRawCR answers null.
    SDCharacterRange();
    SDCharacterRange(int first, int length);
    SDCharacterRange(SDCharacterRange const& other);
    // Copies the other's record, or drops this one's when the other has none.
    SDCharacterRange& operator=(SDCharacterRange const& other);
    ~SDCharacterRange();

    SDCharacterRangeRecord* GetRawCR() const;

private:
    std::unique_ptr<SDCharacterRangeRecord> m_record;
};
