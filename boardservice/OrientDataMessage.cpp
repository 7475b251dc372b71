#include "OrientDataMessage.h"

#include "Serializer.h"

using Messaging::CSerializer;

int BoardPayload::DisplayNameSize(const wchar_t* name)
{
    return CSerializer::GetStringSizeW(name);
}

void BoardPayload::WriteDisplayName(char** cursor, const wchar_t* name)
{
    CSerializer::SerializeStringW(cursor, name);
}

void BoardPayload::ReadDisplayName(char** cursor, const char* end, wchar_t* name)
{
    wchar_t* read = nullptr;
    CSerializer::DeserializeStringW(cursor, end, &read);
    OBSDKCopyDisplayName(name, read);
    delete[] read;
}

void BoardPayload::WriteOrientPoints(char** cursor, const tagOBSDK_ORIENT_PTS* points, int count)
{
    for (int point = 0; point < count; ++point)
        for (int32_t value : points[point].values)
            CSerializer::SerializeInt(cursor, value);
}

void BoardPayload::ReadOrientPoints(char** cursor, const char* end, tagOBSDK_ORIENT_PTS* points, int count)
{
    for (int point = 0; point < count; ++point)
        for (int32_t& value : points[point].values)
            value = CSerializer::DeserializeInt(cursor, end);
}

int COrientDataMessage::GetContentSize()
{
    return BoardPayload::DisplayNameSize(m_record.displayName) + 8 * CSerializer::GetIntSize() +
           OBSDK_MAX_ORIENT_POINTS * static_cast<int>(sizeof(tagOBSDK_ORIENT_PTS));
}

void COrientDataMessage::SerializeContent(char** cursor)
{
    for (int value : m_record.values)
        CSerializer::SerializeInt(cursor, value);
    BoardPayload::WriteDisplayName(cursor, m_record.displayName);
    // The second dimension travels first.
    CSerializer::SerializeInt(cursor, m_record.dimensionB);
    CSerializer::SerializeInt(cursor, m_record.dimensionA);
    BoardPayload::WriteOrientPoints(cursor, m_record.points, m_record.UsedPointCount());
}

bool COrientDataMessage::DeserializeContent(char** cursor, const char* end)
{
    OBSDK_DISPLAY_INFO_W record;
    for (int& value : record.values)
        value = CSerializer::DeserializeInt(cursor, end);
    BoardPayload::ReadDisplayName(cursor, end, record.displayName);
    record.dimensionB = CSerializer::DeserializeInt(cursor, end);
    record.dimensionA = CSerializer::DeserializeInt(cursor, end);
    BoardPayload::ReadOrientPoints(cursor, end, record.points, record.UsedPointCount());
    m_record = record;
    return true;
}
