/*
 * Converts between calendar records and a day count held in a double whose day 0 is 30 December
 * 1899, and builds date and span arithmetic, ordering and text formatting on top. Calendar input
 * goes through SystemTimeToVariantTime and the field getters come back through
 * VariantTimeToSystemTime, so those two must stay exact inverses for whole seconds. Before day 0
 * the stored value is not linear, so sums, differences and ordering of dates first pass through
 * DoubleFromDate, and sums return through DateFromDouble. Dates and spans carry a status beside
 * the number, and comparisons look at it first.
 */
#include "AtlTime.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

#include <cmath>
#include <ctime>
#include <sys/time.h>
#include <string>

namespace {

// Half a second in days: dates and spans closer than this are equal.
const double kHalfSecondCompare = 5.787037e-6;
// Half a second in days, used to round to the nearest second.
const double kHalfSecond = 5.787037037037037e-6;
const double kMaxSpanDays = 3615897.0;
const double kMaxDate = 2958465.0;  // 31 December 9999
const double kMinDate = -657434.0;  // 1 January 100
const long kDaysTo1899 = 693959;    // days from 1 January of year 0 to 30 December 1899

// Cumulative days before each month of a common year.
const int kMonthDays[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Copies a formatted text, without a terminator, to a buffer that fits it.
int CopyWide(const std::wstring& wide, LPWSTR out)
{
    for (size_t i = 0; i < wide.size(); ++i)
        out[i] = wide[i];
    return static_cast<int>(wide.size());
}

} // namespace

double DoubleFromDate(double value)
{
    if (value >= 0)
        return value;
    double whole = std::ceil(value);
    return whole - (value - whole);
}

double DateFromDouble(double linear)
{
    if (linear >= 0)
        return linear;
    // Rounding down finds the day that contains the moment: -0.75 lies in day -1, a quarter of a
    // day after its start, and is stored as -1.25. The result is therefore never strictly between
    // -1 and 0.
    double whole = std::floor(linear);
    return whole + (whole - linear);
}

INT SystemTimeToVariantTime(const SYSTEMTIME* st, double* out)
{
    if (st == nullptr || out == nullptr)
        return 0;
    int year = st->wYear;
    int month = st->wMonth;
    int day = st->wDay;
    // The month must be checked before it indexes the table below, which reads entries month and
    // month - 1.
    if (year > 9999 || month < 1 || month > 12 || day < 1)
        return 0;
    bool leap = IsLeapYear(year);
    int monthLength = kMonthDays[month] - kMonthDays[month - 1] + ((leap && month == 2) ? 1 : 0);
    if (day > monthLength || st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59)
        return 0;

    // Year 1899 gives 693135 + 474 - 18 + 4 = 693595, and 30 December adds 334 + 30, so the sum is
    // 693959 and the result is day 0.
    long days = static_cast<long>(year) * 365 + year / 4 - year / 100 + year / 400 +
                kMonthDays[month - 1] + day - kDaysTo1899;
    // The year / 4 and year / 400 terms already count this year's leap day, which has not yet
    // happened in January and February. 1 January 2000 comes to 36527 and is corrected to 36526.
    if (leap && month <= 2)
        --days;
    // The time of day moves the value away from zero on both sides, so 06:00 on day -1 is -1.25
    // and not -0.75.
    double fraction = (st->wHour * 3600 + st->wMinute * 60 + st->wSecond) / 86400.0;
    *out = days >= 0 ? days + fraction : days - fraction;
    return 1;
}

INT VariantTimeToSystemTime(double value, LPSYSTEMTIME st)
{
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (st == nullptr || !(value <= kMaxDate && value >= kMinDate))
        return 0;

    // Half a second is added before the truncations below, so a time stored a hair under a whole
    // second does not lose that second. It can carry into the date: 1.9999977, about 23:59:59.8,
    // becomes midnight of day 2.
    double rounded = value > 0 ? value + kHalfSecond : value - kHalfSecond;
    // Counts from 1 January of year 0 as day 0. The lowest accepted date still gives 36525, so the
    // divisions and remainders on n work on positive numbers.
    long n = static_cast<long>(rounded) + kDaysTo1899;
    // Day 0 of the stored count has n = 693959, and 693958 % 7 is 6, so it yields 7, a Saturday.
    int dayOfWeek = static_cast<int>((n - 1) % 7) + 1;
    double absolute = std::fabs(rounded);
    long secondsOfDay = static_cast<long>((absolute - std::floor(absolute)) * 86400.0);

    // 400 years have 146097 days, a century without a leap day in its first year 36524, and four
    // years with a leap day 1461.
    long q = n / 146097;
    long r = n % 146097;
    // The first century of the cycle is one day longer, so r runs from 0 to 36524 there.
    // Subtracting 1 keeps its last day in century 0, and r = 0 also gives 0 because the division
    // truncates toward zero.
    long century = (r - 1) / 36524;
    long year = 0;
    long dayOfYear = 0; // 0-based, counted as in a common year
    int month = 0;
    int dayOfMonth = 0;
    bool done = false;

    long f = 0;
    bool firstGroupOfPlainCentury = false;
    if (century != 0) {
        // From here r is 1-based within the century, while in the first century it stays 0-based.
        r = (r - 1) % 36524 + 1;
        f = r / 1461;
        // The first four years of such a century have no leap day, so plain 365-day years apply. 1
        // January 1900 arrives with r = 1 and gives 1600 + 300 + 0.
        if (f == 0) {
            year = 400 * q + 100 * century + (r - 1) / 365;
            dayOfYear = (r - 1) % 365;
            firstGroupOfPlainCentury = true;
        }
    }
    if (!firstGroupOfPlainCentury) {
        if (century == 0)
            f = r / 1461;
        r -= 1461 * f;
        // The leap year opens the group with 366 days, r from 0 to 365, and the subtraction keeps
        // all of them at y = 0.
        long y = (r - 1) / 365;
        if (y != 0) {
            year = 400 * q + 100 * century + 4 * f + y;
            dayOfYear = (r - 1) % 365;
        } else {
            year = 400 * q + 100 * century + 4 * f;
            // 29 February has no place in the common-year table, so it is set directly.
            if (r == 59) {
                month = 2;
                dayOfMonth = 29;
                done = true;
            } else {
                // Days after 29 February move back by one to match the table: 1 March has r = 60
                // and becomes 59.
                dayOfYear = r > 59 ? r - 1 : r;
            }
        }
    }
    if (!done) {
        long oneBased = dayOfYear + 1;
        // No month is longer than 31 days, so this guess is never too late and the loop only has
        // to move forward. For 1 March, 59 / 32 + 1 is 2, and since 59 < 60 the loop goes on to 3.
        int m = static_cast<int>(dayOfYear / 32) + 1;
        while (m < 12 && kMonthDays[m] < oneBased)
            ++m;
        month = m;
        dayOfMonth = static_cast<int>(oneBased - kMonthDays[m - 1]);
    }

    st->wYear = static_cast<WORD>(year);
    st->wMonth = static_cast<WORD>(month);
    st->wDay = static_cast<WORD>(dayOfMonth);
    st->wDayOfWeek = static_cast<WORD>(dayOfWeek);
    if (secondsOfDay == 0) {
        st->wHour = st->wMinute = st->wSecond = 0;
    } else {
        long hour = secondsOfDay / 3600;
        st->wSecond = static_cast<WORD>(secondsOfDay % 60);
        st->wHour = static_cast<WORD>(hour);
        st->wMinute = static_cast<WORD>(secondsOfDay / 60 - 60 * hour);
    }
    return 1;
}

DWORD GetTickCount()
{
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    // The product is formed in 64 bits, so only the final cast wraps. The wall clock can be set,
    // so two readings may also run backwards.
    uint64_t ms = static_cast<uint64_t>(tv.tv_sec) * 1000u + static_cast<uint64_t>(tv.tv_usec) / 1000u;
    return static_cast<DWORD>(ms);
}

void Sleep(DWORD milliseconds)
{
    struct timespec request;
    request.tv_sec = milliseconds / 1000;
    // nanosleep accepts only nanoseconds below one second, hence the split: 1500 becomes 1 second
    // and 500000000 nanoseconds.
    request.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    nanosleep(&request, nullptr);
}

// The locale and the flags have no effect on the text. A record whose fields form no valid time
// gives an empty text and the result 0.
int GetTimeFormat(LCID, DWORD, const SYSTEMTIME* time, LPCWSTR format, LPWSTR out, int outSize)
{
    QTime t = time ? QTime(time->wHour, time->wMinute, time->wSecond) : QTime::currentTime();
    QString text;
    if (format == nullptr) {
        text = t.toString(QStringLiteral("h:mm AP"));
    } else {
        // Windows pattern letters to Qt's: H is h, tt is AP, and a single t
        // becomes the first letter of the AM/PM marker.
        QString pattern = QString::fromWCharArray(format);
        pattern.replace(QLatin1Char('H'), QLatin1Char('h'));
        // The pair has to go before the single letter, which would otherwise replace both halves
        // of it.
        if (pattern.contains(QLatin1String("tt")))
            pattern.replace(QLatin1String("tt"), QLatin1String("AP"));
        if (pattern.contains(QLatin1Char('t'))) {
            QLatin1Char marker(t.toString(QStringLiteral("AP")) == QLatin1String("AM") ? 'A' : 'P');
            pattern.replace(QLatin1Char('t'), marker);
        }
        text = t.toString(pattern);
    }
    // The buffer needs no room for a terminator and gets none, so the caller must end the text
    // itself by the returned length.
    if (outSize > 0 && out != nullptr && outSize >= text.length())
        return CopyWide(text.toStdWString(), out);
    return text.length();
}

int GetDateFormat(LCID, DWORD, const SYSTEMTIME* date, LPCWSTR format, LPWSTR out, int outSize)
{
    QDateTime d = date ? QDateTime(QDate(date->wYear, date->wMonth, date->wDay),
                                   QTime(date->wHour, date->wMinute, date->wSecond), Qt::LocalTime)
                       : QDateTime::currentDateTime();
    QString text = format ? d.toString(QString::fromWCharArray(format))
                          : QLocale::system().toString(d, QLocale::ShortFormat);
    // A record that is no real date, such as 30 February, formats as empty text and is reported as
    // 0.
    if (text.isEmpty())
        return 0;
    std::wstring wide = text.toStdWString();
    // The sign is tested before the cast, since a negative size would turn into a huge unsigned
    // one.
    if (outSize > 0 && out != nullptr && static_cast<size_t>(outSize) >= wide.size())
        CopyWide(wide, out);
    return static_cast<int>(wide.size());
}

// ---------------------------------------------------------------------------

COleDateTimeSpan::COleDateTimeSpan(double span) : m_span(span), m_status(valid)
{
    CheckRange();
}

COleDateTimeSpan::COleDateTimeSpan(LONG days, int hours, int minutes, int seconds)
{
    SetDateTimeSpan(days, hours, minutes, seconds);
}

COleDateTimeSpan& COleDateTimeSpan::operator=(double span)
{
    m_span = span;
    // The status is reset first because CheckRange only ever sets invalid; without this, a span
    // once out of range would stay invalid.
    m_status = valid;
    CheckRange();
    return *this;
}

void COleDateTimeSpan::SetDateTimeSpan(LONG days, int hours, int minutes, int seconds)
{
    // The parts are simply added, so they may be negative or exceed their usual range: 25 hours
    // give one day and one hour.
    m_span = days + hours / 24.0 + minutes / 1440.0 + seconds / 86400.0;
    m_status = valid;
    CheckRange();
}

void COleDateTimeSpan::CheckRange()
{
    if (m_span < -kMaxSpanDays || m_span > kMaxSpanDays)
        m_status = invalid;
}

namespace {

// Truncates after moving half a second away from zero, so 2 hours 59 minutes 59.9 seconds count as
// 3 hours, and negative spans mirror positive ones.
LONGLONG RoundedTotal(double span, double unitsPerDay)
{
    double moved = span >= 0 ? span + kHalfSecond : span - kHalfSecond;
    return static_cast<LONGLONG>(moved * unitsPerDay);
}

} // namespace

LONGLONG COleDateTimeSpan::GetTotalDays() const { return RoundedTotal(m_span, 1); }
LONGLONG COleDateTimeSpan::GetTotalHours() const { return RoundedTotal(m_span, 24); }
LONGLONG COleDateTimeSpan::GetTotalMinutes() const { return RoundedTotal(m_span, 1440); }
LONGLONG COleDateTimeSpan::GetTotalSeconds() const { return RoundedTotal(m_span, 86400); }
LONG COleDateTimeSpan::GetDays() const { return static_cast<LONG>(m_span); }
// The remainder keeps the sign of the span: -1.5 days is -36 hours in total, giving -1 day and -12
// hours.
LONG COleDateTimeSpan::GetHours() const { return static_cast<LONG>(GetTotalHours() % 24); }
LONG COleDateTimeSpan::GetMinutes() const { return static_cast<LONG>(GetTotalMinutes() % 60); }
LONG COleDateTimeSpan::GetSeconds() const { return static_cast<LONG>(GetTotalSeconds() % 60); }

// Null outranks invalid, and in both cases the result's number stays 0. Two valid spans can still
// add up to an invalid one.
COleDateTimeSpan COleDateTimeSpan::operator+(const COleDateTimeSpan& other) const
{
    COleDateTimeSpan result;
    if (m_status == null || other.m_status == null) {
        result.m_status = null;
    } else if (m_status == invalid || other.m_status == invalid) {
        result.m_status = invalid;
    } else {
        result.m_span = m_span + other.m_span;
        result.CheckRange();
    }
    return result;
}

COleDateTimeSpan COleDateTimeSpan::operator-(const COleDateTimeSpan& other) const
{
    COleDateTimeSpan result;
    if (m_status == null || other.m_status == null) {
        result.m_status = null;
    } else if (m_status == invalid || other.m_status == invalid) {
        result.m_status = invalid;
    } else {
        result.m_span = m_span - other.m_span;
        result.CheckRange();
    }
    return result;
}

COleDateTimeSpan& COleDateTimeSpan::operator+=(const COleDateTimeSpan& other)
{
    *this = *this + other;
    CheckRange();
    return *this;
}

COleDateTimeSpan& COleDateTimeSpan::operator-=(const COleDateTimeSpan& other)
{
    *this = *this - other;
    CheckRange();
    return *this;
}

COleDateTimeSpan COleDateTimeSpan::operator-() const
{
    return COleDateTimeSpan(-m_span);
}

// Two null spans are equal, but an invalid span equals nothing, not even itself.
bool COleDateTimeSpan::operator==(const COleDateTimeSpan& other) const
{
    if (m_status != other.m_status)
        return false;
    if (m_status == null)
        return true;
    if (m_status != valid)
        return false;
    return std::fabs(m_span - other.m_span) < kHalfSecondCompare;
}

// Ordering has no tolerance, unlike equality, so two spans a tenth of a second apart are both
// equal and ordered. Unless both are valid, the answer is false.
bool COleDateTimeSpan::operator<(const COleDateTimeSpan& other) const
{
    return m_status == valid && m_status == other.m_status && m_span < other.m_span;
}

bool COleDateTimeSpan::operator>(const COleDateTimeSpan& other) const
{
    return m_status == valid && m_status == other.m_status && m_span > other.m_span;
}

// ---------------------------------------------------------------------------

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second)
    : m_dt(0), m_status(valid)
{
    SetDateTime(year, month, day, hour, minute, second);
}

