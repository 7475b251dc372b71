// The board service's async messages of a fixed row of numbers: one, two or
// three ints, three bytes, an int and a flag, five doubles, five ints and a
// window id, and a tool record. Getters with several outputs write nothing
// unless every output is given.
#pragma once

#include "FixedPayloadMessage.h"

class CIntMessage : public CFixedPayloadMessage<CAsyncMessageBase, int32_t>
{
public:
    template <class T> static void Create(CSmartPointer<T>* out, int32_t messageId, int value)
    {
        *out = new CIntMessage(messageId, value);
    }
    int GetInt() const { return Field<0>(); }

private:
    CIntMessage(int32_t messageId, int value) : CFixedPayloadMessage(messageId, value) {}
};

// A long is 32 bits on the wire.
class CLongMessage : public CFixedPayloadMessage<CAsyncMessageBase, int32_t>
{
public:
    template <class T> static void Create(CSmartPointer<T>* out, int32_t messageId, long value)
    {
        *out = new CLongMessage(messageId, value);
    }
    long GetLong() const { return Field<0>(); }

private:
    CLongMessage(int32_t messageId, long value) : CFixedPayloadMessage(messageId, static_cast<int32_t>(value)) {}
};

class CBooleanMessage : public CFixedPayloadMessage<CAsyncMessageBase, bool>
{
public:
    template <class T> static void Create(CSmartPointer<T>* out, int32_t messageId, bool value)
    {
        *out = new CBooleanMessage(messageId, value);
    }
    bool GetBoolean() const { return Field<0>(); }

private:
    CBooleanMessage(int32_t messageId, bool value) : CFixedPayloadMessage(messageId, value) {}
};

class C2IntMessage : public CFixedPayloadMessage<CAsyncMessageBase, int32_t, int32_t>
{
public:
    template <class T> static void Create(CSmartPointer<T>* out, int32_t messageId, int first, int second)
    {
        *out = new C2IntMessage(messageId, first, second);
    }
    void Get2IntData(int* first, int* second) const;

private:
    C2IntMessage(int32_t messageId, int first, int second) : CFixedPayloadMessage(messageId, first, second) {}
};

class C3IntMessage : public CFixedPayloadMessage<CAsyncMessageBase, int32_t, int32_t, int32_t>
{
public:
    template <class T> static void Create(CSmartPointer<T>* out, int32_t messageId, int first, int second, int third)
    {
        *out = new C3IntMessage(messageId, first, second, third);
    }
    void Get3IntData(int* first, int* second, int* third) const;

private:
    C3IntMessage(int32_t messageId, int first, int second, int third)
        : CFixedPayloadMessage(messageId, first, second, third)
    {
    }
};

class C3UCMessage : public CFixedPayloadMessage<CAsyncMessageBase, uint8_t, uint8_t, uint8_t>
{
public:
    template <class T>
    static void Create(CSmartPointer<T>* out, int32_t messageId, unsigned char first, unsigned char second,
                       unsigned char third)
    {
        *out = new C3UCMessage(messageId, first, second, third);
    }
    void Get3UCData(unsigned char* first, unsigned char* second, unsigned char* third) const;

private:
    C3UCMessage(int32_t messageId, unsigned char first, unsigned char second, unsigned char third)
        : CFixedPayloadMessage(messageId, first, second, third)
    {
    }
};

class C1i1bMessage : public CFixedPayloadMessage<CAsyncMessageBase, int32_t, bool>
{
public:
    template <class T> static void Create(CSmartPointer<T>* out, int32_t messageId, int value, bool flag)
    {
        *out = new C1i1bMessage(messageId, value, flag);
    }
    void Get1i1bData(int* value, bool* flag) const;

private:
    C1i1bMessage(int32_t messageId, int value, bool flag) : CFixedPayloadMessage(messageId, value, flag) {}
};

class C5DMessage : public CFixedPayloadMessage<CAsyncMessageBase, double, double, double, double, double>
{
public:
    template <class T>
    static void Create(CSmartPointer<T>* out, int32_t messageId, double d1, double d2, double d3, double d4, double d5)
    {
        *out = new C5DMessage(messageId, d1, d2, d3, d4, d5);
    }
    void Get5DData(double* d1, double* d2, double* d3, double* d4, double* d5) const;

private:
    C5DMessage(int32_t messageId, double d1, double d2, double d3, double d4, double d5)
        : CFixedPayloadMessage(messageId, d1, d2, d3, d4, d5)
    {
    }
};

class C5i1uiMessage
    : public CFixedPayloadMessage<CAsyncMessageBase, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t>
{
public:
    template <class T>
    static void Create(CSmartPointer<T>* out, int32_t messageId, int i1, int i2, int i3, int i4, int i5,
                       unsigned long window)
    {
        *out = new C5i1uiMessage(messageId, i1, i2, i3, i4, i5, window);
    }
    void Get5iHwndMessageData(int* i1, int* i2, int* i3, int* i4, int* i5, unsigned long* window) const;

private:
    C5i1uiMessage(int32_t messageId, int i1, int i2, int i3, int i4, int i5, unsigned long window)
        : CFixedPayloadMessage(messageId, i1, i2, i3, i4, i5, static_cast<uint32_t>(window))
    {
    }
};

// (board, tool type, colour, opacity, fill colour, fill opacity, width)
class CToolMessage
    : public CFixedPayloadMessage<CAsyncMessageBase, int32_t, int32_t, uint32_t, float, uint32_t, float, int32_t>
{
public:
    template <class T>
    static void Create(CSmartPointer<T>* out, int32_t messageId, int board, int type, unsigned long colour,
                       float opacity, unsigned long fillColour, float fillOpacity, int width)
    {
        *out = new CToolMessage(messageId, board, type, colour, opacity, fillColour, fillOpacity, width);
    }
    void GetToolData(int* board, int* type, unsigned long* colour, float* opacity, unsigned long* fillColour,
                     float* fillOpacity, int* width) const;

private:
    CToolMessage(int32_t messageId, int board, int type, unsigned long colour, float opacity,
                 unsigned long fillColour, float fillOpacity, int width)
        : CFixedPayloadMessage(messageId, board, type, static_cast<uint32_t>(colour), opacity,
                               static_cast<uint32_t>(fillColour), fillOpacity, width)
    {
    }
};
