// Fakes for the view's insert, drop, menu, recognition, link and download
// tests: services whose dialogs, warnings, converter runs, themes, scripts
// and table recogniser a test scripts; a page surface that records the
// table commands and drag calls; a converter of outside data that reports
// scripted ids or starts a "download"; and a view whose menus and drags do
// not block.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QDrag>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include "AnnotationArray.h"
#include "ExternalDataConverter.h"
#include "ExternalDataFactory.h"
#include "ICrossPlatformClipboard.h"
#include "IAnnotation4Base.h"
#include "ITableRecognizer.h"
#include "WhiteBoardView.h"
#include "WhiteBoardViewTestSupport.h"

class CContentPage : public CFakeViewPage
{
public:
    HRESULT OnTableAction(CMD_TABLE code) override
    {
        tableCodes.push_back(int(code));
        return S_OK;
    }
    void OnDragEnter(FSK_DRAG_TYPE type, const boost::shared_ptr<SDImage>&, bool copy, tagPOINT) override
    {
        drags.push_back("enter " + std::to_string(int(type)) + (copy ? " copy" : ""));
    }
    bool OnDragOver(FSK_DRAG_TYPE type, bool copy, tagPOINT) override
    {
        drags.push_back("over " + std::to_string(int(type)) + (copy ? " copy" : ""));
        return true;
    }
    void OnDragLeave() override { drags.push_back("leave"); }
    CPoint RemoveDragDropFeedback(tagPOINT p) override
    {
        drags.push_back("remove feedback");
        return CPoint(p.x + dropShift, p.y + dropShift);
    }
    bool IsDropOnContainer(FSK_DRAG_TYPE, tagPOINT) override { return container; }
    HRESULT HandleDropOnContainer(FSK_DRAG_TYPE, tagPOINT, const COrvelFilePathArray&, bool objects,
                                  POINTER_ID) override
    {
        drags.push_back(std::string("container ") + (objects ? "objects" : "files"));
        return containerAnswer;
    }
    bool OnDropMoveMyAnnotations(tagPOINT) override
    {
        drags.push_back("move mine");
        return true;
    }
    bool GetPageAtPoint(CPoint, PAGE_ID, int& index, PAGE_ID& page) override
    {
        index = 0;
        page = pageAtPoint;
        return !pageAtPoint.IsEmpty();
    }
    void ReplaceFeedbackImage(CPoint, const boost::shared_ptr<SDImage>& image) override
    {
        feedbackImages.push_back(image);
    }
    HRESULT OnShowAllLinks(unsigned long start) override
    {
        drags.push_back("show links " + std::to_string(start));
        return S_OK;
    }

    std::vector<int> tableCodes;
    std::vector<std::string> drags;
    bool container = false;
    HRESULT containerAnswer = E_FAIL;
    int dropShift = 0;
    PAGE_ID pageAtPoint;
    std::vector<boost::shared_ptr<SDImage>> feedbackImages;
};

// A recogniser that answers a scripted table and counts the lines it got.
class CScriptedRecognizer : public ITableRecognizer
{
public:
    void AddLine(const CAtlArray<tagPenPointF>& points) override { lines.push_back(points.GetCount()); }
    bool CanBeRecognizeAsOutline(CComPtr<IAnnotation4Base>&) override { return true; }
    CComPtr<IAnnotation4Base> Recognize() override { return table; }

    std::vector<size_t> lines;
    CComPtr<IAnnotation4Base> table;
};

