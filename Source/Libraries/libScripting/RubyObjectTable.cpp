/*
 * Maps each address to the object handed out under it; since the entry holds a reference, the
 * address cannot pass to a new object while the entry lives.
 */
#include "RubyObjectTable.h"

CRubyObjectTable& CRubyObjectTable::instance()
{
    static CRubyObjectTable table;
    return table;
}

uintptr_t CRubyObjectTable::handOut(IAnnotation4Base* object)
{
    if (!object)
        return 0;
    const uintptr_t address = reinterpret_cast<uintptr_t>(object);
    Entry& entry = m_entries[address];
    // Handing the same object out again takes no second reference; the count in purge relies on
    // the table holding exactly one.
    if (!entry.object)
        entry.object = object;
    return address;
}

uintptr_t CRubyObjectTable::keepForScript(CComPtr<IAnnotation4Base> object)
{
    const uintptr_t address = handOut(object);
    if (address)
        m_entries[address].forScript = true;
    return address;
}

IAnnotation4Base* CRubyObjectTable::resolve(uintptr_t address) const
{
    const auto found = m_entries.find(address);
    return found == m_entries.end() ? nullptr : found->second.object.p;
}

void CRubyObjectTable::purge()
{
    for (auto at = m_entries.begin(); at != m_entries.end();) {
        IAnnotation4Base* object = at->second.object.p;
        // The pair changes nothing, but Release returns the count. With only the table holding the
        // object it is 1 and the entry goes; with a page holding it too it is 2 and the entry
        // stays.
        object->AddRef();
        const ULONG holders = object->Release();
        if (!at->second.forScript && holders <= 1)
            at = m_entries.erase(at);
        else
            ++at;
    }
}

void CRubyObjectTable::clear()
{
    m_entries.clear();
}
