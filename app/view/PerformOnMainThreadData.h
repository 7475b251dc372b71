// One request of the perform-on-main-thread channel: the work, an optional
// handle woken once it ran, and the target kept alive until then. Made by
// the channel and deleted by it after the work ran.
#pragma once

#include <QMetaType>
#include <QWaitCondition>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "IPerformOnMainThread.h"

struct PerformOnMainThreadData {
    boost::function<void()> function;
    QWaitCondition* completion = nullptr;
    boost::shared_ptr<IPerformOnMainThreadTarget> target;
};

Q_DECLARE_METATYPE(PerformOnMainThreadData*)
