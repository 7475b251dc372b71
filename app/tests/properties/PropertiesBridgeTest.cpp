// The properties tab's changes reaching the application: the text being
// edited in the view, the selected objects, the recorder's scripts and the
// tab's save-settings button.
#include "TextEditTestSupport.h"

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AutoUndoCommand.h"
#include "IAnnotation4Table.h"
#include "UndoRedoManager.h"
#include "FoliosetNotifier.h"
#include "INotePageSelection.h"
#include "NotePageSelection.h"
#include "Properties.h"
#include "PropertiesTab.h"
#include "PropertiesTabConfigurator.h"
#include "PropertiesForm.h"
#include "PropertiesTabFactory.h"
#include "PropertiesTabImpl.h"
#include "PropertiesTabView.h"
#include "Scripting.h"
#include "AnnotationArray.h"
#include "DrawingTool.h"
#include "OVAppInfo.h"
#include "QMimeDataUtils.h"
#include "brushconfig.h"
#include "BrushProperties.h"
#include "IPageListModel.h"
#include "NotePageModel.h"
#include "OVColorPicker.h"
#include "OVSolidFillWidget.h"
#include "ToolManager.h"

#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <QTextEdit>

#include <string>
#include <vector>

namespace {

class CRecordingEngine : public Scripting::IRubyEngine
{
public:
    IFoliosetDocument* Start() override { return nullptr; }
    void Stop() override {}
    void Run(const char* script) override { log.push_back(std::string("run ") + script); }
    std::vector<std::string>& log;
    explicit CRecordingEngine(std::vector<std::string>& into) : log(into) {}
};

class PropertiesBridgeTest : public TextEditTest
{
protected:
    void SetUp() override
    {
        TextEditTest::SetUp();
        // The configurator follows an edit only once it drives a tab.
        std::vector<boost::shared_ptr<PropertiesTabGroupMetadata>> none;
        tab = CPropertiesTabFactory::GenerateDefaultPropertiesTabUIModel(new PropertiesTabView(&host), none, true);
        bridge.SetPropertiesTab(tab);
        bridge.SetDocument(document);
    }
    // Opens the editor over a new text object and tells the document, as
    // the text editing layer does.
    void startEditing(const wchar_t* words)
    {
        CComPtr<IAnnotation4Base> object = text(words, 100, 100, 12.0f, true);
        ASSERT_NE(nullptr, edit(object));
        document->GetNotifier()->TextEditingStarted(object);
        ASSERT_TRUE(bridge.configurator()->IsCurrentlyTextEditing());
        editor()->selectAll();
    }
    void changeFont(DWORD mask, void (*set)(CFontInfo&))
    {
        CFontInfo font;
        font.ResetValidFields(true);
        set(font);
        font.m_dwValidFields = mask;
        bridge.OnPropertyChanged(CFontInfoProp(28, font), true, boost::shared_ptr<CPropertiesTab>());
    }
    QTextCharFormat shown() { return editor()->textCursor().charFormat(); }

    QWidget host;
    boost::shared_ptr<CPropertiesTab> tab;
    CProperties bridge;
};

} // namespace

TEST_F(PropertiesBridgeTest, FontChangesReachTheEditedTextByTheirMaskOnly)
{
    startEditing(L"Words");
    changeFont(0x1 | 0x80000000, [](CFontInfo& font) {
        font.m_bBold = true;
        font.m_bItalic = true; // not in the mask: must stay off
        font.m_fSize = 11.9f;
    });
    EXPECT_EQ(QFont::Bold, shown().fontWeight());
    EXPECT_FALSE(shown().fontItalic());
    // The size is cut to whole points, not rounded.
    EXPECT_EQ(11, qRound(shown().fontPointSize()));

    changeFont(0x20000000, [](CFontInfo& font) { font.m_strFace = CAtlString(L"DejaVu Serif"); });
    EXPECT_EQ(QStringLiteral("DejaVu Serif"), shown().fontFamily());
}

