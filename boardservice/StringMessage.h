// The board service's messages that carry a text, alone or after a few
// numbers. The text is the message's own wide copy (none for a null text,
// which travels as an empty count); the narrow form for GetStringA is made
// from it on the first call, in the locale's multibyte encoding, and kept
// until the message is read into again.
#pragma once

#include "FixedPayloadMessage.h"

#include <tuple>

namespace BoardPayload {

class CWideText
{
public:
    CWideText() = default;
    ~CWideText();
    CWideText(const CWideText&) = delete;
    CWideText& operator=(const CWideText&) = delete;

    void Set(const wchar_t* text);
    // Converted from the locale's multibyte encoding; text that does not
    // convert gives none.
    void SetA(const char* text);
    const wchar_t* Get() const { return m_wide; }
    // Null without text or when it does not convert.
    const char* GetA();
    int Size() const;
    void Write(char** cursor) const;
    void Read(char** cursor, const char* end);

private:
    void Free();

    wchar_t* m_wide = nullptr;
    char* m_narrow = nullptr;
};

} // namespace BoardPayload

// The fields first, then the text.
template <class Kind, typename... Fields> class CTextPayloadMessage : public Kind
{
public:
    int GetContentSize() override
    {
        return std::apply([](const Fields&... fields) { return (0 + ... + BoardPayload::FieldSize(fields)); },
                          m_fields) +
               m_text.Size();
    }
    void SerializeContent(char** cursor) override
    {
        std::apply([&](const Fields&... fields) { (BoardPayload::WriteField(cursor, fields), ...); }, m_fields);
        m_text.Write(cursor);
    }
    bool DeserializeContent(char** cursor, const char* end) override
    {
        std::apply([&](Fields&... fields) { (BoardPayload::ReadField(cursor, end, fields), ...); }, m_fields);
        m_text.Read(cursor, end);
        return true;
    }

    const wchar_t* GetStringW() const { return m_text.Get(); }
    const char* GetStringA() { return m_text.GetA(); }

protected:
    template <typename... KindArguments> explicit CTextPayloadMessage(KindArguments... arguments) : Kind(arguments...)
    {
    }

    template <std::size_t Index> const auto& Field() const { return std::get<Index>(m_fields); }
    void SetFields(Fields... fields) { m_fields = std::make_tuple(fields...); }
    BoardPayload::CWideText& Text() { return m_text; }

private:
    std::tuple<Fields...> m_fields;
    BoardPayload::CWideText m_text;
};

// Makes a message of a text class with its wide or narrow text.
template <class Message, typename... Values> Message* MakeTextMessageW(const wchar_t* text, Values... values)
{
    auto* message = new Message(values...);
    message->Text().Set(text);
    return message;
}
template <class Message, typename... Values> Message* MakeTextMessageA(const char* text, Values... values)
{
    auto* message = new Message(values...);
    message->Text().SetA(text);
    return message;
}

class CStringMessage : public CTextPayloadMessage<CAsyncMessageBase>
{
public:
    template <class T> static void CreateW(CSmartPointer<T>* out, int32_t messageId, const wchar_t* text)
    {
        *out = MakeTextMessageW<CStringMessage>(text, messageId);
    }
    template <class T> static void CreateA(CSmartPointer<T>* out, int32_t messageId, const char* text)
    {
        *out = MakeTextMessageA<CStringMessage>(text, messageId);
    }

private:
    template <class M, typename... V> friend M* MakeTextMessageW(const wchar_t*, V...);
    template <class M, typename... V> friend M* MakeTextMessageA(const char*, V...);
    explicit CStringMessage(int32_t messageId) : CTextPayloadMessage(messageId) {}
};

class CStringRequestMessage : public CTextPayloadMessage<CBlockingRequestMessageBase>
{
public:
    template <class T>
    static void CreateW(CSmartPointer<T>* out, int32_t messageId, int32_t responseId, const wchar_t* text)
    {
        *out = MakeTextMessageW<CStringRequestMessage>(text, messageId, responseId);
    }
    template <class T>
    static void CreateA(CSmartPointer<T>* out, int32_t messageId, int32_t responseId, const char* text)
    {
        *out = MakeTextMessageA<CStringRequestMessage>(text, messageId, responseId);
    }

private:
    template <class M, typename... V> friend M* MakeTextMessageW(const wchar_t*, V...);
    template <class M, typename... V> friend M* MakeTextMessageA(const char*, V...);
    CStringRequestMessage(int32_t messageId, int32_t responseId) : CTextPayloadMessage(messageId, responseId) {}
};

