/*
 * Checks the date, span, tick and formatting functions of the platform time layer against
 * hand-computed values, and against Qt's calendar and text formatting as an independent reference.
 * The conversion tests come first because they pin down the number that the later tests rely on:
 * whole days from 30 December 1899, with the time of day as a fraction whose size counts forwards
 * even when the number is negative. The date and span tests then build on that encoding through
 * validity, comparison and arithmetic. The last tests compare the clocks with the system's own and
 * check how formatted text is measured and copied into caller buffers. Each test builds its own
 * data, so they can run in any order.
 */
#include "AtlTime.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include <chrono>
#include <cmath>
#include <ctime>

namespace {

// Builds a record without checking it, so the tests can also produce impossible dates such as 30
// February. Each argument is narrowed to WORD, so a negative or oversized value would wrap here
// before reaching the code under test. Milliseconds and day of week stay zero.
SYSTEMTIME Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    SYSTEMTIME st = {};
    st.wYear = WORD(y);
    st.wMonth = WORD(mo);
    st.wDay = WORD(d);
    st.wHour = WORD(h);
    st.wMinute = WORD(mi);
    st.wSecond = WORD(s);
    return st;
}

const double kSecond = 1.0 / 86400.0;

std::wstring Wide(const QString& s) { return s.toStdWString(); }

} // namespace

TEST(SystemTimeConversion, FieldsToAutomationDate)
{
    // Values count days from 30 December 1899: 1 January 1900 is day 2, so noon gives 2.5. 1 March
    // 1900 is 2 + 31 + 28 = 61, as 1900 has no leap day. Impossible fields must be refused, not
    // carried over: 31 April does not become 1 May.
    struct Case {
        SYSTEMTIME st;
        INT ok;
        double value;
    } cases[] = {
        {Make(1899, 12, 30), 1, 0.0},
        {Make(1900, 1, 1, 12), 1, 2.5},
        {Make(1899, 12, 29, 6), 1, -1.25},
        {Make(2000, 2, 29), 1, 36585.0},
        {Make(1900, 3, 1), 1, 61.0},
        {Make(9999, 12, 31), 1, 2958465.0},
        {Make(100, 1, 1), 1, -657434.0},
        {Make(1900, 2, 29), 0, 0},
        {Make(2100, 2, 29), 0, 0},
        {Make(2001, 4, 31), 0, 0},
        {Make(2001, 0, 1), 0, 0},
        {Make(2001, 13, 1), 0, 0},
        {Make(2001, 1, 0), 0, 0},
        {Make(10000, 1, 1), 0, 0},
        {Make(2001, 1, 1, 24), 0, 0},
        {Make(2001, 1, 1, 0, 60), 0, 0},
        {Make(2001, 1, 1, 0, 0, 60), 0, 0},
    };
    for (const Case& c : cases) {
        double out = 12345;
        EXPECT_EQ(SystemTimeToVariantTime(&c.st, &out), c.ok)
            << c.st.wYear << "-" << c.st.wMonth << "-" << c.st.wDay << " " << c.st.wHour;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(out, c.value) << c.st.wYear << "-" << c.st.wMonth << "-" << c.st.wDay;
        }
    }
    SYSTEMTIME st = Make(2000, 1, 1, 0, 0, 59);
    st.wMilliseconds = 999; // not looked at
    st.wDayOfWeek = 42;
    double out = 0;
    EXPECT_EQ(SystemTimeToVariantTime(&st, &out), 1);
    // Neighbouring doubles near 36526 are about 7e-12 apart, so this tolerance accepts just the
    // identical double. Counting the 999 milliseconds would shift the result by almost a whole
    // second.
    EXPECT_NEAR(out, 36526.0 + 59 * kSecond, 1e-12);
}

