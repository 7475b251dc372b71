// The text, string, colour and font property values: clone, compare,
// invalidate and copy.
#include <gtest/gtest.h>

#include <memory>

#include "AnnProp.h"
#include "FontInfoProp.h"
#include "TextSpans.h"

namespace {

CFontInfo Font(const wchar_t* face, float size, bool bold)
{
    return CFontInfo(CAtlString(face), 0, size, bold, false, false, 0x000000FF);
}

TEST(PropertyValues, ClonesOfFontAndTextModelTakeTheirOwnCodes)
{
    CTextProperties model;
    const CTextPropertiesPtr text(99, &model);
    std::unique_ptr<CAnnProp> textClone(text.Clone());
    EXPECT_EQ(25, textClone->GetPropertyID());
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
        std::unique_ptr<CAnnProp> clone(a.Clone());
        CTextPropertiesPtr holder(25, first.get());
    }
    // Neither the value nor its clone freed the model.
    std::unique_ptr<CTextProperties> copy(first->Clone());
    EXPECT_NE(nullptr, copy);

    a.CopyFrom(b);
    EXPECT_EQ(&second, a.m_value);
    a.SetInvalidValue();
    EXPECT_EQ(nullptr, a.m_value);
}

TEST(PropertyValues, InvalidValues)
{
    CStringProp string(27, CAtlString(L"text"));
    string.SetInvalidValue();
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
    font.CopyFrom(CFontInfoProp(5, Font(L"Courier", 9.0f, true)));
    EXPECT_EQ(28, font.GetPropertyID());
    EXPECT_EQ(CAtlString(L"Courier"), font.m_value.m_strFace);
}

} // namespace
