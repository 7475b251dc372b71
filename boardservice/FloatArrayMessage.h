// The board service's async message of a float array: its count, then the
// values. The message holds its own copy.
#pragma once

#include "MessageCommonBase.h"

#include <vector>

class CFloatArrayMessage : public CAsyncMessageBase
{
public:
    // A null array or a count below 1 gives an empty message.
    template <class T>
    static void Create(CSmartPointer<T>* out, int32_t messageId, const float* values, int count)
    {
        *out = new CFloatArrayMessage(messageId, values, count);
    }

    int GetSize() const { return static_cast<int>(m_values.size()); }
    // Copies every value when dst is given and holds at least all of them;
    // otherwise nothing.
    void GetFloatArray(float* dst, int capacity) const;

    int GetContentSize() override;
    void SerializeContent(char** cursor) override;
    bool DeserializeContent(char** cursor, const char* end) override;

private:
    CFloatArrayMessage(int32_t messageId, const float* values, int count);

    std::vector<float> m_values;
};
