#include "CameraTargetListsMessage.h"

#include "ExceptionBase.h"
#include "Serializer.h"

using Messaging::CSerializer;

namespace
{
// An int32, two float32 and an int32.
const int kTargetSize = 16;
} // namespace

CCameraTargetListsMessage::CCameraTargetListsMessage(int32_t messageId, int32_t board,
                                                     const std::vector<COBSDKCameraTargetList>& lists)
    : CAsyncMessageBase(messageId), m_board(board), m_lists(lists)
{
}

int CCameraTargetListsMessage::GetContentSize()
{
    int size = 8;
    for (const COBSDKCameraTargetList& list : m_lists)
        size += 4 + kTargetSize * list.GetCount();
    return size;
}

void CCameraTargetListsMessage::SerializeContent(char** cursor)
{
    CSerializer::SerializeInt(cursor, m_board);
    CSerializer::SerializeInt(cursor, GetListCount());
    for (const COBSDKCameraTargetList& list : m_lists)
    {
        CSerializer::SerializeInt(cursor, list.GetCount());
        for (int index = 0; index < list.GetCount(); ++index)
        {
            COBSDKCameraTarget target;
            list.GetAt(index, target);
            CSerializer::SerializeInt(cursor, target.First());
            CSerializer::SerializeFloat(cursor, target.Second());
            CSerializer::SerializeFloat(cursor, target.Third());
            CSerializer::SerializeInt(cursor, target.Fourth());
        }
    }
}

bool CCameraTargetListsMessage::DeserializeContent(char** cursor, const char* end)
{
    m_lists.clear();
    m_board = CSerializer::DeserializeInt(cursor, end);
    const int32_t listCount = CSerializer::DeserializeInt(cursor, end);
    if (listCount <= 0)
        return true;
    // Counts come from the peer: each list needs at least its own count.
    if (listCount > (end - *cursor) / CSerializer::GetIntSize())
        throw CMalformedDataException();
    m_lists.reserve(static_cast<size_t>(listCount));
    for (int32_t list = 0; list < listCount; ++list)
    {
        COBSDKCameraTargetList targets;
        const int32_t count = CSerializer::DeserializeInt(cursor, end);
        if (count > 0 && count > (end - *cursor) / kTargetSize)
            throw CMalformedDataException();
        for (int32_t index = 0; index < count; ++index)
        {
            const int32_t first = CSerializer::DeserializeInt(cursor, end);
            const float second = CSerializer::DeserializeFloat(cursor, end);
            const float third = CSerializer::DeserializeFloat(cursor, end);
            const int32_t fourth = CSerializer::DeserializeInt(cursor, end);
            COBSDKCameraTarget target(first, second, third, fourth);
            targets.Add(target);
        }
        m_lists.push_back(targets);
    }
    return true;
}
