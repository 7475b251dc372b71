// The selected-object layer's menus and commands on a real page: a host
// whose menus and dialogs answer what the test scripts, a handwriting
// recognizer with canned answers, a table recognizer that hands back a
// prepared table, pictures backed by files and objects that take Flash
// commands or typed characters.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QFile>
#include <QTemporaryDir>

#include "AnnotationFactory.h"
#include <tinyxml.h>
#include "ContextMenuSettings.h"
#include "IFileBasedAnnotation.h"
#include "../../libAnnotation/tests/InkRecognizerTestSupport.h"
#include "IORVELInkRecognizer.h"
#include "ITableRecognizer.h"
#include "RectangleSelectionLayer.h"
#include "SelectedAnnotationLayer.h"
#include "SelectionLayersTestSupport.h"
#include "VOInkRecognizer.h"
#include "annotationhelper.h"

// The layer with the current pointer and its set made settable, as a
// contact down or a right button would leave them.
class CCommandLayer : public CSelectedAnnotationLayer
{
public:
    using CSelectedAnnotationLayer::CSelectedAnnotationLayer;
    void ActFor(POINTER_ID pointer, SELECTION_ID set)
    {
        m_currentPointerID = pointer;
        m_selectionIdByPointer[pointer] = set;
    }
};

// Menus, dialogs and picture services that answer as scripted.
class CMenuHost : public CSelectionHost
{
public:
    boost::shared_ptr<INotePageSelection> GetSelPtrForAnnotation(ANNOTATION_ID id) override
    {
        return controller->GetPageSelectionForAnnotation(id);
    }
    HRESULT ShowContextMenu(tagCONTEXT_MENU_SETTINGS* settings, tagPOINT point, ANNOTATION_TYPE type,
                            SELECTION_ID) override
    {
        calls.push_back("context");
        menuPoint = point;
        menuType = type;
        if (onContextMenu)
            onContextMenu(*settings);
        return Next(contextAnswers);
    }
    HRESULT ShowUnlockMenu(tagPOINT, bool table) override
    {
        calls.push_back(table ? "unlock table" : "unlock");
        return Next(unlockAnswers);
    }
    HRESULT ShowClonerMenu(tagPOINT) override
    {
        calls.push_back("cloner");
        return Next(clonerAnswers);
    }
    HRESULT ModifyImageToHaveCompression(const COrvelFilePathArray& images, COrvelFilePathArray& compressed) override
    {
        offered.clear();
        for (size_t i = 0; i < images.GetCount(); ++i)
            offered.push_back(images[i]);
        for (const COrvelFilePath& path : compressedFiles)
            compressed.Add(path);
        return compresses;
    }
    HRESULT ModifyImageToHaveTransparentBackground(const COrvelFilePath& image, COrvelFilePath* result) override
    {
        transparencyAsked.push_back(image);
        if (transparentFile)
            *result = *transparentFile;
        return transparentFile != nullptr;
    }
    HRESULT DoSpellingCheck(CAtlArray<ANNOTATION_ID>* ids) override
    {
        calls.push_back("spelling");
        spelled.push_back({});
        for (size_t i = 0; ids && i < ids->GetCount(); ++i)
            spelled.back().push_back((*ids)[i]);
        return S_OK;
    }
    HRESULT InvokePropertiesDialog(CAnnotationArray& objects) override
    {
        calls.push_back("properties");
        propertyObjects.clear();
        for (size_t i = 0; i < objects.GetCount(); ++i)
            propertyObjects.push_back(objects[i]);
        return 5;
    }
    HRESULT InvokeHyperlinkDialog() override
    {
        calls.push_back("hyperlink");
        return 1;
    }
    HRESULT InvokeSoundDialog() override
    {
        calls.push_back("sound");
        return 1;
    }
    HRESULT InvokeShapeDivisionDialog() override
    {
        calls.push_back("division");
        return 1;
    }
    HRESULT ShowUnableToRecognizeInkDialog() override
    {
        calls.push_back("unable");
        return S_OK;
    }
    bool IsInDualPageMode() override { return dualPage; }

