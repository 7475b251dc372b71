#include "AtlGeometry.h"

#include <algorithm>
#include <cstdint>

BOOL SetRect(LPRECT r, int left, int top, int right, int bottom)
{
    if (r == nullptr)
        return FALSE;
    r->left = left;
    r->top = top;
    r->right = right;
    r->bottom = bottom;
    return TRUE;
}

BOOL SetRectEmpty(LPRECT r)
{
    return SetRect(r, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT dst, const RECT* src)
{
    if (dst == nullptr || src == nullptr)
        return FALSE;
    *dst = *src;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* r)
{
    return r == nullptr || r->right <= r->left || r->bottom <= r->top;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    if (a == nullptr || b == nullptr)
        return FALSE;
    return a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}

BOOL PtInRect(const RECT* r, POINT pt)
{
    if (r == nullptr)
        return FALSE;
    return r->left <= pt.x && pt.x < r->right && r->top <= pt.y && pt.y < r->bottom;
}

BOOL OffsetRect(LPRECT r, int dx, int dy)
{
    if (r == nullptr)
        return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}

BOOL InflateRect(LPRECT r, int dx, int dy)
{
    if (r == nullptr)
        return FALSE;
    r->left -= dx;
    r->top -= dy;
    r->right += dx;
    r->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (dst == nullptr || a == nullptr || b == nullptr)
        return FALSE;
    if (IsRectEmpty(a) || IsRectEmpty(b) || a->left >= b->right || b->left >= a->right ||
        a->top >= b->bottom || b->top >= a->bottom) {
        SetRectEmpty(dst);
        return FALSE;
    }
    // Computed aside: dst may be a or b.
    RECT r;
    r.left = std::max(a->left, b->left);
    r.top = std::max(a->top, b->top);
    r.right = std::min(a->right, b->right);
    r.bottom = std::min(a->bottom, b->bottom);
    *dst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (dst == nullptr || a == nullptr || b == nullptr)
        return FALSE;
    bool aEmpty = IsRectEmpty(a);
    bool bEmpty = IsRectEmpty(b);
    if (aEmpty && bEmpty) {
        SetRectEmpty(dst);
        return FALSE;
    }
    if (aEmpty) {
        *dst = *b;
        return TRUE;
    }
    if (bEmpty) {
        *dst = *a;
        return TRUE;
    }
    RECT r;
    r.left = std::min(a->left, b->left);
    r.top = std::min(a->top, b->top);
    r.right = std::max(a->right, b->right);
    r.bottom = std::max(a->bottom, b->bottom);
    *dst = r;
    return TRUE;
}

BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (dst == nullptr || a == nullptr || b == nullptr)
        return FALSE;
    if (IsRectEmpty(a)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    RECT result = *a;
    RECT inter;
    if (!IntersectRect(&inter, a, b)) {
        *dst = result;
        return TRUE;
    }
    if (EqualRect(&inter, a)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    if (inter.top == a->top && inter.bottom == a->bottom) {
        if (inter.left == a->left)
            result.left = inter.right;
        else if (inter.right == a->right)
            result.right = inter.left;
    } else if (inter.left == a->left && inter.right == a->right) {
        if (inter.top == a->top)
            result.top = inter.bottom;
        else if (inter.bottom == a->bottom)
            result.bottom = inter.top;
    }
    *dst = result;
    return TRUE;
}

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    int64_t na = a;
    int64_t nc = c;
    if (nc < 0) {
        na = -na;
        nc = -nc;
    }
    int64_t product = na * b;
    if ((na < 0) == (b < 0))
        product += nc / 2;
    else
        product -= nc / 2;
    int64_t q = product / nc;
    if (q > 2147483647 || q < -2147483647)
        return -1;
    return static_cast<int>(q);
}
