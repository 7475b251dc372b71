// The board service's settings lists: every board's settings record, in
// two passes (the first group of fields of all records, then the second
// group of all records). The message holds its own copy of the list. Each
// record is counted with all 80 orientation points; the bytes behind the
// last one written are filler.
#pragma once

#include "BlockingMessageBase.h"
#include "MessageCommonBase.h"
#include "OBSDKTypes.h"

#include <list>

typedef std::list<tagOBSDK_BOARD_SETTINGS> OBSDKBoardSettingsList;

namespace BoardPayload {

int BoardSettingsSize(const OBSDKBoardSettingsList& list);
void WriteBoardSettings(char** cursor, const OBSDKBoardSettingsList& list);
// Replaces list by the one at the cursor; throws CMalformedDataException
// when it does not fit before end.
void ReadBoardSettings(char** cursor, const char* end, OBSDKBoardSettingsList& list);

} // namespace BoardPayload

template <class Kind> class CBoardSettingsPayloadMessage : public Kind
{
public:
    OBSDKBoardSettingsList GetData() const { return m_list; }

    int GetContentSize() override { return BoardPayload::BoardSettingsSize(m_list); }
    void SerializeContent(char** cursor) override { BoardPayload::WriteBoardSettings(cursor, m_list); }
    bool DeserializeContent(char** cursor, const char* end) override
    {
        BoardPayload::ReadBoardSettings(cursor, end, m_list);
        return true;
    }

protected:
    template <typename... KindArguments>
    explicit CBoardSettingsPayloadMessage(const OBSDKBoardSettingsList* list, KindArguments... arguments)
        : Kind(arguments...), m_list(list ? *list : OBSDKBoardSettingsList())
    {
    }

private:
    OBSDKBoardSettingsList m_list;
};

// A null list is taken as an empty one.
class CBoardSettingsMessage : public CBoardSettingsPayloadMessage<CAsyncMessageBase>
{
public:
    template <class T>
    static void Create(CSmartPointer<T>* out, int32_t messageId, const OBSDKBoardSettingsList* list)
    {
        *out = new CBoardSettingsMessage(messageId, list);
    }

private:
    CBoardSettingsMessage(int32_t messageId, const OBSDKBoardSettingsList* list)
        : CBoardSettingsPayloadMessage(list, messageId)
    {
    }
};

class CBoardSettingsResponseMessage : public CBoardSettingsPayloadMessage<CBlockingResponseMessageBase>
{
public:
    template <class T>
    static void Create(CSmartPointer<T>* out, int32_t messageId, uint32_t blockingId,
                       const OBSDKBoardSettingsList* list)
    {
        *out = new CBoardSettingsResponseMessage(messageId, blockingId, list);
    }

private:
    CBoardSettingsResponseMessage(int32_t messageId, uint32_t blockingId, const OBSDKBoardSettingsList* list)
        : CBoardSettingsPayloadMessage(list, messageId, blockingId)
    {
    }
};
