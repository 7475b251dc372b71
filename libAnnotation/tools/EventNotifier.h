// The process-wide hub through which the measuring tools announce that the
// user turned or resized one of them. Nothing in the program listens yet:
// the events are an open hook, and firing one without listeners does
// nothing. Listeners run synchronously inside the tool's move, on the GUI
// thread, and must not destroy the tool; the tool is passed without a
// reference being added.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlString.h"
#include "Delegate.h"

class IAnnotation4Base;

class CEventNotifier
{
public:
    CEventNotifier();
    CEventNotifier(const CEventNotifier&) = delete;
    CEventNotifier& operator=(const CEventNotifier&) = delete;
    virtual ~CEventNotifier();

    // The one notifier, made on the first call; no lock (GUI thread only).
    static boost::shared_ptr<CEventNotifier> Instance();

    // No meaning is settled for these three, and nothing fires them.
    CDelegate4<IAnnotation4Base*, float, float, CAtlString&> FourArgumentEvent;
    CDelegate1<IAnnotation4Base*> FirstObjectEvent;
    CDelegate1<IAnnotation4Base*> SecondObjectEvent;
    // A tool's new width and height (the compass passes other values).
    CDelegate3<IAnnotation4Base*, float, float> ResizeEvent;
    // A tool's new rotation in degrees.
    CDelegate2<IAnnotation4Base*, float> RotateEvent;

    static boost::shared_ptr<CEventNotifier> m_pInstance;
};
