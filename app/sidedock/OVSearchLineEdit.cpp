/*
 * Keeps a gray prompt in the search box as ordinary text, put there when focus leaves with nothing
 * typed. Code reading text() can therefore get the prompt back and has to compare it with
 * prompt(). Gaining focus only restores the normal palette.
 */
#include "OVSearchLineEdit.h"

#include <QApplication>
#include <QFocusEvent>

#include <algorithm>

OVSearchLineEdit::OVSearchLineEdit(QWidget* parent) : QLineEdit(parent) {}

QString OVSearchLineEdit::prompt()
{
    return QObject::tr("Type search terms here");
}

QPalette OVSearchLineEdit::promptPalette(const QPalette& base)
{
    QPalette palette(base);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Text, Qt::gray);
    return palette;
}

int OVSearchLineEdit::widthShowingPrompt() const
{
    // A line edit keeps two pixels each side of its text, and room for
    // glyphs that reach past their advance.
    const int lineMargins = 2 * 2;
    const QFontMetrics metrics = fontMetrics();
    const int bearings = std::max(0, -metrics.minLeftBearing()) + std::max(0, -metrics.minRightBearing());
    const QMargins text = textMargins();
    const int cursor = 1;
    return metrics.horizontalAdvance(prompt()) + cursor + bearings + lineMargins + text.left() + text.right();
}

void OVSearchLineEdit::focusInEvent(QFocusEvent* event)
{
    setPalette(QApplication::palette());
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::MouseFocusReason)
        m_selectAll = true;
}

void OVSearchLineEdit::mousePressEvent(QMouseEvent* event)
{
    // The base class handles the press first, because placing the cursor would undo a selection
    // made before it.
    QLineEdit::mousePressEvent(event);
    if (m_selectAll && !hasSelectedText()) {
        selectAll();
        m_selectAll = false;
    }
}

void OVSearchLineEdit::focusOutEvent(QFocusEvent* event)
{
    // Text equal to the prompt counts as nothing typed, so passing through the box untouched turns
    // it gray again.
    if (text().isEmpty() || text() == prompt()) {
        setPalette(promptPalette(palette()));
        setText(prompt());
    }
    QLineEdit::focusOutEvent(event);
}
