/*
 * Holds the one shared notifier, creates it on the first request and hands out counted references
 * to it.
 */
#include "EventNotifier.h"

boost::shared_ptr<CEventNotifier> CEventNotifier::m_pInstance;

CEventNotifier::CEventNotifier() = default;

CEventNotifier::~CEventNotifier() = default;

boost::shared_ptr<CEventNotifier> CEventNotifier::Instance()
{
    if (!m_pInstance)
        m_pInstance.reset(new CEventNotifier());
    return m_pInstance;
}
