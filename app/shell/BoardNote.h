// A warning the main window shows while the teacher works at the board: it
// waits for no answer and comes up again each time it is told again. Like
// every message over the window, taking the keys from it is no turning away
// from the board (ProgramWindowWatch).
#pragma once

#include <QMessageBox>

class BoardNote : public QMessageBox
{
    Q_OBJECT

public:
    BoardNote(const QString& text, QWidget* parent);

    // Shows the note above its window, anew when it shows already.
    void showAgain();
};
