// Test doubles for the object library: a working folder on a temporary
// directory, a minimal object kind that writes one element, a recording
// icon service and a GUI application for timers and pictures.
#pragma once

#include <map>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "AnnotationBase.h"
#include "AnnotationFactory.h"
#include "IAnnotationResource.h"
#include "SDGraphicsContext.h"
#include "TempFileManagerStub.h"
#include "createorvelxmlwriter.h"
#include "utf8utils.h"

inline void EnsureGuiApplication()
{
    static int argc = 1;
    static char name[] = "annotation_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
}

inline QString ToQ(const CAtlString& text)
{
    return QString(text);
}

inline CAtlString FromQ(const QString& text)
{
    return CAtlString(text);
}

// A working folder on a temporary directory that files ".xml" copies in
// "annotationmetadata" the way the document's manager does.
class CFakeTempFileManager : public CTempFileManagerStub
{
public:
    CFakeTempFileManager() { QDir(m_dir.path()).mkpath("annotationmetadata"); }

    QString Root() const { return m_dir.path(); }
    QString PathOf(const QString& token) const { return m_dir.path() + "/" + token; }

    COrvelFilePath GetPathNameForToken(const CAtlString& token) override
    {
        QString path = PathOf(ToQ(token));
        if (token.IsEmpty() || !QFileInfo::exists(path))
            return COrvelFilePath();
        return COrvelFilePath(FromQ(path));
    }

    COrvelFilePath CreateAbsoluteFilePathFromToken(const CAtlString& token) override
    {
        return COrvelFilePath(FromQ(PathOf(ToQ(token))));
    }

    HRESULT CopyFileToWorkingSet(const COrvelFilePath& source, const CAtlString& baseName,
                                 CAtlString& token) override
    {
        ++copies;
        QString from = ToQ(source.GetFilePathString());
        if (source.IsEmptyPath() || !QFileInfo::exists(from))
            return E_INVALIDARG;
        QString name = ToQ(baseName).remove('&');
        QString relative;
        if (ToQ(source.GetFileExtension()).compare(".xml", Qt::CaseInsensitive) == 0) {
            relative = "annotationmetadata/" + name + ".xml";
            for (int n = 1; QFileInfo::exists(PathOf(relative)); ++n)
                relative = QString("annotationmetadata/%1(%2).xml").arg(name).arg(n);
        } else {
            // Temporary names come again once their file is gone (they are
            // made from the process and the millisecond), so a second copy
            // may be named as the first: it gets a name of its own, as the
            // real working folder gives it.
            const QFileInfo info(from);
            relative = info.fileName();
            for (int n = 1; QFileInfo::exists(PathOf(relative)); ++n)
                relative = QString("%1(%2).%3").arg(info.completeBaseName()).arg(n).arg(info.suffix());
        }
        if (!QFile::copy(from, PathOf(relative)))
            return E_FAIL;
        token = FromQ(relative);
        lastSource = from;
        return S_OK;
    }

    COrvelDirectoryPath GetImagesDirectoryPath() override { return COrvelDirectoryPath(FromQ(PathOf("images"))); }

    int copies = 0;
    QString lastSource;

private:
    QTemporaryDir m_dir;
};

// An object kind that writes itself as one element and records its drawing.
class CFakeAnnotation : public CAnnotationBase
{
public:
    CFakeAnnotation(ITempFileManager* manager, ANNOTATION_TYPE type = ANNOTATION_SHAPE, bool canDisguise = false)
        : CAnnotationBase(manager), m_type(type), m_canDisguise(canDisguise)
    {
        ++LiveCount();
    }
    ~CFakeAnnotation() override { --LiveCount(); }

    static int& LiveCount()
    {
        static int count = 0;
        return count;
    }

    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override
    {
        if (failSave)
            return E_FAIL;
        if (NeedsLegacySave(mode))
            return SaveLegacyAnnotation(writer);
        WriteStartLinkTagIfNeeded(mode, writer, page);
        writer->startElement(ElementName());
        AddAttributes(mode, writer);
        writer->endElement(ElementName());
        WriteEndLinkTagIfNeeded(mode, writer, page);
        return S_OK;
    }

    HRESULT LoadFromXML(TiXmlElement* element) override
    {
        ++loads;
        if (failLoad)
            return E_FAIL;
        return CAnnotationBase::LoadFromXML(element);
    }

