/*
 * Translates between the forms that the object model stores and those that Qt widgets show: packed
 * colours, wide strings, line caps, and the positions of alpha values and widths in the GuiSizes
 * tables. The functions keep no state of their own. The two font functions belong together, since
 * selectFontAndSize finds its entries by the same texts that addFontAndSizeToCombos puts in.
 */
#include "ConvertUtils.h"

#include "TextSpans.h"
#include "GuiSizes.h"

#include <QComboBox>
#include <QFontDatabase>

#include <algorithm>

namespace ConvertUtils {

namespace {
const unsigned long kNoColour = 0xFFFFFFFFul;

// The first position of the value in the table; -1 when it is not there.
int indexIn(const int* table, int count, int value)
{
    for (int i = 0; i < count; ++i)
        if (table[i] == value)
            return i;
    return -1;
}
} // namespace

// Red takes the lowest byte: red 0x12, green 0x34 and blue 0x56 give 0x563412. Opaque black
// differs from the no-colour value by its alpha and gives 0.
unsigned long convertQColorToRGB(QColor const& colour)
{
    if (colour == QColor(0, 0, 0, 0))
        return kNoColour;
    return static_cast<unsigned long>(colour.red()) | static_cast<unsigned long>(colour.green()) << 8 |
           static_cast<unsigned long>(colour.blue()) << 16;
}

QColor convertRGBToQColor(unsigned long& rgb)
{
    // Only the low 32 bits carry the colour; unsigned long is wider here.
    const unsigned long value = rgb & 0xFFFFFFFFul;
    if (value == kNoColour)
        return QColor(0, 0, 0, 0);
    // The top byte is dropped, so 0xAB0000FF comes back as plain opaque red.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

QString ConvertCAtlStringToQString(const CAtlString& text)
{
    return QString::fromWCharArray(text.GetString(), text.GetLength());
}

void addFontAndSizeToCombos(QComboBox* families, QComboBox* sizes)
{
    const QFontDatabase fonts;
    if (families) {
        QStringList names = fonts.families();
        bool added = false;
        for (const QString& name : {QStringLiteral("Arial"), QStringLiteral("Times New Roman")}) {
            if (!names.contains(name)) {
                names.append(name);
                added = true;
            }
        }
        // Sorting only after an addition leaves Qt's own order alone when nothing was missing.
        if (added)
            names.sort();
        families->addItems(names);
    }
    if (sizes) {
        QList<int> points = QFontDatabase::standardSizes();
        points.removeOne(6);
        points.removeOne(7);
        bool added = false;
        for (int size : {16, 24, 36}) {
            if (!points.contains(size)) {
                points.append(size);
                added = true;
            }
        }
        if (added)
            std::sort(points.begin(), points.end());
        for (int size : points)
            sizes->addItem(QString::number(size));
    }
}

// Position 0 is cap 16 and position 2 is cap 18; indexFromLineCap takes the 16 off again.
eSDLineCap indexToLineCap(int index)
{
    return static_cast<eSDLineCap>(index + 16);
}

int indexFromLineCap(eSDLineCap cap)
{
    if (static_cast<int>(cap) == 255)
        return -1;
    return static_cast<int>(cap) - 16;
}

int getIndexFromTransparency(int alpha)
{
    return indexIn(GuiSizes::iTransparency, GuiSizes::numberOfTransparencyItems(), alpha);
}

// Reads the table directly, so the -1 that getIndexFromTransparency gives for an unlisted value
// must not be passed in.
int transparencyFromIndex(int index)
{
    return GuiSizes::iTransparency[index];
}

int getIndexFromWidth(int width)
{
    return indexIn(GuiSizes::iLineThickness, GuiSizes::numberOfLineWidthItems(), width);
}

// As with transparency, the position must be one in the table; -1 is not.
int widthFromIndex(int index)
{
    return GuiSizes::iLineThickness[index];
}

void selectFontAndSize(const CFontInfo& font, QComboBox* families, QComboBox* sizes)
{
    const QString face = ConvertCAtlStringToQString(font.m_strFace);
    // The fraction is cut off, so a size of 10.5 looks for the entry "10".
    const int points = static_cast<int>(font.m_fSize);
    // Describes the font Qt really finds for the request; its family differs from the face when,
    // for instance, that face is not installed.
    const QFontInfo resolved(QFont(face, points));
    if (families) {
        // Stays -1 when the font does not set the face or no entry matches, which clears the box's
        // current entry instead of leaving an old one showing.
        int index = -1;
        if ((font.m_dwValidFields & CFM_FACE) != 0 && !face.isEmpty()) {
            index = families->findText(face, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index < 0)
                index = families->findText(resolved.family(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        }
        families->setCurrentIndex(index);
    }
    if (sizes) {
        int index = -1;
        if ((font.m_dwValidFields & CFM_SIZE) != 0 && font.m_fSize > 0) {
            // The entries are decimal texts, so the number is compared as text; the resolved size
            // is tried only when the asked one has no entry.
            index = sizes->findText(QString::number(points), Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index < 0)
                index = sizes->findText(QString::number(resolved.pointSize()), Qt::MatchExactly | Qt::MatchCaseSensitive);
        }
        sizes->setCurrentIndex(index);
    }
}

} // namespace ConvertUtils
