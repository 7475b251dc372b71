#include "MulitPointContactMessage.h"

#include "ExceptionBase.h"
#include "Serializer.h"

using Messaging::CSerializer;

namespace {

// Reads one record field of four bytes while it fits the record; a field
// past its end stays 0.
class CRecordReader
{
public:
    CRecordReader(char** cursor, const char* end, int32_t size) : m_cursor(cursor), m_end(end), m_size(size) {}

    int32_t Int()
    {
        return Fits() ? CSerializer::DeserializeInt(m_cursor, m_end) : 0;
    }
    uint32_t UnsignedInt()
    {
        return Fits() ? CSerializer::DeserializeUnsignedInt(m_cursor, m_end) : 0;
    }
    float Float()
    {
        return Fits() ? CSerializer::DeserializeFloat(m_cursor, m_end) : 0.0f;
    }
    // Passes over what is left of the record.
    void SkipRest()
    {
        while (m_read < m_size) {
            CSerializer::DeserializeUnsignedByte(m_cursor, m_end);
            ++m_read;
        }
    }

private:
    bool Fits()
    {
        if (m_read + 4 > m_size)
            return false;
        m_read += 4;
        return true;
    }

    char** m_cursor;
    const char* m_end;
    int32_t m_size;
    int32_t m_read = 0;
};

} // namespace

int CMulitPointContactMessage::GetContentSize()
{
    return 2 * CSerializer::GetIntSize() + RECORD_SIZE * m_contacts.GetCount();
}

void CMulitPointContactMessage::SerializeContent(char** cursor)
{
    const int count = m_contacts.GetCount();
    CSerializer::SerializeInt(cursor, count);
    CSerializer::SerializeInt(cursor, RECORD_SIZE);
    for (int index = 0; index < count; ++index) {
        COBSDKContact contact;
        m_contacts.GetAt(index, contact);
        COBSDKWnd window;
        OBSDK_CONTACT_STATE state;
        unsigned long value = 0;
        int pointerId = 0;
        float reals[10];
        contact.GetContactData(window, state, value, pointerId, reals[0], reals[1], reals[2], reals[3], reals[4],
                               reals[5], reals[6], reals[7], reals[8], reals[9]);
        CSerializer::SerializeUnsignedInt(cursor, window.GetWindow());
        CSerializer::SerializeInt(cursor, state);
        CSerializer::SerializeUnsignedInt(cursor, static_cast<uint32_t>(value));
        CSerializer::SerializeInt(cursor, pointerId);
        for (float real : reals)
            CSerializer::SerializeFloat(cursor, real);
    }
}

bool CMulitPointContactMessage::DeserializeContent(char** cursor, const char* end)
{
    m_contacts.Clear();
    const int32_t count = CSerializer::DeserializeInt(cursor, end);
    const int32_t size = CSerializer::DeserializeInt(cursor, end);
    if (count <= 0)
        return true;
    // Both come from the peer: every record must be there, and take room,
    // before a contact is made for it.
    if (size < 1 || count > (end - *cursor) / size)
        throw CMalformedDataException();
    for (int32_t index = 0; index < count; ++index) {
        CRecordReader record(cursor, end, size);
        const uint32_t window = record.UnsignedInt();
        const int32_t state = record.Int();
        const uint32_t value = record.UnsignedInt();
        const int32_t pointerId = record.Int();
        float reals[10];
        for (float& real : reals)
            real = record.Float();
        record.SkipRest();
        m_contacts.Add(COBSDKContact(COBSDKWnd(window), static_cast<OBSDK_CONTACT_STATE>(state), value, pointerId,
                                     reals[0], reals[1], reals[2], reals[3], reals[4], reals[5], reals[6], reals[7],
                                     reals[8], reals[9]));
    }
    return true;
}
