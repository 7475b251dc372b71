#include "format.h"

#include <unicode/datefmt.h>
#include <unicode/msgfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uchar.h>
#include <unicode/ustdio.h>
#include <unicode/ustring.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <locale.h>
#include <memory>
#include <sys/time.h>

namespace Tallix {

const char* const DAYS_OF_THE_WEEK[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const MONTHS_OF_THE_YEAR[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

namespace {

// Large enough for "%lf" of the largest double (309 digits and 7 more).
const int kNumberUnits = 512;

StringBuffer Printed(const UChar* units)
{
    return StringBuffer(AsUnits(units));
}

bool EqualsIgnoringCase(const unsigned short* text, const char16_t* word)
{
    return u_strcasecmp(AsUChar(text), word, U_FOLD_CASE_DEFAULT) == 0;
}

// Number of decimals after the '.', trailing zeros not counted.
int SignificantDecimals(const UChar* printed)
{
    const UChar* point = u_strchr(printed, u'.');
    if (!point)
        return 0;
    int n = u_strlen(point + 1);
    while (n > 0 && point[n] == u'0')
        --n;
    return n;
}

StringBuffer WholeNumber(double x)
{
    double rounded = x >= 0 ? std::trunc(x + 0.5) : std::ceil(x - 0.5);
    if (rounded == 0)
        rounded = 0; // no "-0"
    UChar out[kNumberUnits];
    u_snprintf(out, kNumberUnits, "%.0f", rounded);
    return Printed(out);
}

StringBuffer FixedDecimals(double x, int decimals)
{
    UChar out[kNumberUnits];
    u_snprintf(out, kNumberUnits, "%0.*lf", decimals, x);
    return Printed(out);
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year))
        return 29;
    return days[month - 1];
}

// A strict reader of the two timestamp layouts. Like sscanf it returns how
// many fields were converted before the first mismatch, but a numeric field
// counts only when it read at least one digit.
class FieldScanner
{
public:
    explicit FieldScanner(const unsigned short* text) : p_(text) {}

    int count() const { return count_; }
    bool ok() const { return ok_; }

    FieldScanner& Literal(char16_t c)
    {
        if (ok_) {
            if (*p_ == c)
                ++p_;
            else
                ok_ = false;
        }
        return *this;
    }
    // White space in the pattern matches any amount, none included.
    FieldScanner& Space()
    {
        if (ok_)
            SkipSpace();
        return *this;
    }
    FieldScanner& Integer(int width, int& value)
    {
        if (!ok_)
            return *this;
        SkipSpace();
        const unsigned short* q = p_;
        bool negative = false;
        if (*q == u'-' || *q == u'+') {
            negative = *q == u'-';
            ++q;
        }
        long long v = 0;
        int digits = 0;
        while (digits < width && *q >= u'0' && *q <= u'9') {
            v = v * 10 + (*q - u'0');
            ++q;
            ++digits;
        }
        if (digits == 0) {
            ok_ = false;
            return *this;
        }
        value = static_cast<int>(negative ? -v : v);
        p_ = q;
        ++count_;
        return *this;
    }
    FieldScanner& Real(double& value)
    {
        if (!ok_)
            return *this;
        SkipSpace();
        const unsigned short* q = p_;
        std::string number;
        if (*q == u'-' || *q == u'+')
            number += static_cast<char>(*q++);
        int digits = 0;
        while (*q >= u'0' && *q <= u'9') {
            number += static_cast<char>(*q++);
            ++digits;
        }
        if (*q == u'.') {
            number += '.';
            ++q;
            while (*q >= u'0' && *q <= u'9') {
                number += static_cast<char>(*q++);
                ++digits;
            }
        }
        if (digits == 0) {
            ok_ = false;
            return *this;
        }
        value = std::strtod(number.c_str(), nullptr);
        p_ = q;
        ++count_;
        return *this;
    }
    FieldScanner& Char(unsigned short& c)
    {
        if (ok_) {
            if (*p_ == 0) {
                ok_ = false;
            } else {
                c = *p_++;
                ++count_;
            }
        }
        return *this;
    }
    FieldScanner& Chars(int n, unsigned short* out)
    {
        if (!ok_)
            return *this;
        for (int i = 0; i < n; ++i) {
            if (p_[i] == 0) {
                ok_ = false;
                return *this;
            }
        }
        for (int i = 0; i < n; ++i)
            out[i] = p_[i];
        out[n] = 0;
        p_ += n;
        ++count_;
        return *this;
    }

private:
    void SkipSpace()
    {
        while (*p_ && u_isspace(*p_))
            ++p_;
    }

    const unsigned short* p_;
    int count_ = 0;
    bool ok_ = true;
};

// The C library reads numbers in the process locale; the runtime always
// means the classic "C" conventions.
locale_t ClassicLocale()
{
    static locale_t classic = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    return classic;
}

bool IsCNumber(const char* s)
{
    const char* p = s;
    if (*p == '+' || *p == '-')
        ++p;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
        ++p;
        ++digits;
    }
    if (*p == '.') {
        ++p;
        while (*p >= '0' && *p <= '9') {
            ++p;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (*p == 'e' || *p == 'E') {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        int exponentDigits = 0;
        while (*p >= '0' && *p <= '9') {
            ++p;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    return *p == 0;
}

template <typename T>
T ParseIntegerText(const unsigned short* text, const char* decimal, const char* hex)
{
    if (IsEmptyString(text))
        return 0;
    if (EqualsIgnoringCase(text, u"min"))
        return std::numeric_limits<T>::min();
    if (EqualsIgnoringCase(text, u"max"))
        return std::numeric_limits<T>::max();
    int length = StringLength(text);
    T value = 0;
    int converted = 0;
    const UChar* units = AsUChar(text);
    if (length >= 2 && units[0] == u'#')
        converted = u_sscanf(units + 1, hex, &value);
    else if (length >= 3 && units[0] == u'0' && (units[1] == u'x' || units[1] == u'X'))
        converted = u_sscanf(units + 2, hex, &value);
    else
        converted = u_sscanf(units, decimal, &value);
    return converted == 1 ? value : 0;
}

void AppendSeconds(StringBuffer& out, double seconds)
{
    UChar buffer[64];
    if (seconds >= 10)
        u_snprintf(buffer, 64, "%2.6f", seconds);
    else
        u_snprintf(buffer, 64, "0%1.6f", seconds);
    out.append(buffer, -1);
}

StringBuffer IcuDateText(unsigned long long timestamp, int flags)
{
    icu::DateFormat::EStyle style =
        (flags & TimestampFlags::LocaleShort) ? icu::DateFormat::kShort : icu::DateFormat::kFull;
    std::unique_ptr<icu::DateFormat> format;
    if (flags & TimestampFlags::DateOnly)
        format.reset(icu::DateFormat::createDateInstance(style));
    else if (flags & TimestampFlags::TimeOnly)
        format.reset(icu::DateFormat::createTimeInstance(
            (flags & TimestampFlags::LocaleShort) ? icu::DateFormat::kMedium : icu::DateFormat::kFull));
    else
        format.reset(icu::DateFormat::createDateTimeInstance(style, icu::DateFormat::kMedium));
    StringBuffer result;
    if (format)
        format->format(static_cast<UDate>(timestamp / 1000), result);
    return StringBuffer(static_cast<const icu::UnicodeString&>(result));
}

StringBuffer MonthDayText(unsigned long long timestamp)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(icu::UnicodeString(u"MMM d"), status);
    StringBuffer result;
    if (U_SUCCESS(status))
        format.format(static_cast<UDate>(timestamp / 1000), result);
    return StringBuffer(static_cast<const icu::UnicodeString&>(result));
}

} // namespace

StringBuffer MessageFormat(const unsigned short* pattern, const icu::Formattable* arguments, int count)
{
    StringBuffer result;
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text(AsUChar(SafeStringLiteral(pattern)), -1);
    icu::MessageFormat::format(text, arguments, count, result, status);
    if (U_FAILURE(status)) {
        result.setToBogus();
        return result;
    }
    return StringBuffer(static_cast<const icu::UnicodeString&>(result));
}

// The C library prints these exactly as ICU's fixed conventions do (ASCII
// digits, no grouping, '-'), without the number formatter ICU clones and
// the global lock it takes on every call: headers of every HTTP answer are
// made with these.
StringBuffer FormatInteger(int value, FormattingStyles::Enumeration style)
{
    char out[32];
    if (style == FormattingStyles::Alternate)
        std::snprintf(out, sizeof out, "#%x", static_cast<unsigned>(value));
    else
        std::snprintf(out, sizeof out, "%d", value);
    return StringBuffer(out);
}

StringBuffer FormatInteger64(long long value, FormattingStyles::Enumeration style)
{
    char out[32];
    if (style == FormattingStyles::Alternate)
        std::snprintf(out, sizeof out, "#%llx", static_cast<unsigned long long>(value));
    else
        std::snprintf(out, sizeof out, "%lld", value);
    return StringBuffer(out);
}

StringBuffer FormatDouble(double value)
{
    if (std::isnan(value))
        return StringBuffer("NaN");
    if (std::isinf(value))
        return StringBuffer(value > 0 ? "Infinity" : "-Infinity");

    // Snap values that lie one unit of 2^-52 off a whole number.
    const double e = std::ldexp(1.0, -52);
    double x = value;
    double unused;
    if (std::modf(x + e, &unused) == 0)
        x = x + e;
    else if (std::modf(x - e, &unused) == 0)
        x = x - e;

    UChar printed[kNumberUnits];
    u_snprintf(printed, kNumberUnits, "%lf", x);
    int d = SignificantDecimals(printed);
    if (d == 0)
        return WholeNumber(x);
    if (d < 6)
        return FixedDecimals(x, d);

    // Six decimals may hide more: look again at fifteen.
    u_snprintf(printed, kNumberUnits, "%0.*lf", 15, x);
    int again = SignificantDecimals(printed);
    if (again == 0)
        return WholeNumber(x);
    if (again == 6)
        return Printed(printed);
    return FixedDecimals(x, again);
}

const unsigned short* FormatBoolean(bool value, FormattingStyles::Enumeration style)
{
    switch (style) {
    case FormattingStyles::Alternate:
        return U16(value ? u"yes" : u"no");
    case FormattingStyles::Digits:
        return U16(value ? u"1" : u"0");
    default:
        return U16(value ? u"true" : u"false");
    }
}

double RoundDouble(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 15)
        decimals = 15;
    const double p = std::pow(10.0, decimals);
    if (value > 0)
        return std::ceil(value * p - 0.5) / p;
    if (value < 0)
        return std::floor(value * p + 0.5) / p;
    return value;
}

int ParseInteger(const unsigned short* text)
{
    return ParseIntegerText<int>(text, "%d", "%x");
}

long long ParseInteger64(const unsigned short* text)
{
    return ParseIntegerText<long long>(text, "%lld", "%llx");
}

bool ParseBoolean(const unsigned short* text)
{
    if (!text)
        return false;
    if (EqualsIgnoringCase(text, u"true"))
        return true;
    if (EqualsIgnoringCase(text, u"false"))
        return false;
    if (EqualsIgnoringCase(text, u"yes"))
        return true;
    if (EqualsIgnoringCase(text, u"no"))
        return false;
    return EqualsIgnoringCase(text, u"1");
}

double ParseDouble(const unsigned short* text)
{
    if (IsEmptyString(text))
        return 0.0;
    if (EqualsIgnoringCase(text, u"NaN"))
        return std::numeric_limits<double>::quiet_NaN();
    if (EqualsIgnoringCase(text, u"Infinity"))
        return std::numeric_limits<double>::infinity();
    if (EqualsIgnoringCase(text, u"-Infinity"))
        return -std::numeric_limits<double>::infinity();
    if (EqualsIgnoringCase(text, u"max"))
        return std::numeric_limits<double>::max();
    if (EqualsIgnoringCase(text, u"min"))
        return std::numeric_limits<double>::min();

    // Plain ASCII is all a number can be; anything else is unreadable.
    std::string ascii;
    for (const unsigned short* p = text; *p; ++p) {
        if (*p > 0x7F)
            return std::numeric_limits<double>::quiet_NaN();
        ascii += static_cast<char>(*p);
    }
    if (!IsCNumber(ascii.c_str()))
        return std::numeric_limits<double>::quiet_NaN();
    return strtod_l(ascii.c_str(), nullptr, ClassicLocale());
}

unsigned long long CurrentTimeValue(double offsetSeconds)
{
    struct timeval now;
    gettimeofday(&now, nullptr);
    unsigned long long value =
        static_cast<unsigned long long>(now.tv_sec) * 1000000ULL + static_cast<unsigned long long>(now.tv_usec);
    if (offsetSeconds > 0)
        value += static_cast<unsigned long long>(offsetSeconds * 1e6);
    else if (offsetSeconds < 0)
        value -= static_cast<unsigned long long>(-offsetSeconds * 1e6);
    return value;
}

StringBuffer CurrentTimestamp(double offsetSeconds, int flags)
{
    return FormatTimestamp(CurrentTimeValue(offsetSeconds), flags);
}

StringBuffer FormatTimestamp(unsigned long long timestamp, int flags)
{
    const time_t seconds = static_cast<time_t>(timestamp / 1000000ULL);
    const double fraction = static_cast<double>(timestamp % 1000000ULL) / 1e6;
    const bool local = (flags & TimestampFlags::LocalTime) != 0;

    struct tm t;
    std::memset(&t, 0, sizeof t);
    long offset = 0;
    if (local) {
        tzset();
        localtime_r(&seconds, &t);
        offset = t.tm_gmtoff;
    } else {
        gmtime_r(&seconds, &t);
    }
    const char sign = offset < 0 ? '-' : '+';
    const long absolute = offset < 0 ? -offset : offset;
    const int zoneHours = static_cast<int>(absolute / 3600);
    const int zoneMinutes = static_cast<int>((absolute / 60) % 60);
    const double secondsField = t.tm_sec + fraction;
    const char* day = DAYS_OF_THE_WEEK[t.tm_wday];
    const char* month = MONTHS_OF_THE_YEAR[t.tm_mon];
    const int year = t.tm_year + 1900;

    UChar buffer[128];
    StringBuffer result;
    if ((flags & TimestampFlags::HttpDate) && (flags & TimestampFlags::DateOnly)) {
        u_snprintf(buffer, 128, "%s, %02d %s %d", day, t.tm_mday, month, year);
        result = Printed(buffer);
    } else if (flags & TimestampFlags::HttpDate) {
        u_snprintf(buffer, 128, "%s, %0d %s %d %02d:%02d:", day, t.tm_mday, month, year, t.tm_hour, t.tm_min);
        result = Printed(buffer);
        AppendSeconds(result, secondsField);
        if (local && offset != 0)
            u_snprintf(buffer, 128, " %c%02d%02d", sign, zoneHours, zoneMinutes);
        else
            u_snprintf(buffer, 128, " GMT");
        result.append(buffer, -1);
    } else if (flags & (TimestampFlags::LocaleShort | TimestampFlags::LocaleFull)) {
        result = IcuDateText(timestamp, flags);
    } else if (flags == TimestampFlags::MonthDay) {
        result = MonthDayText(timestamp);
    } else if (flags & TimestampFlags::DateOnly) {
        u_snprintf(buffer, 128, "%04d-%02d-%02d", year, t.tm_mon + 1, t.tm_mday);
        result = Printed(buffer);
    } else {
        u_snprintf(buffer, 128, "%04d-%02d-%02dT%02d:%02d:", year, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min);
        result = Printed(buffer);
        AppendSeconds(result, secondsField);
        if (local && offset != 0)
            u_snprintf(buffer, 128, "%c%02d:%02d", sign, zoneHours, zoneMinutes);
        else
            u_snprintf(buffer, 128, "Z");
        result.append(buffer, -1);
    }
    return StringBuffer(static_cast<const icu::UnicodeString&>(result));
}

unsigned long long ParseTimestamp(const unsigned short* text, DateTimeConversions::Enumeration conversion)
{
    const unsigned short* source = SafeStringLiteral(text);
    int year = 0, month = 0, day = 0, hours = 0, minutes = 0, zoneHours = 0, zoneMinutes = 0;
    double seconds = 0;
    unsigned short designator = 0;

    FieldScanner iso(source);
    iso.Integer(4, year).Literal(u'-').Integer(2, month).Literal(u'-').Integer(2, day);
    iso.Literal(u'T').Integer(2, hours).Literal(u':').Integer(2, minutes).Literal(u':').Real(seconds);
    iso.Char(designator).Integer(2, zoneHours).Literal(u':').Integer(2, zoneMinutes);
    int n = iso.count();

    if (n == 0) {
        unsigned short dayName[4];
        unsigned short monthName[4] = {0};
        FieldScanner http(source);
        http.Chars(3, dayName).Literal(u',').Space().Integer(2, day).Space().Chars(3, monthName).Space();
        http.Integer(4, year).Space().Integer(2, hours).Literal(u':').Integer(2, minutes).Literal(u':');
        http.Real(seconds).Space().Char(designator).Integer(2, zoneHours).Integer(2, zoneMinutes);
        n = http.count();
        if (n != 4 && n != 7 && n != 8 && n != 10)
            return 0;
        month = 0;
        for (int i = 0; i < 12; ++i) {
            StringBuffer name(MONTHS_OF_THE_YEAR[i]);
            if (CompareStringLiterals(monthName, name, true)) {
                month = i + 1;
                break;
            }
        }
        if (month == 0)
            return 0;
        --n;
    }
    if (n != 3 && n != 6 && n != 7 && n != 9)
        return 0;

    // 1970 itself is refused, as it always was; the 64-bit clock covers
    // every later four-digit year, past 2037 too.
    if (year < 1971 || year > 9999 || month < 1 || month > 12)
        return 0;
    if (day < 1 || day > DaysInMonth(year, month))
        return 0;
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || !(seconds >= 0 && seconds < 60))
        return 0;

    struct tm t;
    std::memset(&t, 0, sizeof t);
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hours;
    t.tm_min = minutes;
    t.tm_sec = static_cast<int>(seconds);
    t.tm_isdst = -1;

    long long instant = 0;
    if (conversion == DateTimeConversions::LocalToUtc) {
        tzset();
        time_t asLocal = mktime(&t);
        struct tm utc;
        gmtime_r(&asLocal, &utc);
        utc.tm_isdst = -1;
        instant = mktime(&utc);
    } else if (conversion == DateTimeConversions::UtcToLocal) {
        tzset();
        time_t asUtc = timegm(&t);
        struct tm localTime;
        localtime_r(&asUtc, &localTime);
        instant = mktime(&localTime);
    } else {
        long long zone = static_cast<long long>(zoneHours) * 3600 + static_cast<long long>(zoneMinutes) * 60;
        if (designator == u'-')
            zone = -zone;
        if (n != 9)
            zone = 0;
        instant = static_cast<long long>(timegm(&t)) - zone;
    }
    // Instants before the epoch have no unsigned timestamp.
    if (instant < 0)
        return 0;
    double whole;
    double fractionPart = std::modf(seconds, &whole);
    return static_cast<unsigned long long>(instant) * 1000000ULL +
           static_cast<unsigned long long>(fractionPart * 1e6);
}

} // namespace Tallix