class CContentServices : public CFakeViewServices
{
public:
    boost::shared_ptr<IWhiteboardPage3> CreatePage(const tagWBStrings&,
                                                   const boost::shared_ptr<IFoliosetDocument>&) override
    {
        boost::shared_ptr<CContentPage> page(new CContentPage());
        contentPages.push_back(page);
        pages.push_back(page);
        return page;
    }
    ViewSoundDialogAnswer ExecSoundDialog(QWidget*, const CAtlString& file, bool corner, bool) override
    {
        soundShown = file;
        soundCorner = corner;
        ++soundDialogs;
        return soundAnswer;
    }
    ViewLinkDialogAnswer ExecLinkDialog(const CAtlString& link, const IFoliosetDocumentPtr&, int, bool) override
    {
        linkShown = link;
        ++linkDialogs;
        return linkAnswer;
    }
    int ShowWarning(QWidget*, const QString& text, int) override
    {
        warnings.push_back(text.toStdString());
        if (onWarning)
            onWarning();
        return warningAnswer;
    }
    bool ConvertFile(const COrvelFilePath& from, const COrvelFilePath& to) override
    {
        conversions.push_back(QString(from.GetFilePathString()).toStdString());
        if (!convertSucceeds)
            return false;
        QFile out(QString(to.GetFilePathString()));
        return out.open(QIODevice::WriteOnly) && out.write("ID3") == 3;
    }
    void ThemeRequest(ViewThemeRequest request, const IFoliosetDocumentPtr&, const COrvelFilePath& path,
                      CGalleryObject*) override
    {
        themeRequests.push_back(std::to_string(int(request)) + " " + QString(path.GetFilePathString()).toStdString());
    }
    bool LaunchScreenSnapper() override
    {
        ++snapperLaunches;
        return true;
    }
    bool HasScriptService() override { return scriptService; }
    void RunScript(const CAtlStringA& script) override { scripts.push_back(script.GetString()); }
    boost::shared_ptr<ITableRecognizer> CreateTableRecognizer(ITempFileManager*) override { return recognizer; }

    boost::shared_ptr<CContentPage> page() const { return contentPages.empty() ? nullptr : contentPages.back(); }

    std::vector<boost::shared_ptr<CContentPage>> contentPages;
    ViewSoundDialogAnswer soundAnswer;
    CAtlString soundShown;
    bool soundCorner = false;
    int soundDialogs = 0;
    ViewLinkDialogAnswer linkAnswer;
    CAtlString linkShown;
    int linkDialogs = 0;
    std::vector<std::string> warnings;
    int warningAnswer = 0;
    std::function<void()> onWarning;
    std::vector<std::string> conversions;
    bool convertSucceeds = true;
    std::vector<std::string> themeRequests;
    int snapperLaunches = 0;
    bool scriptService = true;
    std::vector<std::string> scripts;
    boost::shared_ptr<CScriptedRecognizer> recognizer;
};

// What the fake converter was asked, and what it answers.
struct ConverterScript {
    std::vector<std::string> calls;
    // Objects the converter "adds" to the current page: made by the test,
    // added through the controller so that they are real page objects.
    std::function<void(CAtlArray<ANNOTATION_ID>&)> add;
    bool startsDownload = false;
    // How taking the files in went (a file left out answers a failure).
    HRESULT setup = S_OK;
    PointF point;
    int pageIndex = -1;
};

class CScriptedConverter : public CExternalDataConverter
{
public:
    explicit CScriptedConverter(ConverterScript& script) : m_script(script) {}

