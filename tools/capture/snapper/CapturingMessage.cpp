/*
 * Builds a fixed-size notice with one line of text and a wait cursor; its owner shows and hides
 * it.
 */
#include "CapturingMessage.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>

CCapturingMessage::CCapturingMessage(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setWindowTitle(QCoreApplication::translate("QObject", "Screen Snapper"));
    auto* area = new QWidget(this);
    area->setGeometry(0, 0, 300, 100);
    auto* box = new QHBoxLayout(area);
    m_label = new QLabel(QCoreApplication::translate("QObject", "Capturing to Folioset software..."), area);
    m_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    box->addWidget(m_label);
    // The dialog itself has no layout, so adjustSize takes the extent of its child area, 300 by
    // 100, which is then fixed.
    adjustSize();
    setFixedSize(size());
    setCursor(Qt::WaitCursor);
}
