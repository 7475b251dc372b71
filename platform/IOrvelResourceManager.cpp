// Entity clean-up shared by the resource managers.
#include "IOrvelResourceManager.h"

#include <cwchar>

namespace
{

struct Entity
{
    const wchar_t* text;
    wchar_t character;
};

const Entity kEntities[] = {{L"&quot;", L'"'}, {L"&lt;", L'<'}, {L"&gt;", L'>'}};

} // namespace

bool IOrvelResourceManager::StandardString(CAtlString& text)
{
    bool changed = false;
    // Each entity gets its own pass over the text. No replacement character occurs in another
    // entity, so the order of the table does not change the result.
    for (const Entity& entity : kEntities)
    {
        const wchar_t replacement[2] = {entity.character, 0};
        if (text.Replace(entity.text, replacement) > 0)
            changed = true;
    }
    return changed;
}

// Rewrites the buffer in place. The write position cannot pass the read position, because each
// entity is longer than the one character that replaces it: "a&lt;b" shrinks from six characters
// to three and gets a new end mark. A null buffer gives false.
bool IOrvelResourceManager::StandardString(wchar_t* buffer)
{
    if (!buffer)
        return false;
    bool changed = false;
    for (const Entity& entity : kEntities)
    {
        const size_t entityLength = wcslen(entity.text);
        wchar_t* write = buffer;
        for (const wchar_t* read = buffer; *read;)
        {
            if (wcsncmp(read, entity.text, entityLength) == 0)
            {
                *write++ = entity.character;
                read += entityLength;
                changed = true;
            }
            else
            {
                *write++ = *read++;
            }
        }
        *write = 0;
    }
    return changed;
}
