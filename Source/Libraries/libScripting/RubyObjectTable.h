// The page objects whose addresses the host has handed to Ruby scripts. A
// script can write any Integer into an object's address variable, so an
// address is turned back into an object only through this table, which
// holds a reference to each entry: what it answers is alive, and anything it
// did not hand out gives no object.
#pragma once

#include "ComPtr.h"
#include "IAnnotation4Base.h"

#include <cstdint>
#include <map>

class CRubyObjectTable
{
public:
    static CRubyObjectTable& instance();

    // The address under which Ruby knows the object; it stays valid while the
    // entry lives. A page object's entry goes when nothing but the table
    // holds it any more (purge).
    uintptr_t handOut(IAnnotation4Base* object);
    // An object made for a script: the table keeps the reference it is
    // given, for as long as the process runs.
    uintptr_t keepForScript(CComPtr<IAnnotation4Base> object);
    // The object handed out under the address; null for anything else.
    IAnnotation4Base* resolve(uintptr_t address) const;

    // Drops the page objects that only the table still holds.
    void purge();
    void clear();
    size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        CComPtr<IAnnotation4Base> object;
        bool forScript = false;
    };

    std::map<uintptr_t, Entry> m_entries;
};
