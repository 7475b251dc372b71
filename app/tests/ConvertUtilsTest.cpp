#include "ConvertUtils.h"
#include "TextSpans.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <algorithm>

TEST(ConvertUtilsTest, ColoursPackRedInTheLowByteAndTransparentBlackIsNoColour)
{
    struct Case {
        QColor colour;
        unsigned long packed;
    };
    const Case cases[] = {
        {QColor(10, 20, 30), 0x1E140Aul},
        {QColor(255, 0, 0, 128), 0x0000FFul}, // alpha is dropped
        {QColor(0, 0, 0), 0x000000ul},        // opaque black is a colour
        {QColor(0, 0, 0, 0), 0xFFFFFFFFul},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.packed, ConvertUtils::convertQColorToRGB(c.colour)) << c.colour.name().toStdString();
}

TEST(ConvertUtilsTest, PackedColoursUnpackOpaqueAndNoColourIsTransparentBlack)
{
    unsigned long packed = 0x1E140A;
    EXPECT_EQ(QColor(10, 20, 30, 255), ConvertUtils::convertRGBToQColor(packed));
    unsigned long none = 0xFFFFFFFFul;
    EXPECT_EQ(QColor(0, 0, 0, 0), ConvertUtils::convertRGBToQColor(none));
    // The top byte of a 32-bit colour carries nothing.
    unsigned long flagged = 0xFE1E140Aul;
    EXPECT_EQ(QColor(10, 20, 30), ConvertUtils::convertRGBToQColor(flagged));
}

TEST(ConvertUtilsTest, TheFontChoicesAlwaysOfferTheStoredDefaultsAndTheToolbarSizes)
{
    QComboBox families, sizes;
    ConvertUtils::addFontAndSizeToCombos(&families, &sizes);
    EXPECT_GE(families.findText("Arial"), 0);
    EXPECT_GE(families.findText("Times New Roman"), 0);
    QList<int> points;
    for (int i = 0; i < sizes.count(); ++i)
        points.append(sizes.itemText(i).toInt());
    EXPECT_FALSE(points.contains(6));
    EXPECT_FALSE(points.contains(7));
    for (int size : {16, 24, 36})
        EXPECT_EQ(1, points.count(size)) << size;
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end()));

    // Nulls are skipped.
    ConvertUtils::addFontAndSizeToCombos(nullptr, nullptr);
    EXPECT_EQ(QString("x\u00e9y"), ConvertUtils::ConvertCAtlStringToQString(CAtlString(L"x\u00e9y")));
}

TEST(ConvertUtilsTest, LineCapsAndTransparenciesMapToPickerPositions)
{
    EXPECT_EQ(SDLineCapNoAnchor, ConvertUtils::indexToLineCap(0));
    EXPECT_EQ(SDLineCapArrowAnchor, ConvertUtils::indexToLineCap(4));
    EXPECT_EQ(0, ConvertUtils::indexFromLineCap(SDLineCapNoAnchor));
    EXPECT_EQ(3, ConvertUtils::indexFromLineCap(SDLineCapDiamondAnchor));
    EXPECT_EQ(-1, ConvertUtils::indexFromLineCap(static_cast<eSDLineCap>(255)));
    EXPECT_EQ(0, ConvertUtils::getIndexFromTransparency(255));
    EXPECT_EQ(5, ConvertUtils::getIndexFromTransparency(51));
    EXPECT_EQ(-1, ConvertUtils::getIndexFromTransparency(100));
}

TEST(ConvertUtilsTest, WidthsAndTransparenciesMapToTheirPositionsAndBack)
{
    struct Case {
        int value;
        int index;
    };
    const Case widths[] = {{1, 0}, {2, 1}, {6, 3}, {28, 7}, {4, -1}, {0, -1}, {29, -1}};
    for (const Case& c : widths) {
        EXPECT_EQ(c.index, ConvertUtils::getIndexFromWidth(c.value)) << c.value;
        if (c.index >= 0) {
            EXPECT_EQ(c.value, ConvertUtils::widthFromIndex(c.index));
        }
    }
    const Case alphas[] = {{255, 0}, {170, 2}, {130, 3}, {51, 5}, {128, -1}, {0, -1}};
    for (const Case& c : alphas) {
        EXPECT_EQ(c.index, ConvertUtils::getIndexFromTransparency(c.value)) << c.value;
        if (c.index >= 0) {
            EXPECT_EQ(c.value, ConvertUtils::transparencyFromIndex(c.index));
        }
    }
    EXPECT_EQ(SDLineCapArrowAnchor, ConvertUtils::indexToLineCap(ConvertUtils::indexFromLineCap(SDLineCapArrowAnchor)));
}

TEST(ConvertUtilsTest, AFontSelectsItsFaceAndSizeOnlyWhenItSetsThem)
{
    QComboBox families, sizes;
    families.addItems({"Alpha Sans", "Arial", "Times New Roman"});
    sizes.addItems({"8", "12", "14", "72"});

    struct Case {
        const wchar_t* face;
        float size;
        DWORD valid;
        QString family;
        QString points;
    };
    const Case cases[] = {
        {L"Times New Roman", 14.7f, CFM_FACE | CFM_SIZE, "Times New Roman", "14"}, // size truncated
        {L"Arial", 12.0f, CFM_SIZE, "", "12"},                                     // face not set
        {L"Arial", 12.0f, CFM_FACE, "Arial", ""},                                   // size not set
        {L"", 12.0f, CFM_FACE | CFM_SIZE, "", "12"},                                // empty face
        {L"Arial", 0.0f, CFM_FACE | CFM_SIZE, "Arial", ""},                         // no size
    };
    for (const Case& c : cases) {
        families.setCurrentIndex(0);
        sizes.setCurrentIndex(0);
        CFontInfo font;
        font.m_strFace = CAtlString(c.face);
        font.m_fSize = c.size;
        font.m_dwValidFields = c.valid;
        ConvertUtils::selectFontAndSize(font, &families, &sizes);
        EXPECT_EQ(c.family, families.currentText()) << QString::fromWCharArray(c.face).toStdString() << c.size;
        EXPECT_EQ(c.points, sizes.currentText());
        if (c.points.isEmpty()) {
            EXPECT_EQ(-1, sizes.currentIndex());
        }
    }
}
