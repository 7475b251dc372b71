// One request of the perform-on-main-thread channel: the work, optional
// handles woken once it ran, and the target kept alive until then. Made by
// the channel and deleted by it after the work ran.
#pragma once

#include <QMetaType>
#include <QWaitCondition>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <memory>

#include "IPerformOnMainThread.h"

class PerformCompletion;

struct PerformOnMainThreadData {
    boost::function<void()> function;
    QWaitCondition* completion = nullptr;
    boost::shared_ptr<IPerformOnMainThreadTarget> target;
    // Set for a caller of another thread that waits: finished once the
    // function ran.
    std::shared_ptr<PerformCompletion> finished;
};

Q_DECLARE_METATYPE(PerformOnMainThreadData*)
