// Automation dates (COleDateTime), their differences (COleDateTimeSpan), the
// SYSTEMTIME record with its conversions, the tick counter and sleep, and
// the time and date formatters built on Qt's date classes.
#pragma once

#include "WinTypes.h"

typedef double DATE;
typedef DWORD LCID;

#ifndef LOCALE_USER_DEFAULT
#define LOCALE_USER_DEFAULT 0x0400u
#endif
#ifndef LOCALE_SYSTEM_DEFAULT
#define LOCALE_SYSTEM_DEFAULT 0x0800u
#endif
#ifndef TIME_NOSECONDS
#define TIME_NOSECONDS 0x00000002u
#endif
#ifndef DATE_SHORTDATE
#define DATE_SHORTDATE 0x00000001u
#endif

struct _SYSTEMTIME {
    WORD wYear;
    WORD wMonth; // 1 to 12
    WORD wDayOfWeek; // written by the conversion as 1 (Sunday) to 7
    WORD wDay; // 1 to 31
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
typedef _SYSTEMTIME SYSTEMTIME;
typedef _SYSTEMTIME* LPSYSTEMTIME;

struct _FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
typedef _FILETIME FILETIME;
typedef _FILETIME* LPFILETIME;

// The stored value counts days backwards before 30 December 1899 while its
// fraction still counts forwards; these map it to and from a linear day
// count for arithmetic and ordering (-1.25 and -0.75 correspond).
double DoubleFromDate(double value);
double DateFromDouble(double linear);

// 1 on success, 0 when a field is out of range. Milliseconds and the day of
// week are not looked at.
INT SystemTimeToVariantTime(const SYSTEMTIME* st, double* out);
// 1 on success, 0 outside 1 January 100 .. 31 December 9999. Rounds to the
// second; milliseconds are left as they were.
INT VariantTimeToSystemTime(double value, LPSYSTEMTIME st);

// Milliseconds of the wall clock, cut to 32 bits (wraps).
DWORD GetTickCount();
void Sleep(DWORD milliseconds);

// Format a time or date (the current one when the record is null). The
// result counts characters without a terminator; a buffer too small, or
// none, receives nothing and the result is the length of the text.
int GetTimeFormat(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR out,
                  int outSize);
int GetDateFormat(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR out,
                  int outSize);

class COleDateTimeSpan {
public:
    enum DateTimeSpanStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTimeSpan() : m_span(0), m_status(valid) {}
    COleDateTimeSpan(double span);
    COleDateTimeSpan(LONG days, int hours, int minutes, int seconds);

    COleDateTimeSpan& operator=(double span);
    void SetDateTimeSpan(LONG days, int hours, int minutes, int seconds);

    LONGLONG GetTotalDays() const;
    LONGLONG GetTotalHours() const;
    LONGLONG GetTotalMinutes() const;
    LONGLONG GetTotalSeconds() const;
    LONG GetDays() const;
    LONG GetHours() const;
    LONG GetMinutes() const;
    LONG GetSeconds() const;

    DateTimeSpanStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeSpanStatus status) { m_status = status; }
    operator double() const { return m_span; }

    COleDateTimeSpan operator+(const COleDateTimeSpan& other) const;
    COleDateTimeSpan operator-(const COleDateTimeSpan& other) const;
    COleDateTimeSpan& operator+=(const COleDateTimeSpan& other);
    COleDateTimeSpan& operator-=(const COleDateTimeSpan& other);
    COleDateTimeSpan operator-() const;

    bool operator==(const COleDateTimeSpan& other) const;
    bool operator!=(const COleDateTimeSpan& other) const { return !(*this == other); }
    bool operator<(const COleDateTimeSpan& other) const;
    bool operator>(const COleDateTimeSpan& other) const;
    bool operator<=(const COleDateTimeSpan& other) const { return *this < other || *this == other; }
    bool operator>=(const COleDateTimeSpan& other) const { return *this > other || *this == other; }

private:
    double m_span;
    DateTimeSpanStatus m_status;

    // Marks a span beyond +-3615897 days invalid.
    void CheckRange();
};

class COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTime() : m_dt(0), m_status(valid) {}
    COleDateTime(double value) : m_dt(value), m_status(valid) {}
    COleDateTime(int year, int month, int day, int hour, int minute, int second);
    COleDateTime(const SYSTEMTIME& st);

    COleDateTime& operator=(double value);
    COleDateTime& operator=(const SYSTEMTIME& st);

    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day);
    int SetTime(int hour, int minute, int second);

    bool GetAsSystemTime(SYSTEMTIME& st) const;
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;

    // The local date and time now, to the second.
    static COleDateTime GetCurrentTime();

    DateTimeStatus GetStatus() const { return m_status; }
    operator double() const { return m_dt; }

    bool operator==(const COleDateTime& other) const;
    bool operator!=(const COleDateTime& other) const { return !(*this == other); }
    bool operator<(const COleDateTime& other) const;
    bool operator>(const COleDateTime& other) const;
    bool operator<=(const COleDateTime& other) const { return *this < other || *this == other; }
    bool operator>=(const COleDateTime& other) const { return *this > other || *this == other; }

    COleDateTime operator+(const COleDateTimeSpan& span) const;
    COleDateTime operator-(const COleDateTimeSpan& span) const;
    COleDateTime& operator+=(const COleDateTimeSpan& span);
    COleDateTime& operator-=(const COleDateTimeSpan& span);
    COleDateTimeSpan operator-(const COleDateTime& other) const;

private:
    double m_dt;
    DateTimeStatus m_status;

    int FieldOrError(WORD SYSTEMTIME::*field) const;
};
