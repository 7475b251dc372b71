/*
 * Holds the accepted flag, which starts cleared and has no reset.
 */
#include "OvlEvent.h"

OvlEvent::OvlEvent() : m_accepted(false) {}

OvlEvent::~OvlEvent() = default;

void OvlEvent::Accept()
{
    m_accepted = true;
}

bool OvlEvent::IsAccepted() const
{
    return m_accepted;
}