    HRESULT ParseInfoFromXML(TiXmlElement* element) override
    {
        ++infoParses;
        return CAnnotationBase::LoadFromXML(element);
    }

    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF rect, bool, float zoom) override
    {
        ++draws;
        lastDrawRect = rect;
        lastZoom = zoom;
        lastSmoothing = gc ? int(gc->GetSmoothingMode()) : -1;
        return S_OK;
    }

    ANNOTATION_TYPE GetAnnotationType() override { return m_type; }
    bool CanDisguise() const override { return m_canDisguise; }

    const char* ElementName() const
    {
        switch (m_type) {
        case ANNOTATION_TEXT:
            return "text";
        case ANNOTATION_METAFILE:
            return "g";
        default:
            return "rect";
        }
    }

    // Access to the fields the tests check.
    CAnnotationBase* Base() { return this; }
    RectF Bounds() const { return m_boundingRect; }
    void SetBounds(RectF rect) { SetBoundingRect(rect); }
    void SetFlips(bool horizontal, bool vertical)
    {
        m_bFlipHorizontal = horizontal;
        m_bFlipVertical = vertical;
    }
    void SetRotation(float angle) { m_fRotation = angle; }
    bool FlipHorizontal() const { return m_bFlipHorizontal; }
    bool FlipVertical() const { return m_bFlipVertical; }
    LONG Alpha() const { return m_alpha; }
    void SetAlpha(LONG alpha) { m_alpha = alpha; }
    LONG LockFlags() const { return m_lockFlags; }
    CAtlString Link() const { return m_strLink; }
    CAtlString GUID() const { return m_strGUID; }
    CAtlString LoadedGUID() const { return m_strLoadedGUID; }
    tagLINK_TYPE LinkType() const { return m_linkType; }
    DWORD LinkLaunch() const { return m_linkLaunch; }
    DWORD SoundLaunch() const { return m_soundLaunch; }
    LONG DownloadTag() const { return m_downloadTag; }
    ANNOTATION_ID AnnotationID() const { return m_annotationID; }
    bool LinkShow() const { return m_bLinkShow; }
    bool Cloner() const { return m_bCloner; }
    size_t DecoratorCount() const { return m_decorators.size(); }
    size_t CustomPropertyCount() const { return m_customProperties.GetCount(); }
    ULONG RefCount() const { return ULONG(m_refCount); }
    bool HasDisguiseObject() const { return bool(m_pDisguise); }

    int loads = 0;
    int infoParses = 0;
    int draws = 0;
    RectF lastDrawRect;
    float lastZoom = 0.0f;
    int lastSmoothing = -1;
    bool failLoad = false;
    bool failSave = false;

private:
    ANNOTATION_TYPE m_type;
    bool m_canDisguise;
};

// Registers a fake maker for every code the factory makes, each object
// reporting its code; removes them again when the scope ends.
class CFakeKindRegistration
{
public:
    CFakeKindRegistration()
    {
        for (int code = 0; code <= 43; ++code) {
            ANNOTATION_TYPE type = static_cast<ANNOTATION_TYPE>(code);
            CAnnotationFactory::RegisterKind(type, [type](ITempFileManager* manager) -> IAnnotation4Base* {
                return new CFakeAnnotation(manager, type);
            });
            CAnnotationFactory::RegisterToolKind(type, [type](ITempFileManager* manager, bool flag) -> IAnnotation4Base* {
                lastToolFlag = flag;
                return new CFakeAnnotation(manager, type);
            });
        }
        CAnnotationFactory::RegisterTableKind([](ITempFileManager* manager, unsigned rows, unsigned columns) -> IAnnotation4Base* {
            lastRows = rows;
            lastColumns = columns;
            return new CFakeAnnotation(manager, ANNOTATION_TABLE);
        });
    }
    ~CFakeKindRegistration()
    {
        for (int code = 0; code <= 43; ++code)
            CAnnotationFactory::UnregisterKind(static_cast<ANNOTATION_TYPE>(code));
    }

    static bool lastToolFlag;
    static unsigned lastRows;
    static unsigned lastColumns;
};

inline bool CFakeKindRegistration::lastToolFlag = false;
inline unsigned CFakeKindRegistration::lastRows = 0;
inline unsigned CFakeKindRegistration::lastColumns = 0;

inline CFakeAnnotation* AsFake(IAnnotation4Base* object)
{
    return dynamic_cast<CFakeAnnotation*>(object);
}

// Page numbers of page links: every link resolves to a fixed number.
class CFakeAnnotationResource : public IAnnotationResource
{
public:
    void DrawLinkIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) override {}
    void DrawFileLinkIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) override {}
    void DrawPageLinkIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) override {}
    void DrawSoundIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) override {}
    void DrawLockIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) override {}
    void DrawClonerIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) override {}
    void DrawDisguiseIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) override {}
    void DrawInformationIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) override {}
    void DrawObjectFlags(const CAtlString&, const boost::shared_ptr<SDGraphicsContext>&, RectF, float,
                         float) override
    {
    }
    HRESULT GetPageNumFromHyperlink(const CAtlString&, int, int& number) override
    {
        if (!resolves)
            return E_FAIL;
        number = pageNumber;
        return S_OK;
    }

    bool resolves = true;
    int pageNumber = 7;
};

// The element text an object writes in a mode.
inline CAtlStringA WriteToString(IAnnotation4Base* object, XSAVE mode, long page = 0)
{
    CComPtr<IORVELXMLWriter> writer;
    IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
    object->SaveToXML(mode, writer, page);
    return writer->get_output();
}

inline std::string Str(const CAtlStringA& text)
{
    return std::string(text.GetString());
}

inline std::string Str(const CAtlString& text)
{
    return std::string(MakeUTF8StringFromUnicodeString(text).GetString());
}