    static HRESULT Next(std::deque<HRESULT>& answers)
    {
        if (answers.empty())
            return 0;
        const HRESULT answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<std::string> calls;
    std::deque<HRESULT> contextAnswers;
    std::deque<HRESULT> unlockAnswers;
    std::deque<HRESULT> clonerAnswers;
    std::function<void(tagCONTEXT_MENU_SETTINGS&)> onContextMenu;
    tagPOINT menuPoint{0, 0};
    ANNOTATION_TYPE menuType = ANNOTATION_TYPE(0);
    std::vector<COrvelFilePath> offered;
    std::vector<COrvelFilePath> compressedFiles;
    bool compresses = false;
    std::vector<COrvelFilePath> transparencyAsked;
    const COrvelFilePath* transparentFile = nullptr;
    std::vector<std::vector<ANNOTATION_ID>> spelled;
    std::vector<IAnnotation4Base*> propertyObjects;
    bool dualPage = false;
};

// Takes every line and hands back the prepared table, if any.
class CPreparedTableRecognizer : public ITableRecognizer
{
public:
    explicit CPreparedTableRecognizer(CComPtr<IAnnotation4Base> table_, int* lines_) : table(table_), lines(lines_) {}
    void AddLine(const CAtlArray<tagPenPointF>&) override { ++*lines; }
    bool CanBeRecognizeAsOutline(CComPtr<IAnnotation4Base>&) override { return true; }
    CComPtr<IAnnotation4Base> Recognize() override { return table; }
    CComPtr<IAnnotation4Base> table;
    int* lines;
};

// A picture backed by a file: its path property reads the file, and it
// copies the file on request (or fails to).
class CFilePicture : public CSelectable, public IFileBasedAnnotation
{
public:
    CFilePicture(RectF bounds, COrvelFilePath file_) : CSelectable(ANNOTATION_RASTERIMAGE, bounds), file(file_) {}
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (riid == UUID_IFileBasedAnnotation) {
            *out = static_cast<IFileBasedAnnotation*>(this);
            AddRef();
            return S_OK;
        }
        return CSelectable::QueryInterface(riid, out);
    }
    ULONG AddRef() override { return CSelectable::AddRef(); }
    ULONG Release() override { return CSelectable::Release(); }
    HRESULT GetProperty(CAnnProp* property) override
    {
        if (property->GetPropertyID() == 38) {
            static_cast<CStringProp*>(property)->m_value = file.GetFilePathString();
            return S_OK;
        }
        return CSelectable::GetProperty(property);
    }
    HRESULT CreateCopyOfTempFile(COrvelFilePath* path) override
    {
        if (!copies)
            return E_FAIL;
        *path = file;
        return S_OK;
    }
    COrvelFilePath file;
    bool copies = true;
};

// A Flash movie or a table with Flash in its cells, recording commands;
// its playing, looping, about and help properties read as set.
class CFlashObject : public CSelectable, public IAnnotation4Table
{
public:
    CFlashObject(ANNOTATION_TYPE type, RectF bounds, bool table_) : CSelectable(type, bounds), table(table_)
    {
        offersMovie = !table_;
    }
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (riid == UUID_IAnnotation4Table && table) {
            *out = static_cast<IAnnotation4Table*>(this);
            AddRef();
            return S_OK;
        }
        return CSelectable::QueryInterface(riid, out);
    }
    ULONG AddRef() override { return CSelectable::AddRef(); }
    ULONG Release() override { return CSelectable::Release(); }
    HRESULT QuerySubAnnotations(IAnnotation4List**) override { return E_NOTIMPL; }
    void IssueFlashCommand(eFlashCmd command) override { commands.push_back(int(command)); }
    // As a table: its shading, cell sizes and the Flash content of its cells.
    void QueryShowState(tagTABLE_SHOW_STATE& state) const override { state = shading; }
    bool IsAllCellsSameHeight() const override { return sameHeights; }
    bool IsAllCellsSameWidth() const override { return sameWidths; }
    bool QuerySelectedCellsFlashContentState(bool& flash, bool& playing_, bool& looping_) const override
    {
        flash = cellsFlash;
        playing_ = cellsPlaying;
        looping_ = cellsLooping;
        return cellsAnswer;
    }
    HRESULT GetProperty(CAnnProp* property) override
    {
        switch (property->GetPropertyID()) {
        case 41:
        case 42: {
            auto found = files.find(int(property->GetPropertyID()));
            if (found == files.end())
                return E_NOTIMPL;
            static_cast<CStringProp*>(property)->m_value = found->second;
            return S_OK;
        }
        case 43:
            static_cast<CBoolProp*>(property)->m_value = playing;
            return S_OK;
        case 44:
            static_cast<CBoolProp*>(property)->m_value = looping;
            return S_OK;
        default:
            return CSelectable::GetProperty(property);
        }
    }
    bool table;
    bool playing = false;
    bool looping = false;
    std::map<int, CAtlString> files;
    std::vector<int> commands;
    tagTABLE_SHOW_STATE shading = TABLE_SHOW_HIDDEN;
    bool sameHeights = true;
    bool sameWidths = true;
    bool cellsAnswer = false;
    bool cellsFlash = false;
    bool cellsPlaying = false;
    bool cellsLooping = false;
};

