// Fakes of the document services' data provider and converter of outside
// data, installed through the external-data factory. Both record what they
// are asked in one shared log; a provider owns the preview and gallery-item
// files it writes and deletes them when it goes, as the real one does.
#pragma once

#include "AnnProp.h"
#include "AnnotationArray.h"
#include "ExternalDataConverter.h"
#include "ExternalDataFactory.h"
#include "ExternalDataProvider.h"
#include "IAnnotation4Base.h"
#include "ICrossPlatformClipboard.h"
#include "IFoliosetDocument.h"
#include "ITempFileManager.h"
#include "UndoRedoManager.h"
#include "QMimeDataUtils.h"
#include "createorvelxmlwriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QString>
#include <QStringList>

#include <boost/make_shared.hpp>

#include <functional>
#include <tinyxml.h>
#include <string>
#include <vector>

struct ExternalDataLog
{
    QString folder;  // where providers write their files
    std::vector<std::string> calls;
    int providersAlive = 0;
    int nextFile = 0;

    // What the converter saw of the adaptor.
    bool sawOwnXml = false;
    CAtlStringA ownXml;
    HRESULT loadResult = S_OK;
    unsigned objectsLoaded = 0;
    QStringList stagedFiles;
    // The place and records of the last insertion.
    PointF point;
    int pageIndex = -1;
    bool centre = false;
    bool keepInView = false;
    int sorterIndex = -1;
    tagUNDOREDOTYPE sorterType = tagUNDOREDOTYPE(0);
    int statusDuringInsert = -1;
    // What the converter's set-up answers.
    HRESULT initializeResult = S_OK;
    // Answer as the real converter does: with the result of copying the
    // data's files in (initializeResult still wins when it is a failure).
    bool answerTheCopy = false;
    // Run inside AddExternalDataToPage: the test's change to the document.
    std::function<void(IFoliosetDocument&)> onAddToPage;

    // No fake may outlive the log it writes to (see releaseCurrentProvider).
    ~ExternalDataLog();
};

// The provider of the last copy or drag stays the program's until the next
// writer replaces it, since its files are what the clipboard names. A test
// that made fakes lets go of it while their log still exists: the factory
// goes, and a writer then replaces the provider with none.
inline void releaseCurrentProvider()
{
    ExternalDataFactory::Set(boost::shared_ptr<IExternalDataFactory>());
    QMimeData none;
    MimeUtils::fillMimeDataWithGroupModelData(&none, boost::shared_ptr<IGroupModel>());
}

inline ExternalDataLog::~ExternalDataLog()
{
    if (providersAlive == 0)
        return;
    ADD_FAILURE() << "a fake data provider outlives its log: the test did not release it";
    releaseCurrentProvider();
}

class CFakeExternalDataProvider : public CExternalDataProvider
{
public:
    CFakeExternalDataProvider(ExternalDataLog& log, const std::string& kind, size_t items)
        : m_log(log), m_kind(kind), m_items(items)
    {
        ++m_log.providersAlive;
        m_log.calls.push_back("provider " + kind);
    }
    ~CFakeExternalDataProvider() override
    {
        for (const QString& file : m_files)
            QFile::remove(file);
        --m_log.providersAlive;
    }

    void SetObjects(CAnnotationArray& objects)
    {
        for (size_t i = 0; i < objects.GetCount(); ++i)
            m_objects.Add(objects[i]);
    }

    bool HasText() override
    {
        CStringProp text(27, CAtlString());
        return m_objects.GetCount() == 1 && SUCCEEDED(m_objects[0]->GetProperty(&text));
    }
    bool HasAnnotationXMLFromMyself() override { return m_objects.GetCount() > 0; }
    CAtlStringA GetAnnotationXMLFromMyself() override
    {
        CAtlStringA xml("<svg>");
        for (size_t i = 0; i < m_objects.GetCount(); ++i) {
            CComPtr<IORVELXMLWriter> writer;
            IORVELXMLWriter::CreateORVELXMLWriterOnString(&writer);
            m_objects[i]->SaveToXML(XSAVE(0), writer, 0);
            xml += writer->get_output();
        }
        return xml + "</svg>";
    }
    CAtlStringA GetPageXMLFromMyself() override { return CAtlStringA(("<svg kind=\"" + m_kind + "\"/>").c_str()); }
    CAtlStringA GetGroupXMLFromMyself() override { return CAtlStringA("<group title=\"G\" id=\"group1\"/>"); }
    void GetGalleryItemFiles(COrvelFilePathArray& files) override
    {
        if (m_items > 0 && m_itemFiles.isEmpty())
            for (size_t i = 0; i < m_items; ++i)
                m_itemFiles << write("folioset", ".galleryitem", "item");
        files.RemoveAll();
        for (const QString& file : m_itemFiles)
            files.Add(COrvelFilePath(CAtlString(file)));
    }
    COrvelFilePath GetPreviewPNG() override
    {
        if (m_preview.isEmpty()) {
            m_preview = name("fskpreviewimage", ".png");
            QImage image(4, 3, QImage::Format_ARGB32);
            image.fill(Qt::red);
            image.save(m_preview, "PNG");
            m_files << m_preview;
        }
        return COrvelFilePath(CAtlString(m_preview));
    }

private:
    QString name(const char* base, const char* extension)
    {
        return QStringLiteral("%1/%2%3%4").arg(m_log.folder).arg(QLatin1String(base)).arg(++m_log.nextFile).arg(
            QLatin1String(extension));
    }
    QString write(const char* base, const char* extension, const QByteArray& content)
    {
        const QString path = name(base, extension);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        m_files << path;
        return path;
    }

