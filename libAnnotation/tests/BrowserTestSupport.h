// Test doubles for the web-page object: a browser delegate that answers a
// picture or nothing, raises its four events and records every call; a
// web-link kind over the base; redraw and thumbnail sinks that record what
// they are asked; a working folder that takes staged files; and a drawing
// context that also records filled paths.
#pragma once

#include <string>
#include <vector>

#include <QPixmap>

#include "AnnProp.h"
#include "AnnotationBrowser.h"
#include "BrowserButton.h"
#include "IAnnotationBrowserDelegate.h"
#include "IOVRequestRedraw.h"
#include "MediaObjectTestSupport.h"
#include "createorvelxmlwriter.h"

namespace browserfakes {

inline std::string PointText(PointF p)
{
    // Rounded to hundredths: turned points carry float noise.
    return QString("(%1,%2)").arg(double(qRound(p.X * 100.0f)) / 100.0).arg(double(qRound(p.Y * 100.0f)) / 100.0).toStdString();
}

class CFakeBrowserDelegate : public IAnnotationBrowserDelegate
{
public:
    bool Initialize() override
    {
        calls.push_back("initialize");
        return initializes;
    }
    void SetPosition(RectF const& page) override
    {
        positions.push_back(page);
        calls.push_back("position " + RectText(page));
    }
    boost::shared_ptr<QPixmap> Render(RectF const& page, bool, float, bool) override
    {
        ++renders;
        renderedFor.push_back(page);
        if (picture.isNull())
            return boost::shared_ptr<QPixmap>();
        return boost::shared_ptr<QPixmap>(new QPixmap(picture));
    }
    void Action(std::string const& action) override { calls.push_back("action " + action); }
    void NavigateTo(const std::string& address) override { calls.push_back("navigate " + address); }
    std::string CurrentUrl() override { return url; }
    void RegisterAppRequest(IOVRequestRedraw* request) override
    {
        sink = request;
        calls.push_back(request ? "register" : "unregister");
    }
    void SetWindowInformation(IAppWindowInformation*) override { calls.push_back("window"); }
    void OnMultiPointContact(AnnotationContactList const& list) override { contacts.push_back(list); }
    int OnMouseDown(PointF const& p, unsigned) override
    {
        calls.push_back("down " + PointText(p));
        return downAnswer;
    }
    void OnMouseMove(PointF const& p, unsigned) override { calls.push_back("move " + PointText(p)); }
    int OnMouseUp(PointF const& p, unsigned) override
    {
        calls.push_back("up " + PointText(p));
        return upAnswer;
    }
    void OnMouseWheel(PointF const& p, int delta, unsigned) override
    {
        calls.push_back("wheel " + PointText(p) + " " + std::to_string(delta));
    }
    bool ShouldShowOopsScreen() const override { return oops; }

    // The four events as the view raises them.
    void RaiseUrlChange(const std::string& to) { m_urlChange(to); }
    void RaiseStarted() { m_navigateStarted(); }
    void RaiseComplete(bool ok) { m_navigateComplete(ok); }
    void RaiseProgress(int percent) { m_navigateProgress(percent); }

    // Calls other than the position, for order checks.
    std::vector<std::string> Calls(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& call : calls)
            if (call.compare(0, prefix.size(), prefix) == 0)
                found.push_back(call);
        return found;
    }

    bool initializes = true;
    bool oops = false;
    int downAnswer = 7;
    int upAnswer = 8;
    QPixmap picture;
    std::string url;
    int renders = 0;
    std::vector<RectF> renderedFor;
    std::vector<RectF> positions;
    std::vector<std::string> calls;
    std::vector<AnnotationContactList> contacts;
    IOVRequestRedraw* sink = nullptr;
};

// The web link as its kind writes it: a "g" with the base's attributes and
// the picture child with the home address as shortcut.
class CTestBrowser : public CoAnnotationBrowser
{
public:
    explicit CTestBrowser(ITempFileManager* manager = nullptr, ANNOTATION_TYPE type = ANNOTATION_URL)
        : CoAnnotationBrowser(manager), m_type(type)
    {
        put_RawPosition(0.0f, 0.0f, 400.0f, 300.0f, false);
    }