TEST(SystemTimeConversion, AutomationDateToFieldsRoundsToTheSecond)
{
    // Rounding may carry into the larger fields. 0.99999999 is under a millisecond short of
    // midnight and becomes the next day at 00:00:00, while 3723.6 seconds round to 3724, which is
    // 01:02:04. Weekdays run from 1 for Sunday to 7 for Saturday.
    struct Case {
        double value;
        int y, mo, d, h, mi, s, dow;
    } cases[] = {
        {2.5, 1900, 1, 1, 12, 0, 0, 2},
        {-1.25, 1899, 12, 29, 6, 0, 0, 6},
        {0.99999999, 1899, 12, 31, 0, 0, 0, 1},
        {0.0, 1899, 12, 30, 0, 0, 0, 7},
        {36585.0 + 0.4 * kSecond, 2000, 2, 29, 0, 0, 0, 3},
        {1.0 + 3723.6 * kSecond, 1899, 12, 31, 1, 2, 4, 1},
        {2958465.0, 9999, 12, 31, 0, 0, 0, 6},
        {-657434.0, 100, 1, 1, 0, 0, 0, 6},
    };
    for (const Case& c : cases) {
        SYSTEMTIME st = {};
        st.wMilliseconds = 77;
        ASSERT_EQ(VariantTimeToSystemTime(c.value, &st), 1) << c.value;
        EXPECT_EQ(st.wYear, c.y) << c.value;
        EXPECT_EQ(st.wMonth, c.mo) << c.value;
        EXPECT_EQ(st.wDay, c.d) << c.value;
        EXPECT_EQ(st.wHour, c.h) << c.value;
        EXPECT_EQ(st.wMinute, c.mi) << c.value;
        EXPECT_EQ(st.wSecond, c.s) << c.value;
        EXPECT_EQ(st.wDayOfWeek, c.dow) << c.value;
        EXPECT_EQ(st.wMilliseconds, 77) << c.value; // not written
    }
    SYSTEMTIME st = {};
    // The first whole day past each end of the range, 1 January 10000 and 31 December 99, must
    // fail. NaN needs its own case because every ordered comparison with it is false, so a plain
    // "below or above the limits" test would let it through.
    EXPECT_EQ(VariantTimeToSystemTime(2958466.0, &st), 0);
    EXPECT_EQ(VariantTimeToSystemTime(-657435.0, &st), 0);
    EXPECT_EQ(VariantTimeToSystemTime(NAN, &st), 0);
}

TEST(SystemTimeConversion, EveryDayAgreesWithTheGregorianCalendar)
{
    const QDate epoch(1899, 12, 30);
    // Stops the loop after five failures, since one systematic error could otherwise report
    // millions of days.
    int mismatches = 0;
    // The first and last day are checked at midnight elsewhere: 18:00 of
    // them lies outside the range.
    for (long day = -657433; day < 2958465 && mismatches < 5; ++day) {
        // 18:00 of the day: the fraction counts forwards on both sides.
        double value = day >= 0 ? day + 0.75 : day - 0.75;
        QDate expected = epoch.addDays(day);
        SYSTEMTIME st = {};
        // Qt numbers weekdays from Monday as 1 to Sunday as 7. Taking the remainder by 7 and
        // adding 1 turns Sunday into 1 and Saturday into 7, the numbering of the record.
        if (VariantTimeToSystemTime(value, &st) != 1 || st.wYear != expected.year() ||
            st.wMonth != expected.month() || st.wDay != expected.day() || st.wHour != 18 ||
            st.wMinute != 0 || st.wDayOfWeek != expected.dayOfWeek() % 7 + 1) {
            ADD_FAILURE() << "day " << day << " gave " << st.wYear << "-" << st.wMonth << "-"
                          << st.wDay << " " << st.wHour << " dow " << st.wDayOfWeek << ", expected "
                          << expected.toString(Qt::ISODate).toStdString();
            ++mismatches;
            continue;
        }
        double back = 0;
        // Converts the record just produced back again. The allowed 1e-9 of a day is below a tenth
        // of a millisecond, so a slip of one second in either direction would show.
        if (SystemTimeToVariantTime(&st, &back) != 1 || std::fabs(back - value) > 1e-9) {
            ADD_FAILURE() << "day " << day << " came back as " << back;
            ++mismatches;
        }
    }
}

