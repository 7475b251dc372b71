// The properties tab's writes and reads of the current context: the
// selected objects of a real page (with its real undo history) or the tool
// of a recording tool manager.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "BrushProperties.h"
#include "FontInfoProp.h"
#include "IAnnotation4Base.h"
#include "NotePageController.h"
#include "NullToolManager.h"
#include "PropertiesTabHelper.h"
#include "PropertiesTabTypes.h"
#include "SelectedObjectsTestSupport.h"
#include "TextSpansLinux.h"
#include "UndoRedoManager.h"
#include "WhiteBoardViewDocument.h"

namespace {

// The undo type expected on the record that a property change of the selection leaves behind.
const tagUNDOREDOTYPE kPropertyUndo = static_cast<tagUNDOREDOTYPE>(42);

// A tool manager whose current tool the test names and which records
// every property put on it.
class CRecordingTools : public CNullToolManager
{
public:
    TOOL GetCurrentTool(POINTER_ID) override { return tool; }
    TOOL GetCurrentTool() override { return tool; }
    // Reports pointer 7 as the last one used. The helper hands this id on when it puts a property
    // on the tool, so the tests can recognise it in pointers.
    bool GetLastMouseEventInfo(POINTER_ID& pointer, INPUT_ID& input) override
    {
        pointer = 7;
        input = 0;
        return true;
    }
    void PutCurrentToolProperty(POINTER_ID pointer, const CAnnProp& property) override
    {
        // pointers and puts grow together, so the same index in both describes one call.
        pointers.push_back(pointer);
        // The property belongs to the caller and is often a temporary, so a clone is kept. The
        // unique_ptr takes ownership of it.
        puts.emplace_back(property.Clone());
    }
    HRESULT GetCurrentToolProperty(CAnnProp* property) override
    {
        // Answers font requests only, with whatever the test stored in toolFont. For any other
        // property type it fails, which the reading test uses to see that the tool was asked.
        if (CFontInfoProp* font = PropAs<CFontInfoProp>(property)) {
            font->m_value = toolFont;
            return S_OK;
        }
        return E_UNEXPECTED;
    }

    TOOL tool = TOOL_SELECTION;
    CFontInfo toolFont;
    std::vector<POINTER_ID> pointers;
    std::vector<std::unique_ptr<CAnnProp>> puts;
};

class PropertiesTabHelperTest : public SelectedObjectsTest<CRecordingTools>
{
protected:
    // Creates a text object with the given face and size and places it on the page. Bold, italic
    // and underline start as false, so a later change to bold is visible.
    CComPtr<IAnnotation4Base> placeText(const wchar_t* face, float points)
    {
        CFontInfo font(CAtlString(face), 0, points, false, false, false, 0);
        return place(CTextHelper::CreateTextAnnotation(CAtlString(L"Words"), &font, document->GetTempFileManager(),
                                                       300, 60, false));
    }

    // Reads property 1, the one the colour tests write, directly from the object and so without
    // going through the helper under test.
    ULONG lineColour(const CComPtr<IAnnotation4Base>& object)
    {
        CColorProp colour(1);
        object->GetProperty(&colour);
        return colour.m_value;
    }

    // Text changes may put a new object in the old one's place: the
    // selection holds the current one.
    CComPtr<IAnnotation4Base> selectedAt(unsigned index) { return controller->GetAllUsersPageSelection()->GetAt(index); }