    ANNOTATION_TYPE GetAnnotationType() override { return m_type; }
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long) override
    {
        writer->startElement("g");
        writer->WriteTextAttribute("class", "url");
        SaveBrowserToXML(mode, writer);
        SaveBackwardsCompatibleXML(writer, true);
        writer->endElement("g");
        return S_OK;
    }
    HRESULT LoadFromXML(TiXmlElement* element) override { return LoadBrowserFromXML(element); }

    void SetHome(const wchar_t* home) { m_strHomeAddress = home; }
    // The widget folder the HTML widget kind answers as property 170.
    HRESULT GetProperty(CAnnProp* property) override
    {
        if (property->m_propertyID == 170 && m_type == ANNOTATION_WIDGET) {
            static_cast<CStringProp*>(property)->m_value = widgetFolder;
            return S_OK;
        }
        return CoAnnotationBrowser::GetProperty(property);
    }
    void SetRotation(float degrees) { m_fRotation = degrees; }

    CAtlString widgetFolder;

private:
    ANNOTATION_TYPE m_type;
};

class CRecordingAdvise : public IRedrawAdvise
{
public:
    void RequestRedraw(unsigned long id) override { ids.push_back(id); }
    void RequestRedraw(tagRECT rect) override { rects.push_back(rect); }
    std::vector<unsigned long> ids;
    std::vector<tagRECT> rects;
};

class CRecordingThumbnails : public IThumbnailRedrawAdvise
{
public:
    void RequestThumbnailRedraw() override { ++requests; }
    int requests = 0;
};

// Staged files go under "images/" with the base name and their extension.
class CBrowserWorkingFolder : public CPictureWorkingFolder
{
public:
    HRESULT MoveStagingAreaFileToWorkingSet(const COrvelFilePath& source, const CAtlString& baseName,
                                            CAtlString& token) override
    {
        const QString from = ToQ(source.GetFilePathString());
        if (!QFileInfo::exists(from))
            return E_INVALIDARG;
        QDir(Root()).mkpath("images");
        QString relative = "images/" + ToQ(baseName) + "." + QFileInfo(from).suffix();
        for (int n = 1; QFileInfo::exists(PathOf(relative)); ++n)
            relative = QString("images/%1(%2).%3").arg(ToQ(baseName)).arg(n).arg(QFileInfo(from).suffix());
        if (!QFile::rename(from, PathOf(relative)))
            return E_FAIL;
        token = FromQ(relative);
        return S_OK;
    }
};

// Records filled paths (the rounded looks) beside the other calls.
class CPathRecordingContext : public CMediaRecordingContext
{
public:
    explicit CPathRecordingContext(QImage* image) : CMediaRecordingContext(image) {}
    HRESULT FillPath(SDBrush const* brush, SDGraphicsPath const* path) override
    {
        calls.push_back(BrushCall("fillpath", brush));
        return CMediaRecordingContext::FillPath(brush, path);
    }
};

struct BrowserCanvas
{
    explicit BrowserCanvas(int width = 500, int height = 500)
        : image(width, height, QImage::Format_ARGB32_Premultiplied), context(new CPathRecordingContext(&image))
    {
        image.fill(0);
    }
    CPathRecordingContext& Rec() { return *static_cast<CPathRecordingContext*>(context.get()); }
    QRgb Pixel(int x, int y) const { return image.pixel(x, y); }

    QImage image;
    boost::shared_ptr<SDGraphicsContext> context;
};

inline QPixmap Solid(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return QPixmap::fromImage(image);
}

// A named setting through property 171.
inline HRESULT PutSetting(IAnnotation4Base* object, const wchar_t* name, bool value)
{
    return object->PutProperty(CMetaProp(CAtlString(name), CBoolProp(PROPID_METAPROPERTY, value)));
}

inline bool GetSetting(IAnnotation4Base* object, const wchar_t* name)
{
    CMetaProp setting(CAtlString(name), CBoolProp(PROPID_METAPROPERTY, false));
    object->GetProperty(&setting);
    return static_cast<CBoolProp*>(setting.m_pValue)->m_value;
}

} // namespace browserfakes

using namespace browserfakes;