    ExternalDataLog& m_log;
    std::string m_kind;
    size_t m_items;
    CAnnotationArray m_objects;
    QString m_preview;
    QStringList m_itemFiles;
    QStringList m_files;
};

// Reads the data as the real converter does: the program's own object XML
// when the adaptor offers it, else the files it stages.
class CFakeExternalDataConverter : public CExternalDataConverter
{
public:
    explicit CFakeExternalDataConverter(ExternalDataLog& log) : m_log(log) {}

    HRESULT InitializeToTempFileManager(ITempFileManager* files, ICrossPlatformClipboard* data,
                                        IFileConverter* runner, ICommandUiDelegate* delegate,
                                        CAnnotationArray& objects, bool) override
    {
        m_log.calls.push_back(std::string("initialize") + (runner ? " runner" : "") + (delegate ? " delegate" : ""));
        HRESULT copied = S_OK;
        data->AttachTempFileManager(boost::shared_ptr<ITempFileManager>());
        m_log.sawOwnXml = data->HasAnnotationXMLFromMyself();
        if (m_log.sawOwnXml && SUCCEEDED(data->GetAnnotationXMLFromMyself(m_log.ownXml))) {
            TiXmlDocument xml;
            xml.Parse(m_log.ownXml.GetString());
            m_log.loadResult = files->LoadAnnotationsFromPrivateClipboardFormat(xml.RootElement(), objects);
            m_log.objectsLoaded = static_cast<unsigned>(objects.GetCount());
        } else if (data->HasFiles()) {
            const COrvelDirectoryPath staging(CAtlString(m_log.folder + QStringLiteral("/staging")));
            QDir().mkpath(QString(staging.GetDirectoryPathString()));
            CAtlArray<COrvelFilePath> staged;
            copied = data->CopyFilesToFolder(staging, staged);
            for (size_t i = 0; i < staged.GetCount(); ++i)
                m_log.stagedFiles << QString(staged[i].GetFilePathString());
        }
        data->Release();
        if (m_log.answerTheCopy && SUCCEEDED(m_log.initializeResult))
            return copied;
        return m_log.initializeResult;
    }
    HRESULT AddExternalDataToPage(PointF point, const boost::shared_ptr<IFoliosetDocument>& document, int pageIndex,
                                  bool centre, bool keepInView, CAtlArray<ANNOTATION_ID>& newIds, CAtlString, bool,
                                  bool, bool, bool) override
    {
        m_log.calls.push_back("add to page");
        m_log.point = point;
        m_log.pageIndex = pageIndex;
        m_log.centre = centre;
        m_log.keepInView = keepInView;
        m_log.statusDuringInsert = document->GetUndoRedoManager()->GetStatusCommand(POINTER_ID(-1));
        if (m_log.onAddToPage)
            m_log.onAddToPage(*document);
        newIds.Add(ANNOTATION_ID(41));
        return S_OK;
    }
    HRESULT AddExternalDataToSidePageSorter(tagUNDOREDOTYPE type, PointF point,
                                            const boost::shared_ptr<IFoliosetDocument>&, tagGROUPID, int index, bool,
                                            bool) override
    {
        m_log.calls.push_back("add to page list");
        m_log.point = point;
        m_log.sorterType = type;
        m_log.sorterIndex = index;
        return S_OK;
    }

private:
    ExternalDataLog& m_log;
};

class CFakeExternalDataFactory : public IExternalDataFactory
{
public:
    explicit CFakeExternalDataFactory(ExternalDataLog& log) : m_log(log) {}

    CExternalDataProvider* CreateProvider(CAnnotationArray& objects, POINTER_ID) override
    {
        CFakeExternalDataProvider* provider = new CFakeExternalDataProvider(m_log, "objects", objects.GetCount());
        provider->SetObjects(objects);
        return provider;
    }
    CExternalDataProvider* CreateProvider(const boost::shared_ptr<INotePageModel>&) override
    {
        return new CFakeExternalDataProvider(m_log, "page", 1);
    }
    CExternalDataProvider* CreateProvider(
        const boost::shared_ptr<CAtlArray<boost::shared_ptr<INotePageModel>>>& pages) override
    {
        return new CFakeExternalDataProvider(m_log, "pages", pages ? pages->GetCount() : 0);
    }
    CExternalDataProvider* CreateProvider(const boost::shared_ptr<IGroupModel>&) override
    {
        return new CFakeExternalDataProvider(m_log, "group", 0);
    }
    CExternalDataConverter* CreateConverter(bool, unsigned long, unsigned long) override
    {
        m_log.calls.push_back("converter");
        return new CFakeExternalDataConverter(m_log);
    }

private:
    ExternalDataLog& m_log;
};
