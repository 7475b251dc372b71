// Reads the pixels of the X screen into a picture, for the capture tool,
// the screen tools and the pointer; and the rectangle all displays cover.
#pragma once

#include <QImage>
#include <QRect>
#include <QVector>

typedef struct _XDisplay Display;
struct _XImage;
typedef struct _XImage XImage;

// Copies a region of a display into the picture. -2 means the default for
// every argument (the default X screen; the display's own edge or size);
// display -1 means all displays together. The region is cut to the
// display, or to all displays on a virtual desktop when the default
// screen is asked for with both width and height given. The picture is
// replaced in every case (null on failure); true when it is not null.
bool GrabScreen(QImage& picture, int display, int x, int y, int width, int height);

// The bounding rectangle of all displays (display 0 alone when there is one).
QRect GetAllDisplayGeometry();

// The 8-bit X image as an indexed picture whose colour table is the
// screen's default colour map; null picture when the image, the connection
// or the default visual is missing, or the table cannot be made.
void Set8bppColorTable(Display* display, int screen, XImage* image, QImage& picture);

// The 16-bit (5-6-5) X image as a 32-bit picture; null picture for a
// missing image.
void Convert16bppTo32bpp(XImage* image, QImage& picture);

// The steps of the grab that need no X server, open for their tests.
namespace screengrab
{

// The union of the display rectangles, in the order the toolkit numbers
// them. A display reporting the same top-left corner as the one before
// (separate X screens, each at 0, 0) is taken to begin one pixel right of
// that display, so that such displays span a side-by-side picture.
QRect UniteDisplayRects(const QVector<QRect>& displays);

// The region to read from the area: -2 for the area's edge or size, then
// cut to the area; a negative width or height reads as 0.
QRect ClampRegion(const QRect& area, int x, int y, int width, int height);

// The X image as a picture by its bits per pixel (8, 16 or 32); any other
// size leaves the picture as it was.
void ConvertXImage(Display* display, int screen, XImage* image, QImage& picture);

} // namespace screengrab