COleDateTime::COleDateTime(const SYSTEMTIME& st) : m_dt(0), m_status(valid)
{
    *this = st;
}

COleDateTime& COleDateTime::operator=(double value)
{
    // No range check happens here: a value beyond the calendar keeps the valid status, and only
    // the conversion to fields refuses it.
    m_dt = value;
    m_status = valid;
    return *this;
}

COleDateTime& COleDateTime::operator=(const SYSTEMTIME& st)
{
    // On failure the converter writes nothing, so m_dt keeps its former value and only the status
    // tells that it is not the requested date.
    m_status = SystemTimeToVariantTime(&st, &m_dt) ? valid : invalid;
    return *this;
}

// Returns the status, so 0 means success here, the opposite of the conversion functions.
int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // Fields that do not fit the record's 16 bits are out of range, not
    // wrapped into range.
    const int fields[] = {year, month, day, hour, minute, second};
    for (int field : fields) {
        if (field < 0 || field > 0xFFFF) {
            m_status = invalid;
            return m_status;
        }
    }
    SYSTEMTIME st = {};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = static_cast<WORD>(second);
    *this = st;
    return m_status;
}

int COleDateTime::SetDate(int year, int month, int day)
{
    return SetDateTime(year, month, day, 0, 0, 0);
}

int COleDateTime::SetTime(int hour, int minute, int second)
{
    // 30 December 1899 is day 0, so the value is the bare fraction: 18:00 is stored as 0.75.
    return SetDateTime(1899, 12, 30, hour, minute, second);
}