    HRESULT InitializeToTempFileManager(ITempFileManager*, ICrossPlatformClipboard* data, IFileConverter*,
                                        ICommandUiDelegate* delegate, CAnnotationArray&, bool) override
    {
        CAtlArray<COrvelFilePath> files;
        std::string names;
        if (data->HasFiles()) {
            // What the data names, without copying anything.
            QTemporaryDir staging;
            data->CopyFilesToFolder(COrvelDirectoryPath(CAtlString(staging.path())), files);
            for (size_t i = 0; i < files.GetCount(); ++i)
                names += " " + QString(files[i].GetFileName()).toStdString();
        }
        m_script.calls.push_back("initialize" + names + (delegate ? " delegate" : ""));
        return m_script.setup;
    }
    HRESULT AddExternalDataToPage(PointF point, const boost::shared_ptr<IFoliosetDocument>&, int pageIndex, bool,
                                  bool, CAtlArray<ANNOTATION_ID>& ids, CAtlString, bool, bool, bool, bool) override
    {
        m_script.calls.push_back("add");
        m_script.point = point;
        m_script.pageIndex = pageIndex;
        if (m_script.add)
            m_script.add(ids);
        return S_OK;
    }
    HRESULT AddExternalDataToSidePageSorter(tagUNDOREDOTYPE, PointF, const boost::shared_ptr<IFoliosetDocument>&,
                                            tagGROUPID, int, bool, bool) override
    {
        return S_OK;
    }
    bool HandleFileDownload(const boost::shared_ptr<IFoliosetDocument>&, CPoint, ICrossPlatformClipboard*,
                            IFileConverter*, IAnnotationDownloadHelper* helper) override
    {
        m_script.calls.push_back(std::string("download?") + (helper ? " helper" : ""));
        return m_script.startsDownload;
    }
    HRESULT InitializeToFolder(const COrvelDirectoryPath& folder, ICrossPlatformClipboard*, IFileConverter*,
                               const boost::shared_ptr<SDImage>& image, ICommandUiDelegate*, CAnnotationArray&) override
    {
        m_script.calls.push_back("folder " + QString(folder.GetDirectoryPathString()).toStdString() +
                                 (image ? " image" : " no image"));
        return S_OK;
    }
    void HandleDragForDownload(const boost::shared_ptr<IFoliosetDocument>&, const CAtlString& url) override
    {
        m_script.calls.push_back("drag download " + QString(url).toStdString());
    }
    HRESULT ReplaceAnnotations(IDocumentGalleryDownload*, CAtlArray<ANNOTATION_ID>& ids) override
    {
        m_script.calls.push_back("replace");
        if (m_script.add)
            m_script.add(ids);
        return S_OK;
    }
    bool RestartFileDownload(const boost::shared_ptr<IFoliosetDocument>&, CComPtr<IAnnotation4Base>&,
                             IFileConverter*, IAnnotationDownloadHelper*) override
    {
        m_script.calls.push_back("restart");
        return true;
    }

private:
    ConverterScript& m_script;
};

class CScriptedConverterFactory : public IExternalDataFactory
{
public:
    explicit CScriptedConverterFactory(ConverterScript& script) : m_script(script) {}
    CExternalDataProvider* CreateProvider(CAnnotationArray&, POINTER_ID) override { return nullptr; }
    CExternalDataProvider* CreateProvider(const boost::shared_ptr<INotePageModel>&) override { return nullptr; }
    CExternalDataProvider* CreateProvider(const boost::shared_ptr<CAtlArray<boost::shared_ptr<INotePageModel>>>&) override
    {
        return nullptr;
    }
    CExternalDataProvider* CreateProvider(const boost::shared_ptr<IGroupModel>&) override { return nullptr; }
    CExternalDataConverter* CreateConverter(bool, unsigned long, unsigned long) override
    {
        return new CScriptedConverter(m_script);
    }

private:
    ConverterScript& m_script;
};

// Menus are recorded, not run; a test may pick an entry by its text, whose
// slot then runs as from the menu. Outward drags end as the test says.
class CContentView : public CWhiteBoardView
{
public:
    using CWhiteBoardView::CWhiteBoardView;

    void execMenu(QMenu* menu, const QPoint& global) override
    {
        shownAt = global;
        entries.clear();
        record(menu, QString());
        if (!choose.isEmpty())
            trigger(menu, choose);
    }
    QObject* dragSource(const QDropEvent*) const override { return fromSelf ? const_cast<CContentView*>(this) : source; }
    using CWhiteBoardView::dragEnterEvent;
    using CWhiteBoardView::dragLeaveEvent;
    using CWhiteBoardView::dragMoveEvent;
    using CWhiteBoardView::dropEvent;

    Qt::DropAction runDrag(QDrag* drag) override
    {
        dragFormats = drag->mimeData() ? drag->mimeData()->formats() : QStringList();
        delete drag;
        return dragEnd;
    }

