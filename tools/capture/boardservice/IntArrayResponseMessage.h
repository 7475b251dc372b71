// The board service's blocking answer of an int array: its count, then the
// values. The message holds its own copy.
#pragma once

#include "BlockingMessageBase.h"

#include <cstdint>
#include <vector>

class CIntArrayResponseMessage : public CBlockingResponseMessageBase
{
public:
    // The values are copied when the count is above 0.
    template <class T>
    static void Create(CSmartPointer<T>* out, int32_t messageId, uint32_t requestId, const int* values = nullptr,
                       int count = 0)
    {
        *out = new CIntArrayResponseMessage(messageId, requestId, values, count);
    }

    int GetSize() const { return static_cast<int>(m_values.size()); }
    // Copies all values when dst is given, there is at least one and the
    // capacity holds them all; otherwise nothing.
    void GetIntArray(int* dst, int capacity) const;
    const std::vector<int32_t>& Values() const { return m_values; }

    int GetContentSize() override;
    void SerializeContent(char** cursor) override;
    // A count that the bytes left cannot hold drops the message.
    bool DeserializeContent(char** cursor, const char* end) override;

private:
    CIntArrayResponseMessage(int32_t messageId, uint32_t requestId, const int* values, int count);

    std::vector<int32_t> m_values;
};