TEST_F(PropertiesBridgeTest, TheSubscriptBitWithNeitherStyleTurnsSubscriptOff)
{
    startEditing(L"Low");
    changeFont(0x30000, [](CFontInfo& font) { font.m_bSubscript = true; });
    EXPECT_EQ(QTextCharFormat::AlignSubScript, shown().verticalAlignment());
    changeFont(0x20000, [](CFontInfo&) {});
    EXPECT_EQ(QTextCharFormat::AlignNormal, shown().verticalAlignment());
    changeFont(0x30000, [](CFontInfo& font) { font.m_bSuperscript = true; });
    EXPECT_EQ(QTextCharFormat::AlignSuperScript, shown().verticalAlignment());
}

TEST_F(PropertiesBridgeTest, WithoutAnEditTheColourGoesToTheSelectedObject)
{
    CComPtr<IAnnotation4Base> object = text(L"Shape", 100, 100, 12.0f, true);
    controller->GetAllUsersPageSelection()->AddSelection(object.p, SELECTION_ID(-1));
    ASSERT_FALSE(bridge.configurator()->IsCurrentlyTextEditing());
    bridge.OnPropertyChanged(CColorProp(1, 0x00ff00), true, boost::shared_ptr<CPropertiesTab>());
    // A change puts a new object in the old one's place; the selection follows.
    CComPtr<IAnnotation4Base> now = controller->GetAllUsersPageSelection()->GetAt(0);
    ASSERT_TRUE(now);
    CColorProp colour(1);
    now->GetProperty(&colour);
    EXPECT_EQ(0x00ff00u, colour.GetValue() & 0xffffffu);

    // An unknown code changes nothing and does not fail.
    bridge.OnPropertyChanged(CLongProp(9999, 1), true, boost::shared_ptr<CPropertiesTab>());
}

TEST_F(PropertiesBridgeTest, TheRecorderScriptsFireTheRecordingEventsBeforeTheScriptIsQueued)
{
    std::vector<std::string> log;
    CRecordingEngine engine(log);
    Scripting::SetRubyEngine(&engine);
    document->GetNotifier()->PageRecordingAction.addEventListener(
        [&log](PAGE_RECORDING_ACTION action) { log.push_back("recording " + std::to_string(int(action))); },
        ListenerPriority::Normal);
    bridge.OnRunRubyScript("Recorder.start_recording; Recorder.stop_recording");
    bridge.OnRunRubyScript("Recorder.play");
    Scripting::SetRubyEngine(nullptr);
    EXPECT_EQ((std::vector<std::string>{"recording 1", "recording 2",
                                        "run Recorder.start_recording; Recorder.stop_recording",
                                        "run Recorder.play"}),
              log);
}

namespace {

unsigned long ColourOf(const boost::shared_ptr<CDrawingTool>& tool)
{
    CColorProp colour(1);
    if (tool)
        tool->GetProperty(&colour);
    return colour.GetValue() & 0xffffffu;
}

} // namespace

TEST_F(PropertiesBridgeTest, SavingStoresEveryToolOfTheKindWithTheRememberedOneFromThePointer)
{
    auto manager = boost::dynamic_pointer_cast<CToolManager>(pGlobalToolManager);
    ASSERT_TRUE(manager);
    CAtlArray<boost::shared_ptr<CDrawingTool>> before;
    manager->GetCopyOfToolsForMenu(TOOL_PEN, before);
    ASSERT_GE(before.GetCount(), 2u);
    const int last = int(before.GetCount()) - 1;
    manager->OnToolSelectedFromMenu(TOOL_PEN, last);
    POINTER_ID pointer = -1;
    INPUT_ID input = -1;
    manager->GetLastMouseEventInfo(pointer, input);
    // The board service answers a menu choice later; here the pen is made
    // current at once.
    manager->PutCurrentTool(pointer, before[last], false);
    bridge.OnCurrentToolChange(TOOL_PEN, pointer);
    ASSERT_EQ(last, bridge.configurator()->GetCurrentSavedToolIndex());
    // Then the user changes the pen's colour in the tab; nothing is selected.
    const unsigned long chosen = ColourOf(before[last]) == 0x123456u ? 0x654321u : 0x123456u;
    manager->PutCurrentToolProperty(pointer, CColorProp(1, chosen));

    bridge.OnSaveToolSettings();
    CAtlArray<boost::shared_ptr<CDrawingTool>> after;
    manager->GetCopyOfToolsForMenu(TOOL_PEN, after);
    ASSERT_EQ(before.GetCount(), after.GetCount());
    for (int i = 0; i < last; ++i)
        EXPECT_EQ(ColourOf(before[i]), ColourOf(after[i])) << i;
    EXPECT_EQ(chosen, ColourOf(after[last]));
    // The menu's choice stays on that tool.
    EXPECT_EQ(unsigned(last), manager->GetCurrentSelectedToolIndex(TOOL_PEN, manager->GetInputID(pointer)));
}

