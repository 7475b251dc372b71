#include "IntMessage.h"

using BoardPayload::AllGiven;

void C2IntMessage::Get2IntData(int* first, int* second) const
{
    if (!AllGiven(first, second))
        return;
    *first = Field<0>();
    *second = Field<1>();
}

void C3IntMessage::Get3IntData(int* first, int* second, int* third) const
{
    if (!AllGiven(first, second, third))
        return;
    *first = Field<0>();
    *second = Field<1>();
    *third = Field<2>();
}

void C3UCMessage::Get3UCData(unsigned char* first, unsigned char* second, unsigned char* third) const
{
    if (!AllGiven(first, second, third))
        return;
    *first = Field<0>();
    *second = Field<1>();
    *third = Field<2>();
}

void C1i1bMessage::Get1i1bData(int* value, bool* flag) const
{
    if (!AllGiven(value, flag))
        return;
    *value = Field<0>();
    *flag = Field<1>();
}

void C5DMessage::Get5DData(double* d1, double* d2, double* d3, double* d4, double* d5) const
{
    if (!AllGiven(d1, d2, d3, d4, d5))
        return;
    *d1 = Field<0>();
    *d2 = Field<1>();
    *d3 = Field<2>();
    *d4 = Field<3>();
    *d5 = Field<4>();
}

void C5i1uiMessage::Get5iHwndMessageData(int* i1, int* i2, int* i3, int* i4, int* i5, unsigned long* window) const
{
    if (!AllGiven(i1, i2, i3, i4, i5, window))
        return;
    *i1 = Field<0>();
    *i2 = Field<1>();
    *i3 = Field<2>();
    *i4 = Field<3>();
    *i5 = Field<4>();
    *window = Field<5>();
}

void CToolMessage::GetToolData(int* board, int* type, unsigned long* colour, float* opacity,
                               unsigned long* fillColour, float* fillOpacity, int* width) const
{
    if (!AllGiven(board, type, colour, opacity, fillColour, fillOpacity, width))
        return;
    *board = Field<0>();
    *type = Field<1>();
    *colour = Field<2>();
    *opacity = Field<3>();
    *fillColour = Field<4>();
    *fillOpacity = Field<5>();
    *width = Field<6>();
}
