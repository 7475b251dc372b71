// Text layout through the toolkit's text editor: the static helpers that create,
// fill, append to, rewrap and reformat text objects through an off-screen
// editor, and small helpers of the text unit. The model's own editor binding
// and drawing are members of the classes in TextSpans.h.
//
// An editor travels as a window handle; on this platform the handle is the
// QTextEdit pointer itself.
#pragma once

#include "AtlGeometry.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "SDTypes.h"
#include "TextSpans.h"
#include "WinTypes.h"

class ITempFileManager;
class QTextEdit;

inline QTextEdit* EditorFromHandle(HWND__* editor)
{
    return reinterpret_cast<QTextEdit*>(editor);
}

inline HWND__* HandleFromEditor(QTextEdit* editor)
{
    return reinterpret_cast<HWND__*>(editor);
}

float TwipsToPixels(int twips);
float PixelsToTwips(int pixels);
// The Hebrew and Arabic blocks, U+0590 to U+06FF.
bool IsRTLCharacter(wchar_t c);
// Line feed, carriage return, vertical tab and form feed.
bool IsLineEndChar(char c);

// The justification and bullet flag of the editor paragraph at the position.
void CalculateParagraphFormat(HWND__* editor, int position, LINEJUSTIFICATION* justification,
                              bool* bullet);
// Justification and list membership of the editor text from start to end; a
// paragraph without bullet leaves any list it was given by the one before.
void SetParagraphFormat(HWND__* editor, int start, int end, LINEJUSTIFICATION justification,
                        bool bullet);

#ifndef LF_FACESIZE
#define LF_FACESIZE 32
#endif

// The rich-edit character format record, kept in its Windows layout with the
// platform's 4-byte wide characters (180 bytes).
struct CHARFORMAT2W {
    UINT cbSize;
    DWORD dwMask;
    DWORD dwEffects;
    LONG yHeight;
    LONG yOffset;
    COLORREF crTextColor;
    BYTE bCharSet;
    BYTE bPitchAndFamily;
    WCHAR szFaceName[LF_FACESIZE];
    WORD wWeight;
    int16_t sSpacing;
    COLORREF crBackColor;
    DWORD lcid;
    DWORD dwReserved;
    int16_t sStyle;
    WORD wKerning;
    BYTE bUnderlineType;
    BYTE bAnimation;
    BYTE bRevAuthor;
    BYTE bReserved1;
};

// A zero-filled record with size, colour, face, charset, bold, italic and
// underline set; the face is cut to fit its field.
CHARFORMAT2W CreateCharFormat2Font(bool bold, bool italic, bool underline, int height,
                                   const char* face, unsigned char charset, DWORD colour);

class CTextHelper
{
public:
    // A new text object laid out by SetText; null when none can be made.
    static CComPtr<IAnnotation4Base> CreateTextAnnotation(const CAtlString& text,
                                                          const CFontInfo* font,
                                                          ITempFileManager* manager, int width,
                                                          int height, bool wrap);
    // Lays the text out in one font and puts the model into the object; the
    // object's PutProperty answers.
    static HRESULT SetText(IAnnotation4Base* object, const CAtlString& text, const CFontInfo* font,
                           int width, int height, bool wrap);
    // The object shows the font's own description, such as "Arial - 12".
    static HRESULT SetTextToFont(IAnnotation4Base* object, const CFontInfo* font, int width,
                                 int height);
    static HRESULT SetTextToFont(IAnnotation4Base* object, int width, int height);
    // Continues the object's last paragraph with the text in the font.
    static HRESULT AppendText(IAnnotation4Base* object, const CAtlString& text,
                              const CFontInfo* font, float width);
    // The text is HTML: a new text object with its layout at the width (0: 800).
    static CComPtr<IAnnotation4Base> CreateTextAnnotationFromRTF(const CAtlString& html, int width,
                                                                 ITempFileManager* manager);

    // New models owned by the caller; null for a null model.
    static CTextProperties* Rewrap(const CTextProperties* model, float width, bool unused);
    static CTextProperties* Rewrap(const CTextProperties* model, const CRect& rect, float zoom);
    // A new model wrapped as a text made that wide: its edit width is the
    // given one when the width matters, else trimmed; null for a null model.
    static CTextProperties* RewrapToWidth(const CTextProperties* model, float width);
    static CTextProperties* Reformat(const CTextProperties* model, const CFontInfo* font);

    static bool AreTspansOverlapping(const CTextProperties* model);

    // The editor's rectangle over a text area given as fractions of the box.
    static RectF BoundingRectToEditRect(const RectF& bounds, const RectF& layout);
    static RectF EditRectToBoundingRect(const RectF& edit, const RectF& layout);
};
