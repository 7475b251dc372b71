// The contacts of one multi-point event of the board service, in arrival
// order.
#pragma once

#include "OBSDKContact.h"

#include <vector>

class COBSDKContactList
{
public:
    COBSDKContactList() = default;
    COBSDKContactList(const COBSDKContactList& other) = default;
    virtual ~COBSDKContactList();
    COBSDKContactList& operator=(const COBSDKContactList& other) = default;

    void Add(const COBSDKContact& contact) { m_contacts.push_back(contact); }
    void Clear() { m_contacts.clear(); }
    int GetCount() const { return static_cast<int>(m_contacts.size()); }
    // Copies contact `index` into `contact` and answers true; an index out of
    // range answers false and leaves `contact` as it was.
    bool GetAt(int index, COBSDKContact& contact) const;
    // Turns each contact's position from screen coordinates into those of
    // its own window, truncated to whole pixels.
    void ConvertXYFromScreenToWindow();

private:
    std::vector<COBSDKContact> m_contacts;
};
