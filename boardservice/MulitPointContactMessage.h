// The board service's multi-point contact message: the contacts of one
// touch event. It carries its own record size, so that a reader takes the
// fields it knows of a longer record and leaves those missing from a
// shorter one at 0.
#pragma once

#include "MessageCommonBase.h"
#include "OBSDKContactList.h"

class CMulitPointContactMessage : public CAsyncMessageBase
{
public:
    // The record this client writes: window, state, value, pointer id and
    // ten floats.
    static constexpr int RECORD_SIZE = 56;

    template <class T>
    static void Create(CSmartPointer<T>* out, int32_t messageId, const COBSDKContactList& contacts)
    {
        *out = new CMulitPointContactMessage(messageId, contacts);
    }

    // Replaces the caller's list with a copy of the message's contacts.
    void GetMulitPointContact(COBSDKContactList& contacts) const { contacts = m_contacts; }

    int GetContentSize() override;
    void SerializeContent(char** cursor) override;
    bool DeserializeContent(char** cursor, const char* end) override;

private:
    CMulitPointContactMessage(int32_t messageId, const COBSDKContactList& contacts)
        : CAsyncMessageBase(messageId), m_contacts(contacts)
    {
    }

    COBSDKContactList m_contacts;
};
