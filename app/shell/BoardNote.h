// A warning the main window shows while the teacher works at the board: it
// waits for no answer, comes up again each time it is told again, and
// taking the keys from the main window is no turning away from the board,
// so the inputs keep the tools they were given.
#pragma once

#include <QMessageBox>

class BoardNote : public QMessageBox
{
    Q_OBJECT

public:
    BoardNote(const QString& text, QWidget* parent);

    // Shows the note above its window, anew when it shows already.
    void showAgain();

    // Whether the window is a board note.
    static bool isBoardNote(const QWidget* window);

signals:
    // The note had the keys and they went to no window of the board: the
    // user turned away from it, as from the main window.
    void userTurnedAway();

protected:
    bool event(QEvent* event) override;
};
