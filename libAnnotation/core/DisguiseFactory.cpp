/*
 * Hands out ten fixed colours in turn from one shared instance and answers null to each request
 * for a disguise. CreateDisguiseFactory has to run before GetDisguiseFactory returns an instance.
 * After CleanUp, a new instance starts again at the first colour.
 */
#include "DisguiseFactory.h"

#include <cstdlib>

static CDisguiseFactory* _pDisguiseFactory = nullptr;

CDisguiseFactory::CDisguiseFactory()
    : m_nextColor(0),
      m_colors{Color(0xFFFF0000), Color(0xFF0000FF), Color(0xFFFFFF00), Color(0xFF00FF00), Color(0xFF660099),
               Color(0xFF6699FF), Color(0xFFFF6600), Color(0xFFFF00FF), Color(0xFF00FFFF), Color(0xFFFF9999)}
{
}

CDisguiseFactory* CDisguiseFactory::CreateDisguiseFactory()
{
    if (_pDisguiseFactory == nullptr)
        _pDisguiseFactory = new CDisguiseFactory();
    return _pDisguiseFactory;
}

CDisguiseFactory* CDisguiseFactory::GetDisguiseFactory()
{
    return _pDisguiseFactory;
}

void CDisguiseFactory::CleanUp()
{
    delete _pDisguiseFactory;
    // Clearing the pointer makes a repeated CleanUp harmless and lets CreateDisguiseFactory build
    // anew.
    _pDisguiseFactory = nullptr;
}

Color CDisguiseFactory::GetNextColor()
{
    Color color = m_colors[m_nextColor];
    // Index 9 steps to 0, so the eleventh call repeats the first colour.
    m_nextColor = (m_nextColor + 1) % kColorCount;
    return color;
}

IDisguise* CDisguiseFactory::GetDisguise(IDisguise::eDisguise)
{
    return nullptr;
}

IDisguise* CDisguiseFactory::GetDefaultDisguise()
{
    return nullptr;
}

IDisguise* CDisguiseFactory::GetRandomDisguise()
{
    // The draw is kept so the C library's random sequence advances as it
    // would with disguise kinds to choose from.
    (void)std::rand();
    return nullptr;
}