    // Tests take this count after placing their objects and compare against it, so records made
    // during the setup do not matter.
    unsigned undoCount() { return document->GetUndoRedoManager()->GetUndoCount(); }
};

TEST_F(PropertiesTabHelperTest, WithoutAPageControllerNothingIsActedOn)
{
    IFoliosetDocumentPtr none;
    // Without a document the helper answers S_FALSE, which is still a success code in COM. A
    // caller that checks only for failure would not notice that nothing was done.
    EXPECT_EQ(S_FALSE, CPropertiesTabHelper::SetPropertyIntoCurrentContext(none, CColorProp(1, 0xFF), true, true));
    CColorProp colour(1, 5);
    EXPECT_EQ(S_FALSE, CPropertiesTabHelper::GetPropertyFromCurrentContext(none, colour));
    // The caller's value stays as it was, so a default put in beforehand survives a read that
    // finds no page.
    EXPECT_EQ(5u, colour.m_value);
    CAtlArray<CAnnProp*> empty;
    // An empty list gives the same S_FALSE, even with a real document.
    EXPECT_EQ(S_FALSE, CPropertiesTabHelper::SetPropertyIntoCurrentContextHelper(document, empty, true, true, false));
    EXPECT_TRUE(tools->puts.empty());
}

TEST_F(PropertiesTabHelperTest, WithADrawingToolAndNothingSelectedTheChangeGoesToTheToolOnly)
{
    CComPtr<IAnnotation4Base> shape = place(ANNOTATION_SHAPE);
    const ULONG before = lineColour(shape);
    tools->tool = TOOL_PEN;
    const unsigned records = undoCount();

    // The last argument decides whether the tool may take the change. With false and nothing
    // selected there is no receiver left, and the call still returns S_OK.
    EXPECT_EQ(S_OK, CPropertiesTabHelper::SetPropertyIntoCurrentContext(document, CColorProp(1, 0x0000FF), true, false));
    EXPECT_TRUE(tools->puts.empty());

    EXPECT_EQ(S_OK, CPropertiesTabHelper::SetPropertyIntoCurrentContext(document, CColorProp(1, 0x0000FF), true, true));
    ASSERT_EQ(1u, tools->puts.size());
    EXPECT_EQ(7, tools->pointers[0]);
    EXPECT_EQ(1, tools->puts[0]->GetPropertyID());
    EXPECT_EQ(0x0000FFu, PropAs<CColorProp>(*tools->puts[0])->m_value);
    EXPECT_EQ(before, lineColour(shape));
    // A change to a tool is not a change to the page, so it leaves no undo record, although the
    // third argument asked for one.
    EXPECT_EQ(records, undoCount());
}

TEST_F(PropertiesTabHelperTest, AChangeOfTheSelectionIsOneUndoRecordOrNoneWithoutKeepUndo)
{
    CComPtr<IAnnotation4Base> shape = place(ANNOTATION_SHAPE);
    select({shape});
    const unsigned records = undoCount();

    // The last argument allows the tool to be changed as well, but a selection takes precedence:
    // puts is still empty at the end of this test.
    EXPECT_EQ(S_OK, CPropertiesTabHelper::SetPropertyIntoCurrentContext(document, CColorProp(1, 0x00FF00), true, true));
    EXPECT_EQ(0x00FF00u, lineColour(shape));
    EXPECT_EQ(records + 1, undoCount());
    EXPECT_EQ(kPropertyUndo, document->GetUndoRedoManager()->GetUndoType());

    // With the third argument false the object changes all the same, just without an undo record
    // of its own.
    EXPECT_EQ(S_OK, CPropertiesTabHelper::SetPropertyIntoCurrentContext(document, CColorProp(1, 0xFF0000), false, false));
    EXPECT_EQ(0xFF0000u, lineColour(shape));
    EXPECT_EQ(records + 1, undoCount());
    EXPECT_TRUE(tools->puts.empty());

    // The second change has no record, so this step goes back over the first one and the colour
    // from that change must not reappear.
    document->GetUndoRedoManager()->Undo();
    EXPECT_NE(0x00FF00u, lineColour(shape));
}

// The window reports its transparency slider as a colour value; objects
// and tools read and keep transparency as a long one.
TEST_F(PropertiesTabHelperTest, TransparencyReportedAsAColourValueReachesTheSelectionAndTheTool)
{
    CComPtr<IAnnotation4Base> shape = place(ANNOTATION_SHAPE);
    select({shape});
    const unsigned records = undoCount();

    // The value goes in as a CColorProp with id 4 and has to arrive as a CLongProp of the same id,
    // because objects keep transparency in that type.
    EXPECT_EQ(S_OK, CPropertiesTabHelper::SetPropertyIntoCurrentContext(document, CColorProp(4, 102), true, true));
    CLongProp alpha(4, 0);
    ASSERT_EQ(S_OK, shape->GetProperty(&alpha));
    EXPECT_EQ(102, alpha.m_value);
    EXPECT_EQ(records + 1, undoCount());
    document->GetUndoRedoManager()->Undo();
    shape->GetProperty(&alpha);
    // The undo brings back 255, the value the shape had before 102 was written.
    EXPECT_EQ(255, alpha.m_value);

    // As long as the shape is selected it would receive the change, so it has to be unselected
    // before the tool can be tested.
    controller->GetAllUsersPageSelection()->UnselectAll(true);
    tools->tool = TOOL_PEN;
    EXPECT_EQ(S_OK, CPropertiesTabHelper::SetPropertyIntoCurrentContext(document, CColorProp(4, 51), true, true));
    ASSERT_EQ(1u, tools->puts.size());
    // PropAs gives null for a property of another type, so a non-null result proves that the
    // conversion took place before the tool was called.
    const CLongProp* put = PropAs<CLongProp>(*tools->puts[0]);
    ASSERT_NE(nullptr, put);
    EXPECT_EQ(4, put->GetPropertyID());
    EXPECT_EQ(51, put->m_value);
}

TEST_F(PropertiesTabHelperTest, ReadingAsksTheSelectionWhenItHoldsObjectsElseTheTool)
{
    CComPtr<IAnnotation4Base> shape = place(ANNOTATION_SHAPE);
    // Writes to the object directly and not through the helper, so the later read does not depend
    // on the write path.
    shape->PutProperty(CColorProp(1, 0x123456));
    CColorProp colour(1, 0);
    // The shape is on the page but not selected, so the tool is asked, and the recording tool
    // manager refuses a colour.
    EXPECT_NE(S_OK, CPropertiesTabHelper::GetPropertyFromCurrentContext(document, colour));
    select({shape});
    EXPECT_EQ(S_OK, CPropertiesTabHelper::GetPropertyFromCurrentContext(document, colour));
    EXPECT_EQ(0x123456u, colour.m_value);
}

TEST_F(PropertiesTabHelperTest, WithTheTextToolTextObjectsTakeTheFontOnlyWhenAskedTo)
{
    CComPtr<IAnnotation4Base> text = placeText(L"Arial", 12.0f);
    select({text});
    tools->tool = TOOL_TEXT;
    CFontInfo bold;
    // The valid-fields mask says which members of the font count. Here that is bold alone, and the
    // other members are ignored.
    bold.m_dwValidFields = PROPTAB_FONT_BOLD;
    bold.m_bBold = true;
    CFontInfoProp change(28, bold);

    // With false the text tool takes the font and the selected text stays as it is, which the read
    // below confirms.
    EXPECT_EQ(S_OK, CPropertiesTabHelper::SetTextPropertyIntoCurrentContext(document, change, false));
    ASSERT_EQ(1u, tools->puts.size());
    EXPECT_EQ(28, tools->puts[0]->GetPropertyID());
    CFontInfoProp read(28);
    text->GetProperty(&read);
    EXPECT_FALSE(read.m_value.m_bBold);

    EXPECT_EQ(S_OK, CPropertiesTabHelper::SetTextPropertyIntoCurrentContext(document, change, true));
    // Still one entry: with true the change went to the selected text instead of the tool, not to
    // both.
    EXPECT_EQ(1u, tools->puts.size());
    selectedAt(0)->GetProperty(&read);
    EXPECT_TRUE(read.m_value.m_bBold);
}

TEST_F(PropertiesTabHelperTest, MakingTwoTextsBoldKeepsTheirOwnFacesAndSizes)
{
    CComPtr<IAnnotation4Base> first = placeText(L"Arial", 12.0f);
    CComPtr<IAnnotation4Base> second = placeText(L"Times New Roman", 20.0f);
    select({first, second});
    CFontInfo bold;
    // The colour is marked as valid too, but the font change strips that field, so it must not
    // reach the texts.
    bold.m_dwValidFields = PROPTAB_FONT_BOLD | PROPTAB_FONT_COLOR;
    bold.m_bBold = true;
    bold.m_crColor = 0x0000FF;
    const unsigned records = undoCount();

    // The selection tool is current here, so even with false the selected texts receive the
    // change. The argument matters only under the text tool.
    EXPECT_EQ(S_OK, CPropertiesTabHelper::SetTextPropertyIntoCurrentContext(document, CFontInfoProp(28, bold), false));

    CFontInfoProp one(28), two(28);
    selectedAt(0)->GetProperty(&one);
    selectedAt(1)->GetProperty(&two);
    EXPECT_TRUE(one.m_value.m_bBold);
    EXPECT_TRUE(two.m_value.m_bBold);
    // Each text keeps its own face and size because only the bold field is merged into its font.
    // Writing the whole CFontInfo would give both texts the same face and size.
    EXPECT_EQ(CAtlString(L"Arial"), one.m_value.m_strFace);
    EXPECT_EQ(CAtlString(L"Times New Roman"), two.m_value.m_strFace);
    EXPECT_FLOAT_EQ(12.0f, one.m_value.m_fSize);
    EXPECT_FLOAT_EQ(20.0f, two.m_value.m_fSize);
    // The colour is not the tab's font change to make.
    EXPECT_NE(0x0000FFu, one.m_value.m_crColor);
    // Two objects changed in one call make one record, so a single undo takes back both.
    EXPECT_EQ(records + 1, undoCount());
}

TEST_F(PropertiesTabHelperTest, AFontChangeWithoutEditableFieldsDoesNothing)
{
    tools->tool = TOOL_TEXT;
    CFontInfo colourOnly;
    colourOnly.m_dwValidFields = PROPTAB_FONT_COLOR;
    // Once the colour is stripped no field is left to change. The call reports S_OK and puts
    // nothing on the tool, so an empty change is not an error.
    EXPECT_EQ(S_OK, CPropertiesTabHelper::SetTextPropertyIntoCurrentContext(document, CFontInfoProp(28, colourOnly), false));
    EXPECT_TRUE(tools->puts.empty());
}

TEST_F(PropertiesTabHelperTest, AnAnimationSettingEqualToTheSelectionsWritesNothing)
{
    CComPtr<IAnnotation4Base> shape = place(ANNOTATION_SHAPE);
    select({shape});
    const unsigned records = undoCount();
    // Without an animation the object has no speed to change.
    EXPECT_EQ(E_NOTIMPL, CPropertiesTabHelper::SetAnimationPropertyIntoCurrentContext(document, CLongProp(67, 3)));
    EXPECT_EQ(records, undoCount());

    // Gives the shape an animation directly, so this step adds nothing to the undo count and the
    // count below belongs to the helper alone.
    shape->PutProperty(CStringProp(65, CAtlString(L"fade")));
    EXPECT_EQ(S_OK, CPropertiesTabHelper::SetAnimationPropertyIntoCurrentContext(document, CLongProp(67, 3)));
    EXPECT_EQ(records + 1, undoCount());
    // The value is already 3, so the helper reports success without writing. Otherwise a user who
    // chooses the same entry again would collect undo steps that do nothing.
    EXPECT_EQ(S_OK, CPropertiesTabHelper::SetAnimationPropertyIntoCurrentContext(document, CLongProp(67, 3)));
    EXPECT_EQ(records + 1, undoCount());
    CLongProp speed(67, 0);
    shape->GetProperty(&speed);
    EXPECT_EQ(3, speed.m_value);
    // Ids outside the animation's are none of its business.
    EXPECT_EQ(S_OK, CPropertiesTabHelper::SetAnimationPropertyIntoCurrentContext(document, CLongProp(3, 9)));
    EXPECT_EQ(records + 1, undoCount());
}

TEST_F(PropertiesTabHelperTest, WithTheTextToolAndNothingSelectedTheToolsFontTakesOnlyTheChangedFields)
{
    tools->tool = TOOL_TEXT;
    // The tool's present font, which the helper reads first and then changes. Face and italic come
    // from here.
    tools->toolFont = CFontInfo(L"Arial", 0, 14.0f, false, true, false, 0x00FF00);
    CFontInfo larger;
    larger.m_dwValidFields = PROPTAB_FONT_SIZE;
    larger.m_fSize = 30.0f;
    // The face is filled in but not marked as valid, so it must not show up in the result.
    larger.m_strFace = L"Ignored";
    EXPECT_EQ(S_OK, CPropertiesTabHelper::SetTextPropertyIntoCurrentContext(document, CFontInfoProp(28, larger), false));
    ASSERT_EQ(1u, tools->puts.size());
    const CFontInfo& put = PropAs<CFontInfoProp>(*tools->puts[0])->m_value;
    // The mask still names the size alone, although the font handed to the tool is filled in
    // completely from its present one.
    EXPECT_EQ(PROPTAB_FONT_SIZE, put.m_dwValidFields);
    EXPECT_FLOAT_EQ(30.0f, put.m_fSize);
    EXPECT_EQ(CAtlString(L"Arial"), put.m_strFace);
    EXPECT_TRUE(put.m_bItalic);
}

TEST_F(PropertiesTabHelperTest, AChosenAnimationIsStoredOnTheSelectionInOneStep)
{
    CComPtr<IAnnotation4Base> shape = place(ANNOTATION_SHAPE);
    select({shape});
    const unsigned records = undoCount();
    // Property 65 needs no animation to be there beforehand, unlike the speed, since it is the one
    // that creates it.
    EXPECT_EQ(S_OK, CPropertiesTabHelper::SetAnimationPropertyIntoCurrentContext(
                        document, CStringProp(65, CAtlString(L"fade"))));
    CStringProp name(65);
    shape->GetProperty(&name);
    EXPECT_EQ(CAtlString(L"fade"), name.m_value);
    EXPECT_EQ(records + 1, undoCount());
}

TEST_F(PropertiesTabHelperTest, TagsAreNotSupported)
{
    std::list<boost::shared_ptr<PropertiesTabTagElement>> tags;
    // Starts as true so that the false checked below must have been written by the call.
    bool changed = true;
    EXPECT_EQ(E_NOTIMPL, CPropertiesTabHelper::ChangeObjectTagsForContext(tags, changed));
    EXPECT_FALSE(changed);
}

TEST(PropertiesTabValuesTest, InvalidValuesCloneAndNaN)
{
    CDashStyleProp dash(21, SDDashStyleSolid);
    dash.SetInvalidValue();
    // For a dash style the invalid value is 5, a number outside the style the property was made
    // with.
    EXPECT_EQ(5, static_cast<int>(dash.m_value));

    CBrushProperties fill(81);
    // Clone returns a new object that the caller has to delete, hence the unique_ptr. The copy
    // keeps the property id.
    std::unique_ptr<CAnnProp> copy(fill.Clone());
    EXPECT_EQ(81, copy->GetPropertyID());

    // NaN is not equal to itself, so two properties with the same id and both holding NaN still
    // count as different.
    CFloatProp a(126, std::nanf("")), b(126, std::nanf(""));
    EXPECT_FALSE(a.IsEqual(b));
    CBoolProp yes(132, true);
    // A bool has no spare value to mark as invalid, so it falls back to false and cannot be told
    // apart from a real false.
    yes.SetInvalidValue();
    EXPECT_FALSE(yes.m_value);
}

} // namespace
