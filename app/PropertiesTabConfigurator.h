// Chooses what the side panel's properties tab shows and fills in the
// current values. Here: the font of the text being edited in place, read
// from the editor service whenever the editor's selection or format moves.
#pragma once

#include "ComPtr.h"
#include "TextSpans.h"

class IRichEditWrapper;

class CPropertiesTabConfigurator
{
public:
    // Reads the edited text's font (property 28) from the service and shows
    // its face, size, bold, italic, underline, sub- or superscript and
    // colour; an empty service shows no text values.
    void SetCurrentPropertyValues(CComPtr<IRichEditWrapper> const& service);

    // Whether text values are shown, and which.
    bool showsTextValues() const { return m_showsText; }
    const CFontInfo& shownFont() const { return m_font; }

private:
    bool m_showsText = false;
    CFontInfo m_font;
};
