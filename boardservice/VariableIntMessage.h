// The board service's messages of a fixed number of ints: the number is
// not on the wire, so a receiver makes the message with the count that the
// message id implies (zeros as placeholders) and reads exactly that many.
#pragma once

#include "BlockingMessageBase.h"
#include "MessageCommonBase.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace BoardPayload {

// count ints, taken from values in order (missing ones 0); a count below 1
// gives none.
std::vector<int32_t> MakeInts(int count, std::initializer_list<int> values);

} // namespace BoardPayload

template <class Kind> class CVariableIntPayloadMessage : public Kind
{
public:
    int GetCount() const { return static_cast<int>(m_values.size()); }
    // Writes each int through its pointer when count is the number held, at
    // least 1, and one pointer is given per int; otherwise nothing.
    template <typename... Outs> bool GetVariableIntData(int count, Outs... outs) const
    {
        if (count < 1 || count != GetCount() || count != static_cast<int>(sizeof...(Outs)) ||
            !((outs != nullptr) && ...))
            return false;
        size_t index = 0;
        ((*outs = m_values[index++]), ...);
        return true;
    }
    const std::vector<int32_t>& Values() const { return m_values; }

    int GetContentSize() override { return 4 * GetCount(); }
    void SerializeContent(char** cursor) override;
    bool DeserializeContent(char** cursor, const char* end) override;

protected:
    template <typename... KindArguments>
    explicit CVariableIntPayloadMessage(std::vector<int32_t> values, KindArguments... arguments)
        : Kind(arguments...), m_values(std::move(values))
    {
    }

private:
    std::vector<int32_t> m_values;
};

class CVariableIntMessage : public CVariableIntPayloadMessage<CAsyncMessageBase>
{
public:
    template <class T, typename... Ints>
    static void Create(CSmartPointer<T>* out, int32_t messageId, int count, Ints... values)
    {
        *out = new CVariableIntMessage(messageId, BoardPayload::MakeInts(count, {static_cast<int>(values)...}));
    }

private:
    CVariableIntMessage(int32_t messageId, std::vector<int32_t> values)
        : CVariableIntPayloadMessage(std::move(values), messageId)
    {
    }
};

class CVariableIntRequestMessage : public CVariableIntPayloadMessage<CBlockingRequestMessageBase>
{
public:
    template <class T, typename... Ints>
    static void Create(CSmartPointer<T>* out, int32_t messageId, int32_t responseId, int count, Ints... values)
    {
        *out = new CVariableIntRequestMessage(messageId, responseId,
                                              BoardPayload::MakeInts(count, {static_cast<int>(values)...}));
    }
    // The ints of a list made at run time.
    template <class T>
    static void CreateFromList(CSmartPointer<T>* out, int32_t messageId, int32_t responseId,
                               std::initializer_list<int> values)
    {
        *out = new CVariableIntRequestMessage(messageId, responseId,
                                              BoardPayload::MakeInts(static_cast<int>(values.size()), values));
    }

private:
    CVariableIntRequestMessage(int32_t messageId, int32_t responseId, std::vector<int32_t> values)
        : CVariableIntPayloadMessage(std::move(values), messageId, responseId)
    {
    }
};

class CVariableIntResponseMessage : public CVariableIntPayloadMessage<CBlockingResponseMessageBase>
{
public:
    template <class T, typename... Ints>
    static void Create(CSmartPointer<T>* out, int32_t messageId, uint32_t blockingId, int count, Ints... values)
    {
        *out = new CVariableIntResponseMessage(messageId, blockingId,
                                               BoardPayload::MakeInts(count, {static_cast<int>(values)...}));
    }

private:
    CVariableIntResponseMessage(int32_t messageId, uint32_t blockingId, std::vector<int32_t> values)
        : CVariableIntPayloadMessage(std::move(values), messageId, blockingId)
    {
    }
};
