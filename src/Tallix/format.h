// Message, number, boolean and timestamp formatting and parsing of the Tallix
// runtime: values become UTF-16 text for messages, XML attributes and
// protocol headers, and are read back.
#pragma once

#include "stringbuffer.h"

#include <unicode/fmtable.h>

namespace Tallix {

namespace FormattingStyles {
enum Enumeration { Default = 0, Alternate = 1, Digits = 2 };
}

// How ParseTimestamp turns the parsed fields into an instant; any value other
// than LocalToUtc and UtcToLocal lets the zone designator of the text decide.
namespace DateTimeConversions {
enum Enumeration { FromDesignator = 0, LocalToUtc = 1, UtcToLocal = 2 };
}

// Flags of FormatTimestamp.
namespace TimestampFlags {
enum : int {
    HttpDate = 0x01,
    DateOnly = 0x02,
    LocalTime = 0x04,
    TimeOnly = 0x08,
    LocaleShort = 0x10,
    LocaleFull = 0x20,
    MonthDay = 0x46,
};
}

// English names, independent of the locale; indexed by tm_wday and tm_mon.
extern const char* const DAYS_OF_THE_WEEK[7];
extern const char* const MONTHS_OF_THE_YEAR[12];

// Bogus on failure (for example an unbalanced brace).
StringBuffer MessageFormat(const unsigned short* pattern, const icu::Formattable* arguments, int count);

StringBuffer FormatInteger(int value, FormattingStyles::Enumeration style);
StringBuffer FormatInteger64(long long value, FormattingStyles::Enumeration style);
StringBuffer FormatDouble(double value);
const unsigned short* FormatBoolean(bool value, FormattingStyles::Enumeration style);
double RoundDouble(double value, int decimals);

int ParseInteger(const unsigned short* text);
long long ParseInteger64(const unsigned short* text);
bool ParseBoolean(const unsigned short* text);
double ParseDouble(const unsigned short* text);

// Timestamps are microseconds since 1970-01-01T00:00:00 UTC.
unsigned long long CurrentTimeValue(double offsetSeconds);
StringBuffer CurrentTimestamp(double offsetSeconds, int flags);
StringBuffer FormatTimestamp(unsigned long long timestamp, int flags);
unsigned long long ParseTimestamp(const unsigned short* text, DateTimeConversions::Enumeration conversion);

} // namespace Tallix