class CStringResponseMessage : public CTextPayloadMessage<CBlockingResponseMessageBase>
{
public:
    template <class T>
    static void CreateW(CSmartPointer<T>* out, int32_t messageId, uint32_t blockingId, const wchar_t* text)
    {
        *out = MakeTextMessageW<CStringResponseMessage>(text, messageId, blockingId);
    }
    template <class T>
    static void CreateA(CSmartPointer<T>* out, int32_t messageId, uint32_t blockingId, const char* text)
    {
        *out = MakeTextMessageA<CStringResponseMessage>(text, messageId, blockingId);
    }

private:
    template <class M, typename... V> friend M* MakeTextMessageW(const wchar_t*, V...);
    template <class M, typename... V> friend M* MakeTextMessageA(const char*, V...);
    CStringResponseMessage(int32_t messageId, uint32_t blockingId) : CTextPayloadMessage(messageId, blockingId) {}
};

class C1i1StringMessage : public CTextPayloadMessage<CAsyncMessageBase, int32_t>
{
public:
    template <class T> static void CreateW(CSmartPointer<T>* out, int32_t messageId, int value, const wchar_t* text)
    {
        *out = MakeTextMessageW<C1i1StringMessage>(text, messageId, value);
    }
    template <class T> static void CreateA(CSmartPointer<T>* out, int32_t messageId, int value, const char* text)
    {
        *out = MakeTextMessageA<C1i1StringMessage>(text, messageId, value);
    }
    int GetInt1() const { return Field<0>(); }

private:
    template <class M, typename... V> friend M* MakeTextMessageW(const wchar_t*, V...);
    template <class M, typename... V> friend M* MakeTextMessageA(const char*, V...);
    C1i1StringMessage(int32_t messageId, int value) : CTextPayloadMessage(messageId) { SetFields(value); }
};

class C2i1StringMessage : public CTextPayloadMessage<CAsyncMessageBase, int32_t, int32_t>
{
public:
    template <class T>
    static void CreateW(CSmartPointer<T>* out, int32_t messageId, int first, int second, const wchar_t* text)
    {
        *out = MakeTextMessageW<C2i1StringMessage>(text, messageId, first, second);
    }
    template <class T>
    static void CreateA(CSmartPointer<T>* out, int32_t messageId, int first, int second, const char* text)
    {
        *out = MakeTextMessageA<C2i1StringMessage>(text, messageId, first, second);
    }
    int GetInt1() const { return Field<0>(); }
    int GetInt2() const { return Field<1>(); }

private:
    template <class M, typename... V> friend M* MakeTextMessageW(const wchar_t*, V...);
    template <class M, typename... V> friend M* MakeTextMessageA(const char*, V...);
    C2i1StringMessage(int32_t messageId, int first, int second) : CTextPayloadMessage(messageId)
    {
        SetFields(first, second);
    }
};

class C2i1bStringMessage : public CTextPayloadMessage<CAsyncMessageBase, int32_t, int32_t, int32_t, bool>
{
public:
    template <class T>
    static void CreateW(CSmartPointer<T>* out, int32_t messageId, int first, int second, int third, bool flag,
                        const wchar_t* text)
    {
        *out = MakeTextMessageW<C2i1bStringMessage>(text, messageId, first, second, third, flag);
    }
    template <class T>
    static void CreateA(CSmartPointer<T>* out, int32_t messageId, int first, int second, int third, bool flag,
                        const char* text)
    {
        *out = MakeTextMessageA<C2i1bStringMessage>(text, messageId, first, second, third, flag);
    }
    // With every pointer given: the three ints, the flag and the text cut to
    // size - 1 characters, always terminated (empty without text).
    void Get2i1bStringDataW(int* first, int* second, int* third, bool* flag, wchar_t* text, int size) const;
    // The same with the text converted, on each call, to the locale's
    // multibyte encoding and cut to size - 1 bytes.
    void Get2i1bStringDataA(int* first, int* second, int* third, bool* flag, char* text, int size) const;

private:
    template <class M, typename... V> friend M* MakeTextMessageW(const wchar_t*, V...);
    template <class M, typename... V> friend M* MakeTextMessageA(const char*, V...);
    C2i1bStringMessage(int32_t messageId, int first, int second, int third, bool flag)
        : CTextPayloadMessage(messageId)
    {
        SetFields(first, second, third, flag);
    }
    bool GetNumbers(int* first, int* second, int* third, bool* flag) const;
};
