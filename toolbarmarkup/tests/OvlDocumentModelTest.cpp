/*
 * Checks how a toolbar document is read from, edited in and written to XML files, each test
 * working in its own scratch folder. Documents are filled either from a file or by adding widgets
 * in code, then examined through the object list and the lookup by id. Both reach the top level
 * only; nested widgets belong to their containers. The failure tests pin what must survive: a
 * document that cannot be read keeps its contents, and a save that breaks off keeps the old file.
 */
#include "OvlTestSupport.h"

#include "OvlButtonModel.h"
#include "OvlDocumentModel.h"
#include "OvlToolbarModel.h"
#include "OvlTrigger.h"

#include "orvelfileutils.h"

#include <csignal>
#include <sys/resource.h>

using namespace ovl_test;

namespace {

COrvelFilePath pathOf(const std::string& path)
{
    return COrvelFilePath(CAtlString(path.c_str()));
}

boost::shared_ptr<OvlToolbarModel> toolbar(const wchar_t* id)
{
    boost::shared_ptr<OvlToolbarModel> bar(new OvlToolbarModel());
    bar->SetId(CAtlString(id));
    return bar;
}

boost::shared_ptr<OvlButtonModel> button(const wchar_t* id)
{
    boost::shared_ptr<OvlButtonModel> made(new OvlButtonModel());
    made->SetId(CAtlString(id));
    return made;
}

// Four children, of which <Bogus/> is no known element, so reading gives three objects: the main
// toolbar, the trigger and the side toolbar. The trigger shows that the list also holds objects
// that are not widgets.
const char* const kTwoToolbars = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<OVLDocument version=\"2.0\" load_version=\"7\" info=\"r1\">\n"
                                 "  <Toolbar id=\"main\"><Button id=\"pen\"/></Toolbar>\n"
                                 "  <Bogus/>\n"
                                 "  <Trigger type=\"mouse.up\" target=\"app\" command=\"c\"/>\n"
                                 "  <Toolbar id=\"side\"/>\n"
                                 "</OVLDocument>\n";

} // namespace

