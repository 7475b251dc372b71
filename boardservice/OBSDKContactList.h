// The contacts of one multi-point event of the board service.
#pragma once

#include "OBSDKContact.h"

#include <vector>

class COBSDKContactList
{
public:
    void Add(const COBSDKContact& contact) { m_contacts.push_back(contact); }
    int GetCount() const { return static_cast<int>(m_contacts.size()); }
    // Copies contact `index` into `contact` and answers true; an index out of
    // range answers false and leaves `contact` as it was.
    bool GetAt(int index, COBSDKContact& contact) const;

private:
    std::vector<COBSDKContact> m_contacts;
};
