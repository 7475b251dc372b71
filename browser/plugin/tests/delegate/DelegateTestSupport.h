// A browser delegate made as the main program gets it, from the manager,
// with the scripted renderer behind it.
#pragma once

#include "BrowserMainProcess.h"
#include "PluginTestSupport.h"
#include "QtBrowserManager.h"
#include "QtWebkitViewDelegate.h"

#include <gtest/gtest.h>

class DelegateTest : public ::testing::Test
{
protected:
    void make()
    {
        holder = manager.CreateBrowserDelegate();
        delegate = static_cast<CQtWebkitViewDelegate*>(holder.get());
    }

    // Initialised, its renderer connected and given the (empty) address.
    void startConnected()
    {
        make();
        ASSERT_TRUE(delegate->Initialize());
        ASSERT_TRUE(log.waitFor("connected"));
        ASSERT_TRUE(log.waitFor("LoadUrl '' 0 '' 0"));
    }

    // The renderer's log from the first line equal to from on, without it.
    QStringList eventsAfter(const QString& from) const
    {
        const QStringList events = log.events();
        const int at = events.indexOf(from);
        return at < 0 ? QStringList() : events.mid(at + 1);
    }

    // Waits for a marker key release to come back, so that everything
    // sent before it has arrived.
    void mark(unsigned key)
    {
        delegate->OnKeyUp(key, 0);
        const QString line = QString("KeyUp %1 0 %1").arg(key);
        ASSERT_TRUE(log.waitFor(line)) << line.toStdString();
    }

    // What the renderer received between two markers.
    QStringList between(unsigned first, unsigned last) const
    {
        const QStringList events = log.events();
        const int from = events.indexOf(QString("KeyUp %1 0 %1").arg(first));
        const int to = events.indexOf(QString("KeyUp %1 0 %1").arg(last));
        return from < 0 || to < from ? QStringList() : events.mid(from + 1, to - from - 1);
    }

    PluginTesting::RendererLog log;
    QtBrowserManager manager;
    boost::shared_ptr<IAnnotationBrowserDelegate> holder;
    CQtWebkitViewDelegate* delegate = nullptr;
    PluginTesting::RecordingRedraw redraw;
    PluginTesting::RecordingWindowInformation window;
};
