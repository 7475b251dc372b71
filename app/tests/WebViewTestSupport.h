// A browser delegate that writes down every call it gets, and a factory
// that hands out such delegates, registered while the guard lives.
#pragma once

#include "IAnnotationBrowserDelegate.h"
#include "IAnnotationBrowserFactory.h"
#include "annotationhelper.h"

#include <QPixmap>

#include <boost/make_shared.hpp>
#include <QString>
#include <QStringList>

class IAppWindowInformation;
class IOVRequestRedraw;

class RecordingBrowserDelegate : public IAnnotationBrowserDelegate
{
public:
    bool Initialize() override { return note("Initialize"); }
    void SetPosition(RectF const& r) override
    {
        note(QString("SetPosition %1,%2 %3x%4").arg(r.X).arg(r.Y).arg(r.Width).arg(r.Height));
    }
    boost::shared_ptr<QPixmap> Render(RectF const&, bool, float, bool) override { return page; }
    void Action(std::string const& action) override { note("Action " + QString::fromStdString(action)); }
    void NavigateTo(const std::string& url) override
    {
        address = url;
        note("NavigateTo " + QString::fromStdString(url));
    }
    std::string CurrentUrl() override { return address; }
    void OnKeyDown(unsigned key, unsigned a, unsigned b, unsigned character) override
    {
        note(QString("OnKeyDown %1 %2 %3 %4").arg(key).arg(a).arg(b).arg(character));
    }
    void OnKeyUp(unsigned key, unsigned modifiers) override { note(QString("OnKeyUp %1 %2").arg(key).arg(modifiers)); }
    void RegisterAppRequest(IOVRequestRedraw* sink) override
    {
        redraw = sink;
        note(sink ? "RegisterAppRequest" : "RegisterAppRequest null");
    }
    void SetWindowInformation(IAppWindowInformation* window) override
    {
        information = window;
        note(window ? "SetWindowInformation" : "SetWindowInformation null");
    }
    void SetFocus(bool focus) override { note(QString("SetFocus %1").arg(focus)); }
    PFCURSOR CurrentCursor() override { return cursor; }
    int OnMouseDown(PointF const& p, unsigned m) override { return note(mouse("OnMouseDown", p, m)); }
    void OnMouseMove(PointF const& p, unsigned m) override { note(mouse("OnMouseMove", p, m)); }
    int OnMouseUp(PointF const& p, unsigned m) override { return note(mouse("OnMouseUp", p, m)); }
    void OnMouseWheel(PointF const& p, int delta, unsigned m) override
    {
        note(mouse("OnMouseWheel", p, m) + QString(" %1").arg(delta));
    }
    void OnDoubleClick(PointF const& p, unsigned m) override { note(mouse("OnDoubleClick", p, m)); }

    QStringList calls;
    std::string address;
    PFCURSOR cursor = 0;
    boost::shared_ptr<QPixmap> page;
    IOVRequestRedraw* redraw = nullptr;
    IAppWindowInformation* information = nullptr;

private:
    bool note(const QString& call)
    {
        calls << call;
        return true;
    }
    static QString mouse(const char* name, PointF const& p, unsigned modifiers)
    {
        return QString("%1 %2,%3 %4").arg(name).arg(p.X).arg(p.Y).arg(modifiers);
    }
};

class RecordingBrowserFactory : public IAnnotationBrowserFactory
{
public:
    boost::shared_ptr<IAnnotationBrowserDelegate> CreateBrowserDelegate() override
    {
        made.push_back(boost::shared_ptr<RecordingBrowserDelegate>(new RecordingBrowserDelegate));
        return made.back();
    }
    std::vector<boost::shared_ptr<RecordingBrowserDelegate>> made;
};

// Registers a recording factory for the guard's life; none afterwards.
class RecordingBrowserFactoryGuard
{
public:
    RecordingBrowserFactoryGuard() : factory(new RecordingBrowserFactory)
    {
        CAnnotationManipulator::SetBrowserFactory(factory);
    }
    ~RecordingBrowserFactoryGuard()
    {
        CAnnotationManipulator::SetBrowserFactory(boost::shared_ptr<IAnnotationBrowserFactory>());
    }
    RecordingBrowserDelegate& last() const { return *factory->made.back(); }
    boost::shared_ptr<RecordingBrowserFactory> factory;
};
