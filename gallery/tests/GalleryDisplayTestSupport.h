// Test support of the gallery displays: the display resources with the
// system font in its four styles, installed as the gallery's, and a canvas
// with its drawing context.
#pragma once

#include "Gallery.h"
#include "GalleryDisplay.h"
#include "GalleryDisplayResources.h"
#include "SDBitmap.h"
#include "SDFont.h"
#include "SDGraphicsContext.h"

#include <QGuiApplication>

inline CGalleryDisplayResources* InstallDisplayResources()
{
    CGalleryDisplayResources* resources = new CGalleryDisplayResources;
    const CAtlString family(QGuiApplication::font().family());
    resources->m_regularFont = new SDFont(family, 10, SDFontStyleRegular, SDUnitPoint);
    resources->m_boldFont = new SDFont(family, 10, SDFontStyleBold, SDUnitPoint);
    resources->m_italicFont = new SDFont(family, 10, SDFontStyleItalic, SDUnitPoint);
    resources->m_underlineFont = new SDFont(family, 10, SDFontStyleUnderline, SDUnitPoint);
    CGallery::DisplayResources.reset(resources);
    return resources;
}

// A 400 x 400 canvas and a context drawing on it.
inline CGalleryDisplay::Context MakeCanvas(boost::shared_ptr<SDBitmap>& canvas)
{
    canvas.reset(new SDBitmap(400, 400));
    return CGalleryDisplay::Context(new SDGraphicsContext(boost::shared_ptr<SDImage>(canvas)));
}