// Pins the defaults of a fresh document as well as the layout: version 2.0, with the two other
// attributes written even though they are empty.
TEST(OvlDocumentModel, NewDocumentSavesTheDeclarationAndAnEmptyRoot)
{
    ScratchFolder folder;
    OvlDocumentModel document;
    ASSERT_TRUE(document.SaveToFile(pathOf(folder.file("Toolbar.ovl"))));
    EXPECT_EQ(readFile(folder.file("Toolbar.ovl")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
              "<OVLDocument version=\"2.0\" load_version=\"\" info=\"\" />\n");
}

TEST(OvlDocumentModel, ReadsObjectsInOrderAndSkipsUnknownElements)
{
    ScratchFolder folder;
    writeFile(folder.file("t.ovl"), kTwoToolbars);
    OvlDocumentModel document;
    ASSERT_TRUE(document.InitializeFromFile(pathOf(folder.file("t.ovl"))));
    EXPECT_EQ(narrow(document.GetVersion()), "2.0");
    EXPECT_EQ(narrow(document.GetLoadVersion()), "7");
    EXPECT_EQ(narrow(document.GetInfo()), "r1");
    ASSERT_EQ(document.Objects()->size(), 3u);
    // Index 1 and not 2, since the skipped element leaves no gap in the list.
    EXPECT_TRUE(boost::dynamic_pointer_cast<OvlTrigger>((*document.Objects())[1]));

    EXPECT_TRUE(document.GetWidgetWithId(CAtlString(L"main")));
    EXPECT_TRUE(document.GetWidgetWithId(CAtlString(L"side")));
    // Nested widgets are the containers' to find.
    EXPECT_FALSE(document.GetWidgetWithId(CAtlString(L"pen")));
    // Ids are compared with regard to letter case.
    EXPECT_FALSE(document.GetWidgetWithId(CAtlString(L"Main")));
}

// The root's name is not checked, so this toolbar is taken as the document itself: its version is
// the document's and its button becomes a top-level object that can be found by id.
TEST(OvlDocumentModel, RootIsReadWhateverItIsCalled)
{
    ScratchFolder folder;
    writeFile(folder.file("t.ovl"), "<Toolbar version='3' info='x'><Button id='b'/></Toolbar>");
    OvlDocumentModel document;
    ASSERT_TRUE(document.InitializeFromFile(pathOf(folder.file("t.ovl"))));
    EXPECT_EQ(narrow(document.GetVersion()), "3");
    ASSERT_EQ(document.Objects()->size(), 1u);
    EXPECT_TRUE(document.GetWidgetWithId(CAtlString(L"b")));
}

// A false result does not mean that nothing was read: without a version the call fails, yet the
// button is already in the list.
TEST(OvlDocumentModel, MissingVersionReadsTheObjectsButFails)
{
    ScratchFolder folder;
    writeFile(folder.file("t.ovl"), "<OVLDocument info='x'><Button id='b'/></OVLDocument>");
    OvlDocumentModel document;
    EXPECT_FALSE(document.InitializeFromFile(pathOf(folder.file("t.ovl"))));
    EXPECT_EQ(narrow(document.GetVersion()), "");
    EXPECT_EQ(document.Objects()->size(), 1u);
}

TEST(OvlDocumentModel, UnreadableFilesLeaveTheDocumentAsItWas)
{
    ScratchFolder folder;
    writeFile(folder.file("broken.ovl"), "<OVLDocument version='2.0'><Button></OVLDocument>");
    // Well formed as far as it goes, but with no root element to read.
    writeFile(folder.file("empty.ovl"), "<?xml version=\"1.0\"?>\n<!-- nothing -->\n");
    OvlDocumentModel document;
    // Contents set beforehand show that a failed read neither clears nor half-fills the document.
    document.SetInfo(CAtlString(L"kept"));
    document.Add(toolbar(L"kept"));
    for (const char* name : {"missing.ovl", "broken.ovl", "empty.ovl"}) {
        EXPECT_FALSE(document.InitializeFromFile(pathOf(folder.file(name)))) << name;
        EXPECT_EQ(narrow(document.GetInfo()), "kept") << name;
        EXPECT_EQ(document.Objects()->size(), 1u) << name;
    }
}

TEST(OvlDocumentModel, ReadingAgainReplacesTheObjectsInTheSameList)
{
    ScratchFolder folder;
    writeFile(folder.file("a.ovl"), kTwoToolbars);
    writeFile(folder.file("b.ovl"), "<OVLDocument version='2.0'><Panel id='only'/></OVLDocument>");
    OvlDocumentModel document;
    // Fetched before the first read: the list is emptied and refilled in place, so whoever holds
    // it sees the new contents without asking again.
    boost::shared_ptr<OvlObjectList> held = document.Objects();
    ASSERT_TRUE(document.InitializeFromFile(pathOf(folder.file("a.ovl"))));
    ASSERT_TRUE(document.InitializeFromFile(pathOf(folder.file("b.ovl"))));
    ASSERT_EQ(held->size(), 1u);
    EXPECT_EQ(held, document.Objects());
    EXPECT_TRUE(document.GetWidgetWithId(CAtlString(L"only")));
}

TEST(OvlDocumentModel, AddAndRemoveWorkOnTopLevelWidgets)
{
    OvlDocumentModel document;
    // A null object is dropped and does not take a place in the list.
    document.Add(boost::shared_ptr<OvlObjectModel>());
    EXPECT_TRUE(document.Objects()->empty());

    auto first = toolbar(L"dup");
    auto second = toolbar(L"dup");
    auto bar = toolbar(L"bar");
    bar->AddWidget(button(L"inner"));
    document.Add(first);
    document.Add(bar);
    document.Add(second);

    // The first id exists but sits inside a toolbar, the second does not exist at all; neither
    // call changes the list.
    document.Remove(CAtlString(L"inner"));
    document.Remove(CAtlString(L"none"));
    EXPECT_EQ(document.Objects()->size(), 3u);

    // Only the first widget with the id goes; the others keep their order.
    document.Remove(CAtlString(L"dup"));
    ASSERT_EQ(document.Objects()->size(), 2u);
    EXPECT_EQ((*document.Objects())[0], bar);
    EXPECT_EQ((*document.Objects())[1], second);
}

TEST(OvlDocumentModel, SavedFileReadsBackTheSameTree)
{
    CNumericLocale locale;
    ScratchFolder folder;
    OvlDocumentModel document;
    document.SetInfo(CAtlString(L"Folioset 1.0 \u00e9"));
    document.SetLoadVersion(CAtlString(L"3"));
    auto bar = toolbar(L"main");
    auto pen = button(L"pen");
    // The 1.5 makes sure that a fraction survives writing and reading.
    pen->SetRect(1.5f, 2.0f, 32.0f, 48.0f);
    pen->AddTrigger(TRIGGER_BUTTON_CLICK, CAtlString(L"app"), CAtlString(L"com.pen"));
    bar->AddWidget(pen);
    document.Add(bar);
    const std::string path = folder.file("Toolbar.ovl");
    ASSERT_TRUE(document.SaveToFile(pathOf(path)));
    // Children are indented by four spaces per level, starting with the toolbar below the root.
    EXPECT_NE(readFile(path).find("\n    <Toolbar id=\"main\">\n        <Button id=\"pen\""),
              std::string::npos)
        << readFile(path);

    OvlDocumentModel again;
    ASSERT_TRUE(again.InitializeFromFile(pathOf(path)));
    EXPECT_EQ(narrow(again.GetInfo()), "Folioset 1.0 \xc3\xa9");
    EXPECT_EQ(narrow(again.GetLoadVersion()), "3");
    ASSERT_EQ(again.Objects()->size(), 1u);
    // Both trees are compared in their compact text form, so the nested button, its rectangle and
    // its trigger are covered too.
    EXPECT_EQ(compact(*again.Objects()->front()), compact(*bar));
}

// Saving does not create the folders on the way to the file.
TEST(OvlDocumentModel, SaveIntoAMissingFolderFails)
{
    ScratchFolder folder;
    OvlDocumentModel document;
    EXPECT_FALSE(document.SaveToFile(pathOf(folder.file("no/such/Toolbar.ovl"))));
}

TEST(OvlDocumentModel, FailedSaveLeavesTheOldFileWhole)
{
    ScratchFolder folder;
    const std::string path = folder.file("Toolbar.ovl");
    const std::string old = "<OVLDocument version=\"2.0\"><Toolbar id=\"users own\"/></OVLDocument>";
    writeFile(path, old);

    OvlDocumentModel document;
    auto bar = toolbar(L"main");
    // The ids alone take 400 times 42 characters, about 16,800 bytes, well past the 4096 allowed
    // below.
    for (int i = 0; i < 400; ++i)
        bar->AddWidget(button(L"a button whose id makes the document large"));
    document.Add(bar);

    // Files may grow to 4 KiB only, so the write runs out of room part-way,
    // as it would on a full disk.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Copied so that the hard limit stays as it is. Lowering just the soft limit lets the process
    // raise it again afterwards without special rights.
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    // By default this signal ends the process when a file hits the limit. Ignored, it lets the
    // write fail with an error that SaveToFile can report.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked after the limit and the handler are back, so that a failing
    // check neither leaves them in force for later tests nor writes its report under the limit.
    const bool saved_ok = document.SaveToFile(pathOf(path));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(readFile(path), old);
    // Nothing is left behind beside it either.
    EXPECT_EQ(folder.entries(), 1);

    // With room again the same document is written whole.
    ASSERT_TRUE(document.SaveToFile(pathOf(path)));
    OvlDocumentModel again;
    ASSERT_TRUE(again.InitializeFromFile(pathOf(path)));
    EXPECT_TRUE(again.GetWidgetWithId(CAtlString(L"main")));
}
