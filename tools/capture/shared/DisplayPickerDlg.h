// The dialog that asks which display to use: one numbered box per display,
// an optional "All Displays" tick and OK. It only reports the choice by
// signals; the capture tool and the screen tools act on it.
#pragma once

#include "AtlString.h"

#include <QDialog>
#include <QMap>
#include <QRect>
#include <QString>
#include <QVariant>

class QCheckBox;
class QLabel;
class QPainter;
class QPushButton;

class CDisplayPickerDlg : public QDialog
{
    Q_OBJECT

public:
    // For this many displays, without the all-displays option.
    CDisplayPickerDlg(QString& prompt, int count, QWidget* parent);
    // For the desktop's screens; the all-displays option from the flag.
    CDisplayPickerDlg(CAtlString& prompt, bool allDisplaysOption, QWidget* parent);

    // Takes effect at the next showing.
    void ActivateAllDisplayOption() { m_allDisplaysOption = true; }

    void Init();
    void SetupTopGui();
    void GetBottomPosition(int& height);
    void SetupBottomGui(int width, int bottom);
    void DrawScreenRect(int x, int y, int display, QVariant label, QPainter& painter);

    int SelectedDisplay() const { return m_selectedDisplay; }
    // Each placed box by display number (empty until the first paint).
    const QMap<int, QRect>& Boxes() const { return m_boxes; }
    QCheckBox* AllDisplaysCheckBox() const { return m_allDisplaysCheck; }
    QPushButton* OkButton() const { return m_okButton; }

signals:
    void ScreenNumber(int display);
    void AllDisplays();
    void CancelMonitorDlg();

public slots:
    void OnOkButtonClicked();
    void OnAllDisplayCheckBoxStateChanged(int state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int rows() const { return (m_displayCount + 1) / 2; }

    int m_displayCount;
    int m_layoutX = 10;
    int m_layoutY = 0;
    int m_selectedDisplay = 0;
    QString m_prompt;
    QString m_allDisplaysText;
    QString m_okText;
    bool m_boxesPlaced = false;
    bool m_displayClicked = false;
    bool m_allDisplaysTicked = false;
    bool m_confirmed = false;
    bool m_allDisplaysOption = false;
    QLabel* m_promptLabel = nullptr;
    QCheckBox* m_allDisplaysCheck = nullptr;
    QPushButton* m_okButton = nullptr;
    QMap<int, QRect> m_boxes;
};