    // "text" for an enabled entry, "(text)" for a disabled one, "-" for a
    // separator; submenu entries are prefixed with their holder's text.
    std::vector<std::string> entries;
    QPoint shownAt;
    QString choose;
    Qt::DropAction dragEnd = Qt::IgnoreAction;
    // The drag comes from this view, or from the given widget (null: from
    // another program).
    bool fromSelf = false;
    QObject* source = nullptr;
    QStringList dragFormats;

private:
    void record(QMenu* menu, const QString& prefix)
    {
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) {
                entries.push_back("-");
                continue;
            }
            const QString text = prefix + action->text();
            entries.push_back((action->isEnabled() ? text : QStringLiteral("(%1)").arg(text)).toStdString());
            if (action->menu())
                record(action->menu(), text + QStringLiteral(" > "));
        }
    }
    static bool trigger(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                action->trigger();
                return true;
            }
            if (action->menu() && trigger(action->menu(), text))
                return true;
        }
        return false;
    }
};

#include <gtest/gtest.h>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "AppTestEnvironment.h"
#include "INotePageModel.h"
#include "NotePageController.h"
#include "NotePageModel.h"
#include "NotePageSelection.h"
#include "PageObjectProperties.h"
#include "ToolManager.h"
#include "UndoRedoManager.h"
#include "WhiteBoardViewDocument.h"
#include "FontInfoProp.h"
#include "annotationstraightline.h"

#include <map>

// Stand-in for the object kinds this program does not build yet
// (measurement tools, tables, browsers): a straight line that reports the
// kind's code and keeps the string properties those kinds carry.
class CStandInKind : public CoAnnotationStraightLine
{
public:
    CStandInKind(ITempFileManager* manager, ANNOTATION_TYPE type) : CoAnnotationStraightLine(manager), m_type(type) {}
    ANNOTATION_TYPE GetAnnotationType() override { return m_type; }
    HRESULT StoreProperty(const CAnnProp& property) override
    {
        if (const CFontInfoProp* font = dynamic_cast<const CFontInfoProp*>(&property)) {
            fonts.push_back(font->m_value);
            return S_OK;
        }
        if (const CStringProp* text = dynamic_cast<const CStringProp*>(&property))
            if (property.m_propertyID >= 100) {
                m_texts[property.m_propertyID] = text->m_value;
                return S_OK;
            }
        return CoAnnotationStraightLine::StoreProperty(property);
    }
    HRESULT GetProperty(CAnnProp* property) override
    {
        if (CStringProp* text = dynamic_cast<CStringProp*>(property)) {
            auto found = m_texts.find(property->m_propertyID);
            if (found != m_texts.end()) {
                text->m_value = found->second;
                return S_OK;
            }
        }
        return CoAnnotationStraightLine::GetProperty(property);
    }

    static void RegisterAll()
    {
        for (ANNOTATION_TYPE tool : {ANNOTATION_RULER, ANNOTATION_PROTRACTOR, ANNOTATION_GEODREIECK})
            CAnnotationFactory::RegisterToolKind(tool, [tool](ITempFileManager* manager, bool) -> IAnnotation4Base* {
                return new CStandInKind(manager, tool);
            });
        for (ANNOTATION_TYPE kind : {ANNOTATION_COMPASS, ANNOTATION_URL})
            CAnnotationFactory::RegisterKind(kind, [kind](ITempFileManager* manager) -> IAnnotation4Base* {
                return new CStandInKind(manager, kind);
            });
        CAnnotationFactory::RegisterTableKind([](ITempFileManager* manager, unsigned, unsigned) -> IAnnotation4Base* {
            CStandInKind* table = new CStandInKind(manager, ANNOTATION_TABLE);
            table->put_RawPosition(RectF(0, 0, 300, 120));
            return table;
        });
    }
    static void UnregisterAll()
    {
        for (ANNOTATION_TYPE kind : {ANNOTATION_RULER, ANNOTATION_PROTRACTOR, ANNOTATION_GEODREIECK,
                                     ANNOTATION_COMPASS, ANNOTATION_URL, ANNOTATION_TABLE})
            CAnnotationFactory::UnregisterKind(kind);
    }

