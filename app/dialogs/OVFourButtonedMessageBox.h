// A question box with the four answers Yes, Yes to All, No and Cancel, for
// questions asked once per file of a batch.
#pragma once

#include <QDialog>

#include <memory>

struct Ui_MessageBoxWith4Buttons;

class OVFourButtonedMessageBox : public QDialog
{
    Q_OBJECT
public:
    // The second argument has no effect: the box always shows the question
    // icon. exec() gives the QMessageBox code of the button pressed, 0 when
    // the box was closed otherwise.
    OVFourButtonedMessageBox(QWidget* parent, int, const QString& boxTitle, const QString& boxText);
    ~OVFourButtonedMessageBox() override;

public slots:
    void OnYesButton();
    void OnYesAllButton();
    void OnNoButton();
    void OnCancelButton();

private:
    void finishWith(int code);

    std::unique_ptr<Ui_MessageBoxWith4Buttons> ui;
};