// When this returns false, st has not been touched.
bool COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const
{
    return m_status == valid && VariantTimeToSystemTime(m_dt, &st) != 0;
}

int COleDateTime::FieldOrError(WORD SYSTEMTIME::*field) const
{
    SYSTEMTIME st = {};
    // No WORD field can hold -1, so it cannot be mistaken for a real value.
    return GetAsSystemTime(st) ? st.*field : -1;
}

int COleDateTime::GetYear() const { return FieldOrError(&SYSTEMTIME::wYear); }
int COleDateTime::GetMonth() const { return FieldOrError(&SYSTEMTIME::wMonth); }
int COleDateTime::GetDay() const { return FieldOrError(&SYSTEMTIME::wDay); }
int COleDateTime::GetHour() const { return FieldOrError(&SYSTEMTIME::wHour); }
int COleDateTime::GetMinute() const { return FieldOrError(&SYSTEMTIME::wMinute); }
int COleDateTime::GetSecond() const { return FieldOrError(&SYSTEMTIME::wSecond); }

COleDateTime COleDateTime::GetCurrentTime()
{
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    return COleDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec);
}

bool COleDateTime::operator==(const COleDateTime& other) const
{
    if (m_status != other.m_status)
        return false;
    if (m_status == null)
        return true;
    if (m_status != valid)
        return false;
    return std::fabs(m_dt - other.m_dt) < kHalfSecondCompare;
}