    // The fonts put on the object, in order.
    std::vector<CFontInfo> fonts;

private:
    ANNOTATION_TYPE m_type;
    std::map<PROPERTYID, CAtlString> m_texts;
};

// A view over a new document of some pages with the scripted services and
// converter in place.
class ContentViewTest : public ::testing::Test
{
protected:
    void SetUp() override { open(1); }
    void TearDown() override
    {
        view.reset();
        CStandInKind::UnregisterAll();
        ExternalDataFactory::Set(boost::shared_ptr<IExternalDataFactory>());
    }

    void open(int pages)
    {
        AppTestEnvironment::clearSettings();
        RegisterBuiltInAnnotationKinds();
        CStandInKind::RegisterAll();
        ExternalDataFactory::Set(boost::shared_ptr<IExternalDataFactory>(new CScriptedConverterFactory(converter)));
        services = std::make_shared<CContentServices>();
        view.reset(new CContentView(nullptr, services));
        document = NewDocument(pages);
        ASSERT_TRUE(document);
        view->SlotCurrentDocumentChanged(document);
        view->SlotCurrentPageChanged();
        refresh();
        pGlobalToolManager_G->SetLastMouseEventInfo(-1, -1);
    }

    // The context follows the current page.
    void refresh()
    {
        controller = boost::dynamic_pointer_cast<CNotePageController>(view->currentContext()->m_pPageController);
        model = view->currentContext()->m_pPageModel;
    }

    CComPtr<IAnnotation4Base> make(ANNOTATION_TYPE type, RectF at)
    {
        CComPtr<IAnnotation4Base> object;
        object.Attach(CAnnotationFactory::Make(type, document->GetTempFileManager()));
        if (object)
            object->put_RawPosition(at);
        return object;
    }

    ANNOTATION_ID place(const CComPtr<IAnnotation4Base>& object)
    {
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        EXPECT_EQ(controller->AddToForeground(id, CNotePageModel::kAtToolBoundary, nullptr, POINTER_ID(-1)), S_OK);
        return id;
    }

    ANNOTATION_ID placeLine(RectF at = RectF(10, 10, 50, 50)) { return place(make(ANNOTATION_STRAIGHTLINE, at)); }

    void select(std::initializer_list<ANNOTATION_ID> list)
    {
        CAtlArray<ANNOTATION_ID> ids;
        for (ANNOTATION_ID id : list)
            ids.Add(id);
        controller->GetAllUsersPageSelection()->AddSelection(ids, SELECTION_ID(-1), false);
    }

    std::vector<ANNOTATION_ID> selected()
    {
        CAtlArray<ANNOTATION_ID> ids;
        controller->GetAllUsersPageSelection()->GetSelection(ids);
        return std::vector<ANNOTATION_ID>(ids.GetData(), ids.GetData() + ids.GetCount());
    }

    std::vector<ANNOTATION_ID> foreground()
    {
        CAtlArray<ANNOTATION_ID> ids;
        model->GetAnnotationIDArray(ids);
        return std::vector<ANNOTATION_ID>(ids.GetData(), ids.GetData() + ids.GetCount());
    }

    CComPtr<IAnnotation4Base> object(ANNOTATION_ID id) { return model->FindInMasterList(id); }

    RectF position(ANNOTATION_ID id)
    {
        RectF rect;
        object(id)->get_RawPosition(&rect);
        return rect;
    }

    CAtlString text(ANNOTATION_ID id, PROPERTYID which)
    {
        CStringProp value(which);
        object(id)->GetProperty(&value);
        return value.m_value;
    }

    LONG number(ANNOTATION_ID id, PROPERTYID which)
    {
        LONG value = -1;
        PageObjects::ReadLong(object(id), which, value);
        return value;
    }

    CUndoRedoManager* undo() { return document->GetUndoRedoManager(); }

    ConverterScript converter;
    std::shared_ptr<CContentServices> services;
    std::unique_ptr<CContentView> view;
    IFoliosetDocumentPtr document;
    boost::shared_ptr<CNotePageController> controller;
    boost::shared_ptr<INotePageModel> model;
};