TEST(OleDateTime, ConstructionStatusAndFields)
{
    COleDateTime d(2024, 2, 29, 13, 45, 30);
    EXPECT_EQ(d.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(d.GetYear(), 2024);
    EXPECT_EQ(d.GetMonth(), 2);
    EXPECT_EQ(d.GetDay(), 29);
    EXPECT_EQ(d.GetHour(), 13);
    EXPECT_EQ(d.GetMinute(), 45);
    EXPECT_EQ(d.GetSecond(), 30);

    // A refused date leaves the object invalid, and from then on the field getters answer -1
    // instead of the previous date.
    EXPECT_EQ(d.SetDate(1900, 2, 29), COleDateTime::invalid);
    EXPECT_EQ(d.GetYear(), -1);
    SYSTEMTIME st;
    EXPECT_FALSE(d.GetAsSystemTime(st));
    // Narrowed to 16 bits, 67535 would become 1999 and pass as a valid year, so the range check
    // has to see the full int.
    EXPECT_EQ(d.SetDateTime(67535, 1, 1, 0, 0, 0), COleDateTime::invalid); // no 16-bit wrap
    EXPECT_EQ(d.SetDateTime(2000, 1, 1, -1, 0, 0), COleDateTime::invalid);

    // Setting a time alone makes the invalid object valid again, on day zero: 6 of 24 hours is
    // 0.25.
    EXPECT_EQ(d.SetTime(6, 0, 0), COleDateTime::valid);
    EXPECT_DOUBLE_EQ(double(d), 0.25);
    d = Make(1900, 1, 1, 12);
    EXPECT_DOUBLE_EQ(double(d), 2.5);
    d = Make(1900, 13, 1);
    EXPECT_EQ(d.GetStatus(), COleDateTime::invalid);
    d = 3.0;
    EXPECT_EQ(d.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(COleDateTime().GetStatus(), COleDateTime::valid);
    EXPECT_EQ(double(COleDateTime()), 0.0);
    // Out of the convertible range: valid as a value, but no fields.
    COleDateTime far(3000000.0);
    EXPECT_EQ(far.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(far.GetDay(), -1);
}

TEST(OleDateTime, EqualityWithinHalfASecondAndLinearOrder)
{
    COleDateTime a(100.0);
    // Equality tolerates less than half a second, so values that differ by a little rounding still
    // compare equal.
    EXPECT_TRUE(a == COleDateTime(100.0 + 0.4 * kSecond));
    EXPECT_FALSE(a == COleDateTime(100.0 + 0.6 * kSecond));
    EXPECT_TRUE(a != COleDateTime(100.0 + 0.6 * kSecond));

    COleDateTime bad;
    bad.SetDate(2001, 2, 30);
    COleDateTime bad2;
    bad2.SetDate(2001, 2, 31);
    EXPECT_FALSE(bad == bad2); // invalid never equals
    EXPECT_FALSE(bad == a);
    // With an invalid operand both directions of the ordering are false, so "not less" must not be
    // read as "greater or equal".
    EXPECT_FALSE(bad < a);
    EXPECT_FALSE(a < bad);
    EXPECT_FALSE(a > bad);

    // Before the epoch the stored value runs backwards: 29 Dec 06:00
    // (-1.25) comes before 29 Dec 18:00 (-1.75).
    COleDateTime morning(-1.25);
    COleDateTime evening(-1.75);
    EXPECT_TRUE(morning < evening);
    EXPECT_TRUE(evening > morning);
    EXPECT_TRUE(morning <= evening);
    EXPECT_TRUE(morning <= morning);
    EXPECT_FALSE(morning >= evening);
    EXPECT_TRUE(COleDateTime(-0.5) < COleDateTime(0.75));
}

TEST(OleDateTime, ArithmeticWithSpans)
{
    // The stored form is not linear below zero, so arithmetic goes through a linear one. -1.25
    // means day -1 plus 0.25, which is -0.75. Going back, the floor of -0.75 is -1 and the
    // remainder 0.25, giving -1.25 again.
    EXPECT_DOUBLE_EQ(DoubleFromDate(-1.25), -0.75);
    EXPECT_DOUBLE_EQ(DateFromDouble(-0.75), -1.25);
    EXPECT_DOUBLE_EQ(DateFromDouble(DoubleFromDate(-3.1)), -3.1);

    COleDateTime morning(-1.25);
    // Linear -0.75 plus 0.5 is -0.25, which is stored as -1.75. Adding 0.5 directly to -1.25 would
    // give -0.75, a time on the wrong day.
    COleDateTime evening = morning + COleDateTimeSpan(0.5);
    EXPECT_DOUBLE_EQ(double(evening), -1.75);
    EXPECT_DOUBLE_EQ(double(evening - COleDateTimeSpan(0.5)), -1.25);
    COleDateTime crossing = morning + COleDateTimeSpan(1.5);
    EXPECT_DOUBLE_EQ(double(crossing), 0.75); // 30 Dec 1899 18:00

    COleDateTimeSpan gap = COleDateTime(1900, 3, 1, 0, 0, 0) - COleDateTime(1900, 2, 28, 0, 0, 0);
    EXPECT_EQ(gap.GetTotalDays(), 1);
    // The linear difference is 0.75 - (-0.75) = 1.5 days. Subtracting the stored values would give
    // 2 days.
    EXPECT_EQ((crossing - morning).GetTotalHours(), 36);

    COleDateTime d(10.0);
    d += COleDateTimeSpan(1, 6, 0, 0);
    EXPECT_DOUBLE_EQ(double(d), 11.25);
    d -= COleDateTimeSpan(0.25);
    EXPECT_DOUBLE_EQ(double(d), 11.0);

    // Both dates are valid, but they lie 3615899 days apart, more than the 3615897 a span may
    // hold.
    COleDateTimeSpan huge = COleDateTime(2958465.0) - COleDateTime(-657434.0);
    EXPECT_EQ(huge.GetStatus(), COleDateTimeSpan::invalid);
}

TEST(OleDateTimeSpan, PartsTotalsAndRange)
{
    COleDateTimeSpan s(1, 12, 0, 0);
    EXPECT_EQ(s.GetTotalHours(), 36);
    EXPECT_EQ(s.GetDays(), 1);
    EXPECT_EQ(s.GetHours(), 12);
    EXPECT_EQ(s.GetTotalMinutes(), 36 * 60);
    EXPECT_EQ(s.GetTotalSeconds(), 36 * 3600);

    COleDateTimeSpan odd(0, 1, 2, 3);
    EXPECT_EQ(odd.GetHours(), 1);
    EXPECT_EQ(odd.GetMinutes(), 2);
    EXPECT_EQ(odd.GetSeconds(), 3);

    // Negative parts are cut towards zero: -1.5 days reads as -1 day and -12 hours, not as -2 days
    // and +12 hours.
    COleDateTimeSpan negative = -s;
    EXPECT_EQ(negative.GetTotalHours(), -36);
    EXPECT_EQ(negative.GetDays(), -1);
    EXPECT_EQ(negative.GetHours(), -12);
    // Just under a whole second rounds up, in both directions.
    EXPECT_EQ(COleDateTimeSpan(59.9 * kSecond).GetTotalSeconds(), 60);
    EXPECT_EQ(COleDateTimeSpan(-59.9 * kSecond).GetTotalSeconds(), -60);

    EXPECT_EQ(COleDateTimeSpan(4000000.0).GetStatus(), COleDateTimeSpan::invalid);
    // The limit itself is still valid in either direction. One more day, added below, makes the
    // span invalid.
    EXPECT_EQ(COleDateTimeSpan(-3615897.0).GetStatus(), COleDateTimeSpan::valid);
    COleDateTimeSpan edge(3615897.0);
    edge += COleDateTimeSpan(1.0);
    EXPECT_EQ(edge.GetStatus(), COleDateTimeSpan::invalid);
    COleDateTimeSpan reset;
    // Assigning a plain number replaces the status along with the value.
    reset.SetStatus(COleDateTimeSpan::invalid);
    reset = 2.0;
    EXPECT_EQ(reset.GetStatus(), COleDateTimeSpan::valid);
}

TEST(OleDateTimeSpan, StatusPropagationAndComparison)
{
    COleDateTimeSpan valid(1.0);
    COleDateTimeSpan nul;
    nul.SetStatus(COleDateTimeSpan::null);
    COleDateTimeSpan bad(5000000.0);

    // Null outranks invalid when spans are combined, and invalid outranks valid.
    EXPECT_EQ((valid + nul).GetStatus(), COleDateTimeSpan::null);
    EXPECT_EQ((bad - nul).GetStatus(), COleDateTimeSpan::null);
    EXPECT_EQ((valid + bad).GetStatus(), COleDateTimeSpan::invalid);
    EXPECT_EQ((valid - valid).GetStatus(), COleDateTimeSpan::valid);
    COleDateTimeSpan sum = valid;
    sum += nul;
    EXPECT_EQ(sum.GetStatus(), COleDateTimeSpan::null);

    COleDateTimeSpan nul2;
    nul2.SetStatus(COleDateTimeSpan::null);
    // Two null spans are equal, but two invalid ones are not, even when built from the same
    // number.
    EXPECT_TRUE(nul == nul2);
    EXPECT_FALSE(bad == COleDateTimeSpan(5000000.0));
    EXPECT_FALSE(valid == nul);
    EXPECT_TRUE(valid == COleDateTimeSpan(1.0 + 0.4 * kSecond));
    EXPECT_FALSE(valid == COleDateTimeSpan(1.0 + 0.6 * kSecond));
    EXPECT_TRUE(COleDateTimeSpan(0.5) < valid);
    EXPECT_FALSE(nul < valid);
    EXPECT_FALSE(valid < nul);
    EXPECT_TRUE(valid >= COleDateTimeSpan(1.0));
    EXPECT_TRUE(valid > COleDateTimeSpan(-2.0));
}

TEST(OleDateTime, CurrentTimeIsLocalTimeToTheSecond)
{
    // The clock is read before and after the call because the second may tick over in between; the
    // result must lie within the two, ends included.
    time_t before = time(nullptr);
    COleDateTime now = COleDateTime::GetCurrentTime();
    time_t after = time(nullptr);
    struct tm lb;
    struct tm la;
    localtime_r(&before, &lb);
    localtime_r(&after, &la);
    // The tm fields count years from 1900 and months from 0, hence the two corrections.
    COleDateTime low(lb.tm_year + 1900, lb.tm_mon + 1, lb.tm_mday, lb.tm_hour, lb.tm_min, lb.tm_sec);
    COleDateTime high(la.tm_year + 1900, la.tm_mon + 1, la.tm_mday, la.tm_hour, la.tm_min, la.tm_sec);
    EXPECT_EQ(now.GetStatus(), COleDateTime::valid);
    EXPECT_TRUE(low <= now && now <= high);
}

TEST(TickCount, FollowsTheWallClockInMilliseconds)
{
    auto start = std::chrono::steady_clock::now();
    DWORD t0 = GetTickCount();
    Sleep(15);
    DWORD t1 = GetTickCount();
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - start)
                       .count();
    EXPECT_GE(elapsed, 15);
    DWORD diff = t1 - t0; // unsigned: survives a wrap
    EXPECT_GE(diff, 14u);
    EXPECT_LT(diff, 5000u);

    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    DWORD expected = DWORD(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
    // The milliseconds since 1970 exceed 32 bits, so both sides are compared after wrapping. The
    // reference must be read first: a counter even slightly behind it would wrap to a huge
    // difference.
    EXPECT_LT(DWORD(GetTickCount() - expected), 1000u);
}

TEST(TimeFormat, TranslatesWindowsPatternsToQt)
{
    SYSTEMTIME morning = Make(2020, 5, 6, 9, 5, 7);
    SYSTEMTIME afternoon = Make(2020, 5, 6, 14, 5, 7);
    QTime qMorning(9, 5, 7);
    QTime qAfternoon(14, 5, 7);
    struct Case {
        const SYSTEMTIME* st;
        const wchar_t* format;
        QString expected;
    } cases[] = {
        {&morning, nullptr, qMorning.toString("h:mm AP")},
        {&afternoon, nullptr, qAfternoon.toString("h:mm AP")},
        {&afternoon, L"HH:mm", QStringLiteral("14:05")},
        {&afternoon, L"hh:mm tt", qAfternoon.toString("hh:mm AP")},
        {&morning, L"h:mm t", qMorning.toString("h:mm A")},
        {&afternoon, L"h:mm t", qAfternoon.toString("h:mm P")},
        {&morning, L"H:mm:ss", QStringLiteral("9:05:07")},
    };
    for (const Case& c : cases) {
        wchar_t buffer[64];
        // Without a buffer the call measures the text, and the second call passes that length as
        // the capacity. The count has no room for a terminator, so the string below is built from
        // pointer and length.
        int needed = GetTimeFormat(LOCALE_USER_DEFAULT, 0, c.st, c.format, nullptr, 0);
        ASSERT_GT(needed, 0);
        // Keeps the capacity passed next within the 64 characters of the buffer.
        ASSERT_LT(needed, 63);
        int copied = GetTimeFormat(LOCALE_USER_DEFAULT, 0, c.st, c.format, buffer, needed);
        ASSERT_EQ(copied, needed);
        EXPECT_EQ(std::wstring(buffer, size_t(copied)), Wide(c.expected))
            << (c.format ? QString::fromWCharArray(c.format).toStdString() : "(none)");
    }
}

TEST(TimeFormat, BufferHandling)
{
    SYSTEMTIME st = Make(2020, 5, 6, 14, 5, 7);
    wchar_t buffer[16];
    // Fills the buffer with a marker, so any character written where none should be becomes
    // visible.
    for (wchar_t& ch : buffer)
        ch = L'#';
    // A null buffer asks for the length even if a capacity is given.
    int length = GetTimeFormat(0, TIME_NOSECONDS, &st, L"HH:mm", nullptr, 5);
    EXPECT_EQ(length, 5);
    // The return value is the needed length, not zero, so a caller has to compare it with its
    // capacity to learn whether anything was copied.
    EXPECT_EQ(GetTimeFormat(0, 0, &st, L"HH:mm", buffer, 4), 5); // too small: nothing copied
    EXPECT_EQ(buffer[0], L'#');
    EXPECT_EQ(GetTimeFormat(0, 0, &st, L"HH:mm", buffer, 16), 5);
    EXPECT_EQ(std::wstring(buffer, 5), L"14:05");
    EXPECT_EQ(buffer[5], L'#'); // no terminator written

    // No record: the current time.
    EXPECT_GT(GetTimeFormat(0, 0, nullptr, L"HH", nullptr, 0), 0);
}

TEST(DateFormat, QtPatternsAndBuffers)
{
    SYSTEMTIME st = Make(2021, 3, 4, 10, 11, 12);
    wchar_t buffer[32];
    for (wchar_t& ch : buffer)
        ch = L'#';
    EXPECT_EQ(GetDateFormat(0, 0, &st, L"yyyy-MM-dd", nullptr, 0), 10);
    // A capacity of 9 is one short for the ten characters and leaves the buffer alone; exactly 10
    // is enough, since no terminator is added.
    EXPECT_EQ(GetDateFormat(0, 0, &st, L"yyyy-MM-dd", buffer, 9), 10);
    EXPECT_EQ(buffer[0], L'#');
    EXPECT_EQ(GetDateFormat(0, 0, &st, L"yyyy-MM-dd", buffer, 10), 10);
    EXPECT_EQ(std::wstring(buffer, 10), L"2021-03-04");
    EXPECT_EQ(buffer[10], L'#');

    // Month names can depend on the language, so the expected text comes from Qt instead of a
    // literal.
    int n = GetDateFormat(0, 0, &st, L"MMM d", buffer, 32);
    EXPECT_EQ(std::wstring(buffer, size_t(n)), Wide(QDate(2021, 3, 4).toString("MMM d")));

    EXPECT_GT(GetDateFormat(0, DATE_SHORTDATE, &st, nullptr, nullptr, 0), 0);
    EXPECT_GT(GetDateFormat(0, 0, nullptr, L"yyyy", nullptr, 0), 0);
    // The whole date is validated, even though the pattern asks just for the year, which would be
    // usable by itself.
    SYSTEMTIME invalid = Make(2021, 2, 30);
    EXPECT_EQ(GetDateFormat(0, 0, &invalid, L"yyyy", buffer, 32), 0);
}
