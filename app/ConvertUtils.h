// Conversions between Qt colours and the object model's packed colours
// (0x00BBGGRR, all ones meaning no colour), shared by the dialogs and the
// view, with the string conversion and the font choices of the text tools.
#pragma once

#include <QColor>
#include <QString>

#include "AtlString.h"
#include "SDTypes.h"

class CFontInfo;
class QComboBox;

namespace ConvertUtils {

// Fully transparent black stands for "no colour" and gives 0xFFFFFFFF;
// any other colour loses its alpha.
unsigned long convertQColorToRGB(QColor const& colour);
// The reverse: 0xFFFFFFFF gives fully transparent black, anything else an
// opaque colour.
QColor convertRGBToQColor(unsigned long& rgb);

QString ConvertCAtlStringToQString(const CAtlString& text);
// Appends the system's font families, with "Arial" and "Times New Roman"
// added when missing, and the standard font sizes without 6 and 7, with 16,
// 24 and 36 added when missing, as decimal texts. A list that gained
// entries is sorted.
void addFontAndSizeToCombos(QComboBox* families, QComboBox* sizes);
// Shows the font's face and size in the two boxes: the entry equal to the
// face (or to the family the face resolves to), the entry equal to the size
// (or to the resolved size); a face or size the font does not set, or one
// no entry shows, leaves that box with no current entry.
void selectFontAndSize(const CFontInfo& font, QComboBox* families, QComboBox* sizes);

// The picker position of a line cap and back: position + 16 is the cap; the
// custom cap (255) has no position and gives -1.
eSDLineCap indexToLineCap(int index);
int indexFromLineCap(eSDLineCap cap);
// The position of an alpha value among the transparency choices; -1 when
// it is none of them.
int getIndexFromTransparency(int alpha);
// The alpha value at a transparency position (0 to 5).
int transparencyFromIndex(int index);
// The position of a stroke width among the line-width choices; -1 when it
// is none of them.
int getIndexFromWidth(int width);
// The stroke width at a line-width position (0 to 7).
int widthFromIndex(int index);

} // namespace ConvertUtils
