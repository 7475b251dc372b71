// The sizes and value tables of the line and transparency pickers: how many
// choices each offers, the line widths and alpha values behind them and the
// size of their pictures.
#pragma once

#include <QSize>

namespace GuiSizes {

// Line widths in menu order.
extern const int iLineThickness[8];
// Transparency as alpha, from opaque to the lightest, in menu order.
extern const int iTransparency[6];

extern const QSize LineWidthItemSize;
extern const QSize TransparencyItemSize;

int numberOfLineWidthItems();
int numberOfTransparencyItems();
// Line caps without the custom cap, and dash styles without the custom one.
int numberOfLineCaps();
int numberOfLineStyles();

} // namespace GuiSizes
