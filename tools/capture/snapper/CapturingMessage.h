// The small "capturing" notice shown over an overlay while a capture is
// being cut and handed over.
#pragma once

#include <QDialog>

class QLabel;

class CCapturingMessage : public QDialog
{
    Q_OBJECT

public:
    CCapturingMessage(QWidget* parent, Qt::WindowFlags flags);

    QLabel* Label() const { return m_label; }

private:
    QLabel* m_label;
};
