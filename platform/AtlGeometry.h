// Integer rectangles, points and sizes in the Windows shape (CRect, CPoint,
// CSize over tagRECT, tagPOINT, tagSIZE), the free rectangle functions and
// MulDiv, used to measure pixels and page units.
#pragma once

#include "WinTypes.h"

struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef tagRECT RECT;
typedef tagRECT* LPRECT;
typedef const tagRECT* LPCRECT;

struct tagPOINT {
    LONG x;
    LONG y;
};
typedef tagPOINT POINT;
typedef tagPOINT* LPPOINT;

struct tagSIZE {
    LONG cx;
    LONG cy;
};
typedef tagSIZE SIZE;
typedef tagSIZE* LPSIZE;

// A rectangle covers left <= x < right and top <= y < bottom. Each function
// answers TRUE or FALSE; a null rectangle gives FALSE and changes nothing.
BOOL SetRect(LPRECT r, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT r);
BOOL CopyRect(LPRECT dst, const RECT* src);
BOOL IsRectEmpty(const RECT* r); // also TRUE for null
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* r, POINT pt);
BOOL OffsetRect(LPRECT r, int dx, int dy);
BOOL InflateRect(LPRECT r, int dx, int dy);
BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b);
BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b);

// a * b / c rounded half away from zero; -1 when c is 0 or the result does
// not fit (so -2147483648 is never returned).
int MulDiv(int a, int b, int c);

class CPoint;
class CRect;

class CSize : public tagSIZE {
public:
    CSize() {}
    CSize(int x, int y)
    {
        cx = x;
        cy = y;
    }
    CSize(SIZE s)
    {
        cx = s.cx;
        cy = s.cy;
    }
    CSize(POINT pt)
    {
        cx = pt.x;
        cy = pt.y;
    }
    // cx from the low and cy from the high 16 bits, each signed.
    explicit CSize(DWORD packed)
    {
        cx = static_cast<int16_t>(packed & 0xFFFFu);
        cy = static_cast<int16_t>(packed >> 16);
    }

    void SetSize(int x, int y)
    {
        cx = x;
        cy = y;
    }

    bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
    bool operator!=(SIZE s) const { return !(*this == s); }
    void operator+=(SIZE s)
    {
        cx += s.cx;
        cy += s.cy;
    }
    void operator-=(SIZE s)
    {
        cx -= s.cx;
        cy -= s.cy;
    }
    CSize operator+(SIZE s) const { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(SIZE s) const { return CSize(cx - s.cx, cy - s.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    CPoint operator+(POINT pt) const;
    CPoint operator-(POINT pt) const;
    CRect operator+(const RECT* r) const;
    CRect operator-(const RECT* r) const;
};

class CPoint : public tagPOINT {
public:
    CPoint() {}
    CPoint(int px, int py)
    {
        x = px;
        y = py;
    }
    CPoint(POINT pt)
    {
        x = pt.x;
        y = pt.y;
    }
    CPoint(SIZE s)
    {
        x = s.cx;
        y = s.cy;
    }
    // x from the low and y from the high 16 bits, each signed.
    explicit CPoint(DWORD packed)
    {
        x = static_cast<int16_t>(packed & 0xFFFFu);
        y = static_cast<int16_t>(packed >> 16);
    }

    void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
    void Offset(POINT pt) { Offset(pt.x, pt.y); }
    void Offset(SIZE s) { Offset(s.cx, s.cy); }
    void SetPoint(int px, int py)
    {
        x = px;
        y = py;
    }

    bool operator==(POINT pt) const { return x == pt.x && y == pt.y; }
    bool operator!=(POINT pt) const { return !(*this == pt); }
    void operator+=(SIZE s) { Offset(s); }
    void operator-=(SIZE s) { Offset(-s.cx, -s.cy); }
    void operator+=(POINT pt) { Offset(pt); }
    void operator-=(POINT pt) { Offset(-pt.x, -pt.y); }
    CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
    CPoint operator+(POINT pt) const { return CPoint(x + pt.x, y + pt.y); }
    CSize operator-(POINT pt) const { return CSize(x - pt.x, y - pt.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
    CRect operator+(const RECT* r) const;
    CRect operator-(const RECT* r) const;
};

class CRect : public tagRECT {
public:
    CRect() {}
    CRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    CRect(const RECT& src) { ::CopyRect(this, &src); }
    // A null pointer leaves the fields unset.
    CRect(LPCRECT src) { ::CopyRect(this, src); }
    CRect(POINT pt, SIZE s)
    {
        left = pt.x;
        top = pt.y;
        right = pt.x + s.cx;
        bottom = pt.y + s.cy;
    }
    CRect(POINT topLeft, POINT bottomRight)
    {
        left = topLeft.x;
        top = topLeft.y;
        right = bottomRight.x;
        bottom = bottomRight.y;
    }

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(right - left, bottom - top); }
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT pt) const { return ::PtInRect(this, pt); }
    BOOL EqualRect(LPCRECT r) const { return ::EqualRect(this, r); }
    bool operator==(const RECT& r) const { return ::EqualRect(this, &r) != FALSE; }
    bool operator!=(const RECT& r) const { return !(*this == r); }
    CRect& operator=(const RECT& r)
    {
        ::CopyRect(this, &r);
        return *this;
    }
    void CopyRect(LPCRECT src) { ::CopyRect(this, src); }

    void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
    void SetRect(POINT topLeft, POINT bottomRight)
    {
        ::SetRect(this, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    void SetRectEmpty() { ::SetRectEmpty(this); }

    void SwapLeftRight() { SwapLeftRight(this); }
    static void SwapLeftRight(LPRECT r)
    {
        LONG t = r->left;
        r->left = r->right;
        r->right = t;
    }
    void NormalizeRect()
    {
        if (right < left)
            SwapLeftRight();
        if (bottom < top) {
            LONG t = top;
            top = bottom;
            bottom = t;
        }
    }

    void MoveToX(int x)
    {
        right = Width() + x;
        left = x;
    }
    void MoveToY(int y)
    {
        bottom = Height() + y;
        top = y;
    }
    void MoveToXY(int x, int y)
    {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(POINT pt) { MoveToXY(pt.x, pt.y); }

    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(POINT pt) { ::OffsetRect(this, pt.x, pt.y); }
    void OffsetRect(SIZE s) { ::OffsetRect(this, s.cx, s.cy); }

    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void InflateRect(SIZE s) { ::InflateRect(this, s.cx, s.cy); }
    void InflateRect(LPCRECT r) { InflateRect(r->left, r->top, r->right, r->bottom); }
    void InflateRect(int l, int t, int r, int b)
    {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
    void DeflateRect(SIZE s) { ::InflateRect(this, -s.cx, -s.cy); }
    void DeflateRect(LPCRECT r) { DeflateRect(r->left, r->top, r->right, r->bottom); }
    void DeflateRect(int l, int t, int r, int b)
    {
        left += l;
        top += t;
        right -= r;
        bottom -= b;
    }

    BOOL IntersectRect(LPCRECT a, LPCRECT b) { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(LPCRECT a, LPCRECT b) { return ::UnionRect(this, a, b); }
    BOOL SubtractRect(LPCRECT a, LPCRECT b) { return ::SubtractRect(this, a, b); }

    void operator+=(POINT pt) { OffsetRect(pt); }
    void operator+=(SIZE s) { OffsetRect(s); }
    void operator+=(LPCRECT r) { InflateRect(r); }
    void operator-=(POINT pt) { OffsetRect(-pt.x, -pt.y); }
    void operator-=(SIZE s) { OffsetRect(-s.cx, -s.cy); }
    void operator-=(LPCRECT r) { DeflateRect(r); }
    CRect operator+(POINT pt) const
    {
        CRect r(*this);
        r += pt;
        return r;
    }
    CRect operator+(SIZE s) const
    {
        CRect r(*this);
        r += s;
        return r;
    }
    CRect operator+(LPCRECT other) const
    {
        CRect r(*this);
        r += other;
        return r;
    }
    CRect operator-(POINT pt) const
    {
        CRect r(*this);
        r -= pt;
        return r;
    }
    CRect operator-(SIZE s) const
    {
        CRect r(*this);
        r -= s;
        return r;
    }
    CRect operator-(LPCRECT other) const
    {
        CRect r(*this);
        r -= other;
        return r;
    }

    void operator&=(const RECT& r) { ::IntersectRect(this, this, &r); }
    CRect operator&(const RECT& other) const
    {
        CRect r;
        ::IntersectRect(&r, this, &other);
        return r;
    }
    void operator|=(const RECT& r) { ::UnionRect(this, this, &r); }
    CRect operator|(const RECT& other) const
    {
        CRect r;
        ::UnionRect(&r, this, &other);
        return r;
    }

    CRect MulDiv(int multiplier, int divisor) const
    {
        return CRect(::MulDiv(left, multiplier, divisor), ::MulDiv(top, multiplier, divisor),
                     ::MulDiv(right, multiplier, divisor), ::MulDiv(bottom, multiplier, divisor));
    }
};

inline CPoint CSize::operator+(POINT pt) const { return CPoint(cx + pt.x, cy + pt.y); }
inline CPoint CSize::operator-(POINT pt) const { return CPoint(cx - pt.x, cy - pt.y); }
inline CRect CSize::operator+(const RECT* r) const { return CRect(r) + *this; }
inline CRect CSize::operator-(const RECT* r) const { return CRect(r) - *this; }
inline CRect CPoint::operator+(const RECT* r) const { return CRect(r) + *this; }
inline CRect CPoint::operator-(const RECT* r) const { return CRect(r) - *this; }
