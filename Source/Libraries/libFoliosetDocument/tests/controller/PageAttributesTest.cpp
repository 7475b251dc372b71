/*
 * Drives the page controller's setters for name, colour, height, fill, shade, script, patterns and
 * pictures, and checks both the events they raise and what the model stores afterwards. The
 * fixture's listeners turn notifier events into text lines through Log, and the tests compare
 * these lines in order. Events and model are checked apart because a setter may announce a value
 * other than the one the model keeps. Set-up that raises events of its own has to be followed by
 * Reset before the exact list is compared.
 */
#include <tinyxml.h>

#include "AnnotationFactory.h"
#include "PageEditingTestSupport.h"
#include "TemplateInfo.h"
#include "brushconfig.h"
#include "orvelfileutils.h"

namespace {

// The picture kind, made from its element: the box and the file reference.
class CFakePicture : public CPageObject
{
public:
    CFakePicture() : CPageObject(ANNOTATION_RASTERIMAGE) {}
    HRESULT LoadFromXML(TiXmlElement* element) override
    {
        double x = 0, y = 0, width = 0, height = 0;
        // TinyXML leaves the target untouched when the attribute is missing, so an element without
        // a box yields an empty rectangle at the origin.
        element->QueryDoubleAttribute("x", &x);
        element->QueryDoubleAttribute("y", &y);
        element->QueryDoubleAttribute("width", &width);
        element->QueryDoubleAttribute("height", &height);
        SetBoundingRect(RectF(float(x), float(y), float(width), float(height)));
        const char* href = element->Attribute("xlink:href");
        // Attribute returns null for a missing name, and a std::string must not be built from
        // null.
        reference = href != nullptr ? href : "";
        return S_OK;
    }
    std::string reference;
};

// Registers the picture kind for the life of a test.
class CPictureKindScope
{
public:
    CPictureKindScope()
    {
        // Registration is a static call and so is shared by the whole process; the destructor has
        // to withdraw it, or later tests would still be handed CFakePicture.
        CAnnotationFactory::RegisterKind(ANNOTATION_RASTERIMAGE,
                                         [](ITempFileManager*) -> IAnnotation4Base* { return new CFakePicture; });
    }
    ~CPictureKindScope() { CAnnotationFactory::UnregisterKind(ANNOTATION_RASTERIMAGE); }
};

class PageAttributesTest : public PageEditingTest
{
protected:
    PageAttributesTest()
    {
        CFoliosetNotifier* n = document.GetNotifier();
        const ListenerPriority::PriorityValue p = ListenerPriority::Normal;
        n->PageRenamed.addEventListener(
            [this](PAGE_ID, const CAtlString& a, const CAtlString& b) { Log("renamed " + Text(a) + ">" + Text(b)); },
            p);
        n->PageBackgroundChanged.addEventListener(
            [this](PAGE_ID, ULONG a, ULONG b) { Log("colour " + std::to_string(a) + ">" + std::to_string(b)); }, p);
        n->BackgroundBrushChanged.addEventListener(
            [this](PAGE_ID, const SDBrushConfigure&, const SDBrushConfigure& b, const POINTER_ID& ptr) {
                // The pointer id ends the line, so a test can check it by the tail without knowing
                // the brush id.
                Log("fill " + std::to_string(b.m_nID) + " by " + std::to_string(ptr));
            },
            p);
        n->ScreenCurtainChanged.addEventListener(
            [this](PAGE_ID, tagRECT, ULONG, tagRECT b, ULONG type) {
                Log("shade " + Text(b) + " " + std::to_string(type));
            },
            p);
        n->PageRecordingChanged.addEventListener(
            [this](PAGE_ID, CAtlString a, CAtlString b) { Log("script " + Text(a) + ">" + Text(b)); }, p);
        n->PageRecordingAction.addEventListener(
            [this](PAGE_RECORDING_ACTION action) { Log("recording " + std::to_string(action)); }, p);
        n->BackgroundAdded.addEventListener(
            [this](PAGE_ID, CComPtr<IAnnotation4Base> a, CComPtr<IAnnotation4Base> b) {
                // Only the presence of the old and the new pattern is written; which object it was
                // has to be checked on the model.
                Log(std::string("pattern ") + (a ? "old" : "none") + ">" + (b ? "new" : "none"));
            },
            p);
        Reset();
    }
};

TEST_F(PageAttributesTest, NamesAndColoursAreAnnouncedEvenWhenUnchanged)
{
    EXPECT_EQ(controller->SetPageName(CAtlString(L"Page 1")), S_OK);
    EXPECT_EQ(controller->SetBackgroundColor(model->GetBackgroundColor()), S_OK);
    // Read from the model, so the expected line holds whatever colour a new page starts with.
    const std::string colour = std::to_string(model->GetBackgroundColor());
    // Each announcement comes before its own redraw, and equal old and new values suppress
    // neither.
    EXPECT_EQ(events, (std::vector<std::string>{"renamed Page 1>Page 1", "redraw [0,0,800,6000]",
                                                "colour " + colour + ">" + colour, "redraw [0,0,800,6000]"}));
    EXPECT_EQ(controller->SetPageName(CAtlString(L"Intro")), S_OK);
    EXPECT_EQ(Text(model->GetPageName()), "Intro");
    EXPECT_TRUE(controller->IsDirty());
}

TEST_F(PageAttributesTest, HeightChangesRedrawUnlessTheHeightIsTheSame)
{
    EXPECT_EQ(controller->SetPageHeight(model->GetPageHeight()), S_OK);
    EXPECT_TRUE(events.empty());
    // The page counts as changed even though no event was raised.
    EXPECT_TRUE(controller->IsDirty());

    EXPECT_EQ(controller->SetPageHeight(7000), S_OK);  // past the limit: the model keeps its height
    EXPECT_EQ(model->GetPageHeight(), 600);
    // The second redraw covers the 7000 that was asked for, not the 600 the model kept.
    EXPECT_EQ(events, (std::vector<std::string>{"redraw [0,0,800,6000]", "redraw [0,0,800,7000]"}));

    Reset();
    EXPECT_EQ(controller->SetPageHeight(900), S_OK);
    EXPECT_EQ(model->GetPageHeight(), 900);
    EXPECT_EQ(events.back(), "redraw [0,0,800,900]");
}

// A zoom to fit asks a full page to shrink to the view; the model keeps
// the height its objects need. That is no change of the page: told, the
// thumbnail of a page just opened would be drawn again and the page written
// again to the recovery copy.
TEST_F(PageAttributesTest, AHeightTheModelKeepsIsNoChangeForTheThumbnailOrTheRecoveryCopy)
{
    unsigned thumbnails = 0;
    document.GetNotifier()->InvalidateThumbnail.addEventListener([&thumbnails](PAGE_ID) { ++thumbnails; },
                                                                 ListenerPriority::Normal);
    // The object reaches down to 1000 + 200 = 1200, and the page must be higher than that, so the
    // needed height is read back rather than written here as a number.
    Place(RectF(0, 1000, 10, 200));
    const int needed = model->GetPageHeight();
    ASSERT_GT(needed, 1200);
    // The order matters, because each case starts from the height the last one left. 700 and 7000
    // both leave the needed height as it was, 1500 is taken, and 900 then drops the page from 1500
    // back to the needed height, which is a real change and is told.
    const struct {
        int asked, height;
        bool told;
    } cases[] = {{700, needed, false}, {7000, needed, false}, {1500, 1500, true}, {900, needed, true}};
    for (const auto& c : cases) {
        // Zeroed before each call, so that a count belongs to one case.
        thumbnails = 0;
        EXPECT_EQ(controller->SetPageHeight(c.asked), S_OK);
        EXPECT_EQ(model->GetPageHeight(), c.height) << c.asked;
        EXPECT_EQ(thumbnails, c.told ? 1u : 0u) << c.asked;
    }
}

TEST_F(PageAttributesTest, AGrownObjectGrowsThePageWhenItNearsTheBottom)
{
    // The limit lies between these two: an object ending at 589 leaves the page at 600, while one
    // ending at 590, ten units from the bottom, makes it 620.
    const struct {
        float bottom;
        int height;
    } cases[] = {{589, 600}, {590, 620}};
    for (const auto& c : cases) {
        EXPECT_EQ(controller->SetPageHeight(600), S_OK);
        CComPtr<IAnnotation4Base> object = AsBase(Make(ANNOTATION_SHAPE, RectF(0, c.bottom - 10, 10, 10)));
        controller->AddPageHeightByObjectHeightChange(object);
        EXPECT_EQ(model->GetPageHeight(), c.height) << c.bottom;
    }
    CComPtr<IAnnotation4Base> none;
    // An empty pointer has to be accepted; the test passes if the call returns.
    controller->AddPageHeightByObjectHeightChange(none);
}

TEST_F(PageAttributesTest, AFillIsAnnouncedOnlyWhenItChangesSomething)
{
    // The page's own solid fill again: nothing.
    EXPECT_EQ(controller->SetBackgroundBrush(SDBrushConfigure(controller->GetBackgroundBrush())), S_OK);
    EXPECT_TRUE(Events("fill").empty());
    // Marked as changed although nothing was announced, as with an unchanged height.
    EXPECT_TRUE(controller->IsDirty());

    SDBrushConfigure hatch;
    hatch.m_eBrushType = SDBrushTypeHatchFill;
    // The controller does not keep -1: it stores the fill under an id of its own, read back below.
    hatch.m_nID = -1;
    EXPECT_EQ(controller->SetBackgroundBrush(hatch), S_OK);
    ASSERT_EQ(Events("fill").size(), 1u);
    const int first = controller->GetBackgroundBrush().m_nID;
    EXPECT_NE(first, -1);

    // New settings under the current id: a fresh id.
    SDBrushConfigure changed(controller->GetBackgroundBrush());
    // The id still equals the first one and only the alpha differs. Without a fresh id, one id
    // would stand for two different fills.
    changed.m_Alpha = 17;
    EXPECT_EQ(controller->SetBackgroundBrush(changed), S_OK);
    ASSERT_EQ(Events("fill").size(), 2u);
    EXPECT_NE(controller->GetBackgroundBrush().m_nID, first);

    // The same saved fill again: nothing.
    EXPECT_EQ(controller->SetBackgroundBrush(SDBrushConfigure(controller->GetBackgroundBrush())), S_OK);
    EXPECT_EQ(Events("fill").size(), 2u);
    // The line reads "fill <id> by -1"; only its last five characters are known beforehand.
    EXPECT_EQ(Events("fill")[0].substr(Events("fill")[0].size() - 5), "by -1");
}

TEST_F(PageAttributesTest, TheShadeSnapsToTheBorderButTheEventCarriesWhatWasAsked)
{
    // The asked top edge of 14 is stored as 0, yet the event still says 14. The type differs too:
    // the event carries the 2 passed in, while the model returns 15.
    EXPECT_EQ(controller->SetScreenCurtain(CRect(0, 14, 800, 400), 2, true), S_OK);
    CRect stored;
    EXPECT_EQ(model->GetScreenCurtain(stored), 15u);
    EXPECT_EQ(stored.top, 0);
    EXPECT_EQ(events.front(), "shade [0,14,800,400] 2");
    EXPECT_EQ(events.back(), "changed page");
}

TEST_F(PageAttributesTest, AScriptIsAnnouncedWithARecordingActionAndNoRedraw)
{
    EXPECT_EQ(controller->SetPageScript(CAtlString(L"play")), S_OK);
    // Nothing stands before the ">" because the page had no script yet.
    EXPECT_EQ(events, (std::vector<std::string>{"script >play", "recording 2"}));
    EXPECT_EQ(Text(controller->GetPageScript()), "play");
}

TEST_F(PageAttributesTest, OnlyTheRepeatingPatternIsAnnouncedForUndo)
{
    CComPtr<IAnnotation4Base> pattern = AsBase(Make());
    EXPECT_EQ(controller->SetProtectedRepeatingPattern(pattern), S_OK);
    EXPECT_EQ(controller->SetProtectedNonRepeatingPattern(AsBase(Make())), S_OK);
    // Two redraws but a single pattern line: the non-repeating pattern repaints the page without
    // being announced.
    EXPECT_EQ(events, (std::vector<std::string>{"pattern none>new", "redraw [0,0,800,6000]",
                                                "redraw [0,0,800,6000]"}));
    // Compared by address: the model has to hold the very object it was given.
    EXPECT_TRUE(model->GetProtectedRepeatingPattern().p == pattern.p);
    EXPECT_TRUE(model->GetProtectedNonRepeatingPattern() != nullptr);
}

TEST_F(PageAttributesTest, APicturesImageIsReplacedByANewPictureInItsPlace)
{
    // An unknown id gives -1 and leaves no trace in the events.
    EXPECT_EQ(controller->ReplaceImageFile(4242, COrvelFilePath(CAtlString(L"/tmp/none.png"))), -1);
    EXPECT_TRUE(events.empty());

    // A file name with quotes and markup stays one attribute value.
    CPictureKindScope pictures;
    // Both kinds of quote appear along with markup characters, so an unescaped name would end the
    // attribute early or break the element, whichever quote encloses it.
    const std::string path = "/tmp/say \"cheese\" <&> 'x'.png";
    const ANNOTATION_ID old = Place(RectF(12.5f, 40, 100, 80));
    model->FindInMasterList(old)->PutProperty(CLongProp(PROPID_TRANSPARENCY, 128));
    Reset();
    const ANNOTATION_ID picture =
        controller->ReplaceImageFile(old, COrvelFilePath(CAtlString(QString::fromStdString(path))));
    ASSERT_NE(picture, -1);
    // The cast works because the kind registered above made the new picture, and the reference
    // read from its element equals the unescaped path.
    EXPECT_EQ(dynamic_cast<CFakePicture*>(model->FindInMasterList(picture).p)->reference, path);
    // The half unit in 12.5 shows that the box is carried over without rounding.
    EXPECT_EQ(Text(Raw(picture)), "(12.5,40,100,80)");
    CLongProp transparency(PROPID_TRANSPARENCY);
    model->FindInMasterList(picture)->GetProperty(&transparency);
    EXPECT_EQ(transparency.m_value, 128);
    EXPECT_TRUE(model->IsInForegroundList(picture));
    EXPECT_FALSE(model->IsInForegroundList(old));
    EXPECT_EQ(Events("replaced").size(), 1u);
}

TEST_F(PageAttributesTest, LoadersAnnounceOnlyWhatTheyLoaded)
{
    TiXmlElement notAPage("nothing");
    const HRESULT failed = controller->ReadPageFromXML(&notAPage);
    // The result for a foreign element is left open: silence is required only on failure, but the
    // page must stay unchanged in either case.
    if (FAILED(failed)) {
        EXPECT_TRUE(events.empty());
    }
    EXPECT_FALSE(controller->IsDirty());

    Reset();
    boost::shared_ptr<CTemplateInfo> form(new CTemplateInfo(document.GetTempFileManager()));
    EXPECT_EQ(controller->LoadPageFromTemplateInfo(form), S_OK);
    EXPECT_EQ(events, (std::vector<std::string>{"redraw [0,0,800,6000]", "redraw [0,0,800,6000]"}));
    EXPECT_TRUE(controller->IsDirty());
}

}  // namespace