namespace {

// The chooser and the warning answered by the test.
class CAnsweredProperties : public CProperties
{
public:
    QString answer;
    QStringList asked;
    int warnings = 0;

protected:
    QString AskForImageFile(const QString& caption, const QString& folder, const QString& filter) override
    {
        asked << caption << folder << filter;
        return answer;
    }
    void WarnFileNotFound() override { ++warnings; }
};

} // namespace

TEST_F(PropertiesBridgeTest, ATextureFillComesFromAChosenImageFileOnly)
{
    QTemporaryDir folder;
    const QString picture = folder.path() + "/tile.png";
    QImage tile(8, 8, QImage::Format_ARGB32);
    tile.fill(Qt::red);
    ASSERT_TRUE(tile.save(picture));
    struct Case {
        QString answer;
        bool result;
        int warnings;
        bool texture;
    };
    const Case cases[] = {
        {QString(), false, 0, false},
        {folder.path() + "/gone.png", false, 1, false},
        {picture, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        CAnsweredProperties asking;
        asking.SetDocument(document);
        asking.answer = c.answer;
        SDBrushConfigure brush;
        // Any kind of fill asks for the same: an image file.
        EXPECT_EQ(c.result, asking.OnQueryBrush(eSDBrushType(3), brush));
        EXPECT_EQ(c.warnings, asking.warnings);
        ASSERT_EQ(3, asking.asked.size());
        EXPECT_EQ(QString("Open"), asking.asked[0]);
        EXPECT_EQ(OVAppInfo::getLastBrowsedDirectory(), asking.asked[1]);
        EXPECT_EQ(MimeUtils::getFileFilterString(QList<eFoliosetFileType>() << eImageFile, true), asking.asked[2]);
        EXPECT_EQ(c.texture, int(brush.GetActiveBrushType()) == 1);
    }
}

namespace {

// The properties window as the side dock makes it: its own form's editors,
// the tab built over them, and the application's bridge behind it.
class SaveToolPropertiesTest : public TextEditTest
{
protected:
    void SetUp() override
    {
        TextEditTest::SetUp();
        view = new PropertiesTabView(&host);
        window.reset(new OVPropertiesTabWindow(&host));
        window->setPropertiesTabView(view);
        properties.reset(new CProperties());
        properties->SetDocument(document);
        window->Setup(properties);
        window->Initialize(view, true);
        properties->SetPropertiesTab(window->propertiesTab());
        host.resize(300, 700);
        view->resize(300, 700);
        host.show();
    }
    void TearDown() override
    {
        window.reset();
        TextEditTest::TearDown();
    }
    // The tool of the kind made current through its menu, as the toolbar does.
    void makeCurrent(TOOL kind)
    {
        auto manager = boost::dynamic_pointer_cast<CToolManager>(pGlobalToolManager);
        ASSERT_TRUE(manager);
        CAtlArray<boost::shared_ptr<CDrawingTool>> tools;
        manager->GetCopyOfToolsForMenu(kind, tools);
        ASSERT_GE(tools.GetCount(), 1u);
        manager->OnToolSelectedFromMenu(kind, 0);
        POINTER_ID pointer = -1;
        INPUT_ID input = -1;
        manager->GetLastMouseEventInfo(pointer, input);
        manager->PutCurrentTool(pointer, tools[0], false);
        properties->OnCurrentToolChange(kind, pointer);
    }
    // Opens the group as its button does.
    void open(const QString& title)
    {
        for (QPushButton* button : view->findChildren<QPushButton*>())
            if (button->text() == title)
                return button->click();
        ADD_FAILURE() << "no group " << title.toStdString();
    }
    // Chooses the entry of the combo as the user does.
    static void choose(QComboBox* combo, const QString& text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    QWidget host;
    PropertiesTabView* view = nullptr;
    std::unique_ptr<OVPropertiesTabWindow> window;
    boost::shared_ptr<CProperties> properties;
};

} // namespace

// Nothing selected, the text tool current: a size other than the tool's
// lets the tool be saved, its own size again does not.
TEST_F(SaveToolPropertiesTest, ANewTextSizeLetsTheTextToolBeSaved)
{
    makeCurrent(TOOL_TEXT);
    ASSERT_TRUE(view->isSaveToolSettingsVisible());
    ASSERT_FALSE(view->isSaveToolSettingsEnabled());
    open("Text Style");
    QComboBox* sizes = window->form()->FontSizeCombo;
    ASSERT_TRUE(sizes->isVisible());
    const QString own = sizes->currentText();
    ASSERT_FALSE(own.isEmpty());
    choose(sizes, own == "20" ? "24" : "20");
    EXPECT_TRUE(view->isSaveToolSettingsEnabled());
    choose(sizes, own);
    EXPECT_FALSE(view->isSaveToolSettingsEnabled());
}

// The page's background chosen: a colour picked in the Fill panel goes onto
// the page and stays shown; on a page kept as stored, which refuses every
// change and leaves its events as they were, the panel shows again the
// colour the page holds, not the one refused.
TEST_F(SaveToolPropertiesTest, AFillThePageRefusesIsNotShownAsChosen)
{
    boost::shared_ptr<INotePageSelection> selection = controller->GetAllUsersPageSelection();
    selection->SelectBackground();
    properties->RefreshPropTabLayout();
    OVColorPicker* grid = window->form()->SolidFillControl->colorGrid();
    auto pageFill = [&] {
        CBrushProperties fill(81);
        EXPECT_EQ(S_OK, selection->GetSelectedItemsProperty(&fill));
        return fill.GetValue().Pseudo_GetColor() & 0xFFFFFFu;
    };
    // Picks the colour as a click on its cell does.
    auto pick = [&](int index) {
        grid->setCurrentColor(index);
        emit grid->colorChanged(OVColorPicker::standardColor(index));
    };
    const COLORREF before = pageFill();
    int first = 0;
    while (OVColorPicker::standardColor(first).rgb() == QColor(int(before & 0xFF), int((before >> 8) & 0xFF),
                                                                int((before >> 16) & 0xFF))
                                                          .rgb())
        ++first;
    pick(first);
    const COLORREF taken = pageFill();
    ASSERT_NE(before, taken) << "a page that takes the fill";
    EXPECT_EQ(first, grid->currentColorIndex());

    auto page = boost::dynamic_pointer_cast<CNotePageModel>(
        document->GetPageListModel()->GetPageModel(controller->GetUniquePageID()));
    ASSERT_TRUE(page);
    page->KeepAsStored();
    pick(first + 1);
    EXPECT_EQ(taken, pageFill()) << "refused";
    EXPECT_EQ(first, grid->currentColorIndex()) << "the panel shows what the page holds";
}

// The tab shows the font of every selection, a style button set to it
// announcing a toggle as an edit would. That is no edit: selecting a bold
// text, then a plain one, changes neither and leaves no step.
TEST_F(SaveToolPropertiesTest, ShowingASelectionsFontChangesNothing)
{
    const CFontInfo heavy(CAtlString(L"DejaVu Sans"), 1, 12.0f, true, false, false, 0);
    CComPtr<IAnnotation4Base> bold = CTextHelper::CreateTextAnnotation(CAtlString(L"Bold"), &heavy,
                                                                       document->GetTempFileManager(), 800, 400, true);
    ASSERT_TRUE(bold);
    ASSERT_EQ(S_OK, controller->AddToForeground(controller->AddToMasterList(bold, true), CNotePageModel::kOnTop,
                                                nullptr, POINTER_ID(-1)));
    CComPtr<IAnnotation4Base> plain = text(L"Plain", 100, 300, 12.0f, true);
    auto isBold = [](IAnnotation4Base* object) {
        CFontInfoProp font(28);
        EXPECT_EQ(S_OK, object->GetProperty(&font));
        return font.GetValue().m_bBold;
    };
    CUndoRedoManager* undo = document->GetUndoRedoManager();
    const unsigned steps = undo->GetUndoCount();
    boost::shared_ptr<INotePageSelection> selection = controller->GetAllUsersPageSelection();
    for (IAnnotation4Base* object : {bold.p, plain.p, bold.p}) {
        selection->UnselectAll(true);
        selection->AddSelection(object, SELECTION_ID(-1));
        EXPECT_EQ(isBold(object), window->form()->BoldButton->isChecked()) << "the tab shows the font";
    }
    EXPECT_TRUE(isBold(bold));
    EXPECT_FALSE(isBold(plain));
    EXPECT_EQ(steps, undo->GetUndoCount());
}

// A cell's text typed while the cells were selected; the tab then still shows
// the bold of a text edited since (a web page's address). Undo gives the
// cell its selection back, and the tab shows its plain font: undo and redo
// take the text out of the cell and put it back, nothing more, and the
// history holds the steps it held.
TEST_F(SaveToolPropertiesTest, UndoAndRedoGiveACellBackItsTextWhileTheTabShowedABoldFont)
{
    CComPtr<IAnnotation4Base> object;
    object.Attach(CAnnotationFactory::MakeTable(document->GetTempFileManager(), 3, 3));
    ASSERT_TRUE(object);
    const ANNOTATION_ID tableId = controller->AddToMasterList(object, true);
    ASSERT_EQ(S_OK, controller->AddToForeground(tableId, CNotePageModel::kOnTop, nullptr, POINTER_ID(-1)));
    CComPtr<IAnnotation4Table> table;
    object->QueryInterface(UUID_IAnnotation4Table, reinterpret_cast<void**>(&table.p));
    ASSERT_TRUE(table);
    const int cell = 4;
    auto content = [&] {
        IAnnotation4Base* held = nullptr;
        table->GetCellContent(cell, &held);
        CLongProp id(PROPID_ANNOTATIONID, -1);
        if (held)
            held->GetProperty(&id);
        return ANNOTATION_ID(id.m_value);
    };
    auto foreground = [&] {
        CAtlArray<ANNOTATION_ID> order;
        controller->GetModel()->GetAnnotationIDArray(order);
        return std::vector<ANNOTATION_ID>(order.GetData(), order.GetData() + order.GetCount());
    };
    // The cell beside it holds a plain text already; both are selected.
    ASSERT_EQ(S_OK, controller->ReplaceTableContent(tableId, controller->AddToMasterList(text(L"Name", 0, 0), true),
                                                    cell - 1, true, POINTER_ID(-1)));
    boost::shared_ptr<INotePageSelection> selection = controller->GetAllUsersPageSelection();
    CAtlArray<int> cells;
    cells.Add(cell - 1);
    cells.Add(cell);
    selection->SetTableSelection(table, cells);
    CUndoRedoManager* undo = document->GetUndoRedoManager();
    ANNOTATION_ID answer = -1;
    {
        CAutoUndoCommand typed(document.get(), tagUNDOREDOTYPE(15), POINTER_ID(-1), 0);
        answer = controller->AddToMasterList(text(L"Answer", 0, 0), true);
        ASSERT_EQ(S_OK, controller->ReplaceTableContent(tableId, answer, cell, true, POINTER_ID(-1)));
    }
    ASSERT_EQ(answer, content());
    const std::vector<ANNOTATION_ID> page = foreground();
    const unsigned steps = undo->GetUndoCount();
    controller->DeselectSelectedTableCells();
    selection->UnselectAll(true);
    {
        QPushButton* shown = window->form()->BoldButton;
        const bool was = shown->blockSignals(true);
        shown->setChecked(true);
        shown->blockSignals(was);
    }

    undo->Undo();
    EXPECT_EQ(ANNOTATION_ID(-1), content());
    EXPECT_FALSE(window->form()->BoldButton->isChecked()) << "the tab shows the cell's font";
    EXPECT_EQ(steps - 1, undo->GetUndoCount());
    undo->Redo();
    EXPECT_EQ(page, foreground()) << "the same table";
    EXPECT_EQ(answer, content()) << "the cell holds its text again";
    EXPECT_EQ(steps, undo->GetUndoCount());
    EXPECT_FALSE(undo->CanRedo());
}
