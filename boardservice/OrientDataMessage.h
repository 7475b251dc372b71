// The board service's message of one display's orientation record. Its
// content is counted for all 80 points, whatever the grid holds; the bytes
// behind the points in use are filler.
#pragma once

#include "MessageCommonBase.h"
#include "OBSDKDisplayInfo.h"

class COrientDataMessage : public CAsyncMessageBase
{
public:
    template <class T>
    static void Create(CSmartPointer<T>* out, int32_t messageId, const OBSDK_DISPLAY_INFO_W& record)
    {
        *out = new COrientDataMessage(messageId, record);
    }

    OBSDK_DISPLAY_INFO_W GetOrientDataW() const { return m_record; }

    int GetContentSize() override;
    void SerializeContent(char** cursor) override;
    bool DeserializeContent(char** cursor, const char* end) override;

private:
    COrientDataMessage(int32_t messageId, const OBSDK_DISPLAY_INFO_W& record)
        : CAsyncMessageBase(messageId), m_record(record)
    {
    }

    OBSDK_DISPLAY_INFO_W m_record;
};

namespace BoardPayload {

// A display name: the text as the serializer writes it, read back cut to
// 31 characters (an absent name reads as empty).
int DisplayNameSize(const wchar_t* name);
void WriteDisplayName(char** cursor, const wchar_t* name);
void ReadDisplayName(char** cursor, const char* end, wchar_t* name);
// Orientation points, each as four int32.
void WriteOrientPoints(char** cursor, const tagOBSDK_ORIENT_PTS* points, int count);
void ReadOrientPoints(char** cursor, const char* end, tagOBSDK_ORIENT_PTS* points, int count);

} // namespace BoardPayload
