/*
 * Keeps a bounded array of contacts in a pooled block: construction, copying and assignment each
 * take a share of the block that the destructor gives back, while the count belongs to the single
 * list object, not to the block.
 */
#include "ContactList.h"

#include "ContactListPool.h"

namespace WhiteboardPage {

ContactList::ContactList() : m_count(0), m_items(ContactListPool::NewList())
{
}

ContactList::ContactList(const ContactList& other) : m_count(other.m_count), m_items(other.m_items)
{
    ContactListPool::RetainList(m_items);
}

ContactList& ContactList::operator=(const ContactList& other)
{
    // Retaining before releasing keeps the block in use when a list is assigned to itself or to a
    // copy sharing its block.
    ContactListPool::RetainList(other.m_items);
    ContactListPool::ReleaseList(m_items);
    m_count = other.m_count;
    m_items = other.m_items;
    return *this;
}

ContactList::~ContactList()
{
    ContactListPool::ReleaseList(m_items);
}

void ContactList::Add(Contact contact)
{
    if (m_count >= kCapacity)
        return;
    m_items[m_count++] = contact;
}

void ContactList::Delete(int index)
{
    if (index < 0 || index >= m_count)
        return;
    m_items[index] = m_items[m_count - 1];
    --m_count;
}

void ContactList::Clear()
{
    m_count = 0;
}

Contact ContactList::GetAt(int index) const
{
    if (index < 0 || index >= m_count)
        return BAD_CONTACT;
    return m_items[index];
}

void ContactList::SetAt(int index, Contact const& contact)
{
    if (index < 0 || index >= m_count)
        return;
    m_items[index] = contact;
}

int ContactList::GetCount() const
{
    return m_count;
}

} // namespace WhiteboardPage