bool COleDateTime::operator<(const COleDateTime& other) const
{
    // Comparing stored values directly would reverse times within a day before day 0: 18:00 on day
    // -1 is -1.75 and 06:00 is -1.25, while their linear values -0.25 and -0.75 order correctly.
    return m_status == valid && m_status == other.m_status &&
           DoubleFromDate(m_dt) < DoubleFromDate(other.m_dt);
}

bool COleDateTime::operator>(const COleDateTime& other) const
{
    return m_status == valid && m_status == other.m_status &&
           DoubleFromDate(m_dt) > DoubleFromDate(other.m_dt);
}

COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const
{
    // 18:00 on day -1 plus half a day is -0.25 + 0.5 = 0.25, 06:00 on day 0. Adding to the stored
    // -1.75 would give -1.25, which is 06:00 on day -1.
    return COleDateTime(DateFromDouble(DoubleFromDate(m_dt) + static_cast<double>(span)));
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const
{
    return COleDateTime(DateFromDouble(DoubleFromDate(m_dt) - static_cast<double>(span)));
}

COleDateTime& COleDateTime::operator+=(const COleDateTimeSpan& span)
{
    m_dt = DateFromDouble(DoubleFromDate(m_dt) + static_cast<double>(span));
    return *this;
}

COleDateTime& COleDateTime::operator-=(const COleDateTimeSpan& span)
{
    m_dt = DateFromDouble(DoubleFromDate(m_dt) - static_cast<double>(span));
    return *this;
}

COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const
{
    // Elapsed days, negative when other is later. From 06:00 on day -1 to 06:00 on day 0 is 0.25 +
    // 0.75 = 1, where the stored values would differ by 1.5.
    return COleDateTimeSpan(DoubleFromDate(m_dt) - DoubleFromDate(other.m_dt));
}
