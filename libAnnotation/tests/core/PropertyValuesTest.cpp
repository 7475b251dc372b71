// The text, string, colour and font property values: clone, compare,
// invalidate and copy.
#include <gtest/gtest.h>

#include <memory>

#include "AnnProp.h"
#include "FontInfoProp.h"
#include "TextSpans.h"

namespace {

// The remaining constructor arguments are fixed, so two fonts made here can differ in face, size
// or bold only.
CFontInfo Font(const wchar_t* face, float size, bool bold)
{
    return CFontInfo(CAtlString(face), 0, size, bold, false, false, 0x000000FF);
}

TEST(PropertyValues, ClonesOfFontAndTextModelTakeTheirOwnCodes)
{
    CTextProperties model;
    // The source is given 99 so that the 25 expected from the clone cannot have been copied from
    // it. The font below does the same with 7 and 28.
    const CTextPropertiesPtr text(99, &model);
    std::unique_ptr<CAnnProp> textClone(text.Clone());
    EXPECT_EQ(25, textClone->GetPropertyID());
    // The clone points at the same model and makes no copy of it, so the model has to outlive each
    // value that refers to it.
    EXPECT_EQ(&model, PropAs<CTextPropertiesPtr>(textClone.get())->m_value);

    const CFontInfoProp font(7, Font(L"Arial", 12.0f, true));
    std::unique_ptr<CAnnProp> fontClone(font.Clone());
    EXPECT_EQ(28, fontClone->GetPropertyID());
    EXPECT_TRUE(fontClone->IsEqual(font));

    // The other kinds keep the code of the value cloned.
    const CStringProp string(27, CAtlString(L"abc"));
    std::unique_ptr<CAnnProp> stringClone(string.Clone());
    EXPECT_EQ(27, stringClone->GetPropertyID());
    EXPECT_TRUE(stringClone->IsEqual(string));
    const CColorProp colour(2, 0x00112233u);
    std::unique_ptr<CAnnProp> colourClone(colour.Clone());
    EXPECT_EQ(2, colourClone->GetPropertyID());
    EXPECT_TRUE(colourClone->IsEqual(colour));
}

TEST(PropertyValues, TextModelsCompareByIdentityAndStayWithTheirObject)
{
    std::unique_ptr<CTextProperties> first(new CTextProperties);
    CTextProperties second;
    CTextPropertiesPtr a(25, first.get());
    const CTextPropertiesPtr b(25, &second);
    const CTextPropertiesPtr same(25, first.get());
    EXPECT_FALSE(a.IsEqual(b));
    EXPECT_TRUE(a.IsEqual(same));

    {
        // Both the clone and the holder are destroyed at the end of this block while first still
        // owns the model. If either freed it, the Clone call below would read freed memory and the
        // unique_ptr would delete the model a second time.
        std::unique_ptr<CAnnProp> clone(a.Clone());
        CTextPropertiesPtr holder(25, first.get());
    }
    // Neither the value nor its clone freed the model.
    std::unique_ptr<CTextProperties> copy(first->Clone());
    EXPECT_NE(nullptr, copy);

    // Copying replaces the pointer only. Afterwards a and b both refer to second, which is a local
    // variable, so neither value may delete what it points to.
    a.CopyFrom(b);
    EXPECT_EQ(&second, a.m_value);
    a.SetInvalidValue();
    EXPECT_EQ(nullptr, a.m_value);
}

TEST(PropertyValues, InvalidValues)
{
    CStringProp string(27, CAtlString(L"text"));
    string.SetInvalidValue();
    // The invalid text is exactly one question mark. The second check, against "?x", shows that
    // the whole string is compared and not just its beginning.
    EXPECT_TRUE(string.IsEqual(CStringProp(27, CAtlString(L"?"))));
    EXPECT_FALSE(string.IsEqual(CStringProp(27, CAtlString(L"?x"))));

    CColorProp colour(1, 0x00FFFFFFu);
    colour.SetInvalidValue();
    EXPECT_EQ(0xFFFFFFFEu, colour.m_value);

    // A font has no invalid value.
    CFontInfoProp font(28, Font(L"Arial", 12.0f, true));
    font.SetInvalidValue();
    EXPECT_TRUE(font.IsEqual(CFontInfoProp(28, Font(L"Arial", 12.0f, true))));
}

TEST(PropertyValues, ComparingAndCopyingLeaveTheCodeAlone)
{
    CStringProp lower(27, CAtlString(L"abc"));
    const CStringProp upper(94, CAtlString(L"ABC"));
    EXPECT_FALSE(lower.IsEqual(upper));
    // The codes stay 27 and 94 after the copy, so the comparison that now succeeds can only be
    // looking at the text. Before the copy it failed on letter case alone.
    lower.CopyFrom(upper);
    EXPECT_EQ(27, lower.GetPropertyID());
    EXPECT_TRUE(lower.IsEqual(upper));

    CFontInfoProp font(28, Font(L"Arial", 12.0f, false));
    CFontInfo sameFont = Font(L"Arial", 12.004f, false);
    sameFont.m_dwValidFields = 0;
    // The fonts' own comparison: sizes within 0.01, valid flags ignored.
    EXPECT_TRUE(font.IsEqual(CFontInfoProp(28, sameFont)));
    EXPECT_FALSE(font.IsEqual(CFontInfoProp(28, Font(L"Arial", 12.0f, true))));
    EXPECT_FALSE(font.IsEqual(CFontInfoProp(28, Font(L"Times New Roman", 12.0f, false))));
    // The source carries code 5, yet the target keeps 28: a copy brings over the font and not the
    // identity of the property.
    font.CopyFrom(CFontInfoProp(5, Font(L"Courier", 9.0f, true)));
    EXPECT_EQ(28, font.GetPropertyID());
    EXPECT_EQ(CAtlString(L"Courier"), font.m_value.m_strFace);
}

TEST(PropertyValues, EightBitStringValuesCloneCompareAndCopyByteForByte)
{
    const CStringAProp original(106, CAtlStringA("abc"));
    std::unique_ptr<CAnnProp> copy(original.Clone());
    CStringAProp* clone = PropAs<CStringAProp>(copy.get());
    // An ASSERT is used because the lines below go through the pointer; an EXPECT would carry on
    // and dereference null.
    ASSERT_NE(clone, nullptr) << "a clone is of the same class";
    EXPECT_EQ(clone->GetPropertyID(), 106);
    EXPECT_EQ(clone->GetValue(), CAtlStringA("abc"));
    clone->SetValue(CAtlStringA("changed"));
    EXPECT_EQ(original.GetValue(), CAtlStringA("abc")) << "the clone owns its value";

    // Each row builds two fresh values, so no row depends on an earlier one. The trailing space in
    // the third row must make the strings differ, which rules out trimming before the comparison.
    const struct {
        PROPERTYID leftId;
        const char* left;
        PROPERTYID rightId;
        const char* right;
        bool equal;
    } comparisons[] = {
        {85, "<table/>", 106, "<table/>", true},   // the codes are not compared
        {106, "abc", 106, "ABC", false},           // letter case counts
        {106, "abc", 106, "abc ", false},
        {76, "\xc3\xa9t\xc3\xa9", 76, "\xc3\xa9t\xc3\xa9", true}, // UTF-8 bytes
        {76, "", 76, "", true},
    };
    for (const auto& c : comparisons) {
        EXPECT_EQ(CStringAProp(c.leftId, CAtlStringA(c.left)).IsEqual(CStringAProp(c.rightId, CAtlStringA(c.right))),
                  c.equal)
            << c.left << " / " << c.right;
    }
    // Code and letters are the same on both sides, so only the class can make them unequal. The
    // kind has to be settled before the values are read, since one holds 8-bit characters and the
    // other wide ones.
    EXPECT_FALSE(CStringAProp(27, CAtlStringA("abc")).IsEqual(CStringProp(27, CAtlString(L"abc"))))
        << "a wide string value is another kind of value";

    CStringAProp carrier(106, CAtlStringA("value"));
    carrier.SetInvalidValue();
    EXPECT_EQ(carrier.GetValue(), CAtlStringA("?"));
    // The copy also replaces an invalid value, and the source's 85 does not displace the carrier's
    // own 106.
    carrier.CopyFrom(CStringAProp(85, CAtlStringA("<table><tr/></table>")));
    EXPECT_EQ(carrier.GetPropertyID(), 106);
    EXPECT_EQ(carrier.GetValue(), CAtlStringA("<table><tr/></table>"));
    EXPECT_TRUE(CStringAProp(166).GetValue().IsEmpty()) << "a new carrier holds the empty string";
}

} // namespace
