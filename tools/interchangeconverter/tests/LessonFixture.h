// Lessons for the exporter's tests, built and saved through the document
// library, and the package it writes read back: its entries and its content
// file with the exported ids replaced by their order of appearance.
#pragma once

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "CFSDocumentParent.h"
#include "FoliosetDocument.h"
#include "IGroupListModel.h"
#include "IGroupModel.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "NotePageModel.h"
#include "ParseFSFile.h"
#include "TextSpansLinux.h"
#include "xmlannotation.h"
#include "ziphelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QApplication>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// A temporary folder of this test process's own, for itself and the
// programs it starts: lessons' working folders live below the temporary
// folder, and other processes of the machine clear what they find there.
inline void UsePrivateTemporaryFolder()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    char folder[] = "/tmp/interchangeconverter-tests-XXXXXX";
    if (::mkdtemp(folder) == nullptr)
        return;
    ::setenv("TMPDIR", folder, 1);
    static const std::string kept(folder);
    std::atexit([] { QDir(QString::fromStdString(kept)).removeRecursively(); });
}

// Text objects lay themselves out with widgets.
inline void EnsureGuiApplication()
{
    UsePrivateTemporaryFolder();
    static int argc = 1;
    static char name[] = "interchangeconverter_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
    RegisterBuiltInAnnotationKinds();
}

// A lesson in the making: its first page exists from the start.
class LessonBuilder
{
public:
    LessonBuilder()
    {
        EnsureGuiApplication();
        document = CreateFoliosetDocument(CAtlString(L"untitled"), &parent, COrvelDirectoryPath(), COrvelFilePath(),
                                          COrvelFilePath(), -1);
        EXPECT_TRUE(document);
        EXPECT_EQ(document->InitializeNewEmptyFolioset(), S_OK);
    }

    PAGE_ID Page(unsigned index)
    {
        return document->GetGroupListModel()->GetAllGroups()->GetIDFromIndex(index);
    }

    PAGE_ID AddPage() { return document->GetPageListController()->AddPage(static_cast<unsigned>(-1)); }

    boost::shared_ptr<INotePageModel> Model(unsigned page)
    {
        return document->GetPageListModel()->GetPageModel(Page(page));
    }

    // An object of the page format, made from its element.
    CComPtr<IAnnotation4Base> FromXml(const char* xml)
    {
        IAnnotation4Base* made = nullptr;
        EXPECT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml, document->GetTempFileManager(), &made, false),
                  S_OK)
            << xml;
        CComPtr<IAnnotation4Base> object;
        object.Attach(made);
        return object;
    }

    CComPtr<IAnnotation4Base> Text(const wchar_t* text)
    {
        CFontInfo font(L"Liberation Sans", 0, 20.0f, true, false, true, 0x563412);
        return CTextHelper::CreateTextAnnotation(CAtlString(text), &font, document->GetTempFileManager(), 400, 100,
                                                 false);
    }

    ANNOTATION_ID Place(unsigned page, IAnnotation4Base* object)
    {
        EXPECT_TRUE(object != nullptr);
        if (object == nullptr)
            return -1;
        const boost::shared_ptr<INotePageController> controller =
            document->GetPageListController()->GetPageController(Page(page));
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        EXPECT_EQ(controller->AddToForeground(id, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)), S_OK);
        return id;
    }

    ANNOTATION_ID Place(unsigned page, const char* xml) { return Place(page, FromXml(xml)); }

    ANNOTATION_ID Group(unsigned page, std::initializer_list<ANNOTATION_ID> members)
    {
        CAtlArray<ANNOTATION_ID> ids, left;
        for (ANNOTATION_ID id : members)
            ids.Add(id);
        ANNOTATION_ID group = -1;
        EXPECT_EQ(document->GetPageListController()->GetPageController(Page(page))->DoGroup(ids, left, POINTER_ID(-1),
                                                                                          group),
                  S_OK);
        return group;
    }

    QString Save(const QString& path)
    {
        EXPECT_EQ(document->SaveToFoliosetFile(COrvelFilePath(CAtlString(path)), nullptr, false, false), S_OK);
        return path;
    }

    CFSDocumentParent parent;
    boost::shared_ptr<CFoliosetDocument> document;
};

// The content file of a package with every generated id ("annotation.",
// "link.", "paragraph." and 25 characters) replaced by its kind and its
// number in order of first appearance, so that runs compare.
inline QString NormalisedIds(QString xml)
{
    static const QRegularExpression generated("\\b(annotation|link|paragraph)\\.[0-9A-V]{25}\\b");
    QMap<QString, QString> names;
    QString out;
    int last = 0;
    QRegularExpressionMatchIterator it = generated.globalMatch(xml);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        QString& name = names[match.captured(0)];
        if (name.isEmpty())
            name = QString("%1#%2").arg(match.captured(1)).arg(names.size());
        out += xml.mid(last, match.capturedStart() - last) + name;
        last = match.capturedEnd();
    }
    return out + xml.mid(last);
}

inline QString PackageEntry(const QString& package, const char* entry)
{
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!CZipHelper::UnzipToMemory(COrvelFilePath(CAtlString(package)), CAtlString(entry), data, size))
        return QString();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    free(data);
    return text;
}

// Exports the lesson and answers the package's content file, ids as is.
inline QString ExportContent(const QString& lesson, const QString& package, HRESULT* result = nullptr)
{
    ParseFSFile exporter;
    const HRESULT done = exporter.Process(CAtlString(lesson), CAtlString(package));
    if (result)
        *result = done;
    EXPECT_EQ(done, S_OK);
    return PackageEntry(package, "content.xml");
}
