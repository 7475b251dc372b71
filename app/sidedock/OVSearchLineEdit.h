// The gallery search box's line edit: a gray prompt while nothing is typed,
// and a click into the box selects what is there, so typing replaces it.
#pragma once

#include <QLineEdit>

class OVSearchLineEdit : public QLineEdit
{
public:
    explicit OVSearchLineEdit(QWidget* parent);

    // The prompt shown while the box is empty, translated.
    static QString prompt();
    // The palette whose text is gray in every colour group.
    static QPalette promptPalette(const QPalette& base);
    // The narrowest this line edit shows the whole prompt at: the prompt,
    // the cursor and the margins the line edit keeps round its text.
    int widthShowingPrompt() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Set between a focus gained by a click and the next press.
    bool m_selectAll = false;
};
