// The contacts of one input event, passed by reference down a page's layer
// chain; each layer deletes the contacts it consumes. Its storage is a block
// of the contact-list pool; copies share the block and its contacts.
#pragma once

#include "Contact.h"

namespace WhiteboardPage {

class ContactList
{
public:
    static const int kCapacity = 64;

    ContactList();
    ContactList(const ContactList& other);
    ContactList& operator=(const ContactList& other);
    ~ContactList();

    // Appends a copy; a contact beyond the 64th is dropped.
    void Add(Contact contact);
    // Moves the last contact into the hole: order is not kept. An index
    // outside the list is ignored.
    void Delete(int index);
    void Clear();
    // BAD_CONTACT for an index outside the list.
    Contact GetAt(int index) const;
    // An index outside the list is ignored.
    void SetAt(int index, Contact const& contact);
    int GetCount() const;

private:
    int m_count;
    Contact* m_items;
};

} // namespace WhiteboardPage