// An interactive object that takes typed characters while it may be edited.
class CTypingTarget : public CSelectable
{
public:
    explicit CTypingTarget(RectF bounds) : CSelectable(ANNOTATION_TYPE(3), bounds) { interactive = true; }
    bool CanInteractiveEdit() const override { return editable; }
    bool OnChar(tagPOINT, unsigned character) override
    {
        typed.push_back(character);
        return true;
    }
    bool editable = true;
    std::vector<unsigned> typed;
};

// An object that can wear a disguise, recording each change of it.
class CDisguisable : public CSelectable
{
public:
    explicit CDisguisable(RectF bounds) : CSelectable(ANNOTATION_TYPE(3), bounds) {}
    bool CanDisguise() const override { return true; }
    void ChangeDisguise(bool kind, bool colour) override { changes.push_back({kind, colour}); }
    std::vector<std::pair<bool, bool>> changes;
};

// A tool manager that records the tools given to inputs.
class CMenuToolManager : public CSelectionToolManager
{
public:
    Tool CreateSelectionTool() override
    {
        ++selectionTools;
        return Tool();
    }
    void PutToolForInput(const Tool&, INPUT_ID input) override { toolInputs.push_back(input); }
    void UpdatePointerInputID(POINTER_ID pointer, INPUT_ID input, bool) override
    {
        mappings.push_back({pointer, input});
    }
    POINTER_ID GetLastReceivedPointerID() override { return lastReceived; }
    int selectionTools = 0;
    std::vector<INPUT_ID> toolInputs;
    std::vector<std::pair<POINTER_ID, INPUT_ID>> mappings;
    POINTER_ID lastReceived = -1;
};

// The picture kind, registered for one test: the page makes its replacement
// pictures from an image element naming the file.
class CElementPicture : public CSelectable
{
public:
    CElementPicture() : CSelectable(ANNOTATION_RASTERIMAGE, RectF(0, 0, 1, 1)) {}
    HRESULT LoadFromXML(TiXmlElement* element) override
    {
        const char* href = element->Attribute("xlink:href");
        reference = href ? href : "";
        return S_OK;
    }
    std::string reference;
};

class CPictureKindScope
{
public:
    CPictureKindScope()
    {
        CAnnotationFactory::RegisterKind(ANNOTATION_RASTERIMAGE,
                                         [](ITempFileManager*) -> IAnnotation4Base* { return new CElementPicture; });
    }
    ~CPictureKindScope() { CAnnotationFactory::UnregisterKind(ANNOTATION_RASTERIMAGE); }
};

// One object at (100, 100, 80 x 60), its body and a point far from it.
const RectF kBox(100, 100, 80, 60);
const PointF kBody(140, 130);
const PointF kEmpty(600, 500);

// The selected-object layer above a marquee layer, over the menu host and
// a tool manager that records tools; Next is the layer it passes on to.
template <class Next>
class SelectedCommandsFixture : public SelectionLayersFixture
{
protected:
    SelectedCommandsFixture() : menuTools(new CMenuToolManager()) { tools = menuTools; }
    void SetUp() override
    {
        SelectionLayersFixture::SetUp();
        menus.document = document;
        menus.model = model;
        menus.controller = controller;
        next.reset(new Next());
        marquees.reset(new CRectangleSelectionLayer(tools, document->uiState.get(), &menus, false, NULL_PAGE_LAYER));
        layer.reset(new CCommandLayer(marquees, tools, document->uiState.get(), &menus, next, false));
    }
    void TearDown() override
    {
        layer.reset();
        SelectionLayersFixture::TearDown();
    }
    LONG Long(CSelectable* object, PROPERTYID property)
    {
        CLongProp value(property, -99);
        object->GetProperty(&value);
        return value.m_value;
    }

    boost::shared_ptr<CMenuToolManager> menuTools;
    CMenuHost menus;
    boost::shared_ptr<Next> next;
    boost::shared_ptr<CRectangleSelectionLayer> marquees;
    boost::shared_ptr<CCommandLayer> layer;
};
