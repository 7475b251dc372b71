/*
 * Draws numbered display boxes, lets the user click one or tick all displays, and reports the
 * outcome by signal. Both constructors run Init, which lays out the fixed-size window from top to
 * bottom. The first paint places the boxes and records their rectangles; later paints and mouse
 * clicks work from that record. OK marks the dialog as confirmed before hiding it, and closing
 * without that mark is reported as a cancel.
 */
#include "DisplayPickerDlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QX11Info>

namespace
{
const int kDialogWidth = 420;
const int kBoxWidth = 170;
const int kBoxHeight = 130;
// Steps are box size plus a gap of 10, so two columns starting at x = 20 end at 20 + 180 + 170 =
// 370, inside the dialog's 420.
const int kBoxStepX = 180;
const int kBoxStepY = 140;
} // namespace

CDisplayPickerDlg::CDisplayPickerDlg(QString& prompt, int count, QWidget* parent)
    : QDialog(parent), m_displayCount(count), m_prompt(prompt)
{
    Init();
}

CDisplayPickerDlg::CDisplayPickerDlg(CAtlString& prompt, bool allDisplaysOption, QWidget* parent)
    : QDialog(parent), m_displayCount(QGuiApplication::screens().size()), m_prompt(QString(prompt))
{
    Init();
    // Has to follow Init, which resets this flag to false.
    m_allDisplaysOption = allDisplaysOption;
}

void CDisplayPickerDlg::Init()
{
    m_layoutX = 10;
    m_layoutY = 0;
    // The preselected display is what OK reports when no box was clicked, though it is not
    // highlighted until a click.
    m_selectedDisplay = QX11Info::isPlatformX11() ? QX11Info::appScreen() : 0;
    m_boxesPlaced = m_displayClicked = m_allDisplaysTicked = m_confirmed = m_allDisplaysOption = false;
    m_allDisplaysText = QCoreApplication::translate("CDisplayPickerDlg", "All Displays");
    m_okText = QCoreApplication::translate("CDisplayPickerDlg", "OK");
    // The order matters: the top part moves the layout position from (10, 0) to (20, 60), and the
    // height and the bottom part are worked out from there.
    SetupTopGui();
    int height = 0;
    GetBottomPosition(height);
    SetupBottomGui(kDialogWidth, height);
    resize(kDialogWidth, height);
    setFixedSize(kDialogWidth, height);
}

void CDisplayPickerDlg::SetupTopGui()
{
    m_promptLabel = new QLabel(m_prompt, this);
    m_promptLabel->setGeometry(m_layoutX, m_layoutY, 300, 40);
    // A long prompt takes a second line rather than being cut.
    m_promptLabel->setWordWrap(true);
    m_layoutY += 60;
    m_layoutX += 10;
}

void CDisplayPickerDlg::GetBottomPosition(int& height)
{
    // With three displays there are two rows: 60 + 70 + 2 * 140 = 410.
    height = m_layoutY + 70;
    if (rows() > 0)
        height += kBoxStepY * rows();
}

void CDisplayPickerDlg::SetupBottomGui(int width, int bottom)
{
    m_allDisplaysCheck = new QCheckBox(m_allDisplaysText, this);
    m_allDisplaysCheck->setGeometry(m_layoutX - 10, bottom - 70, 100, 40);
    m_okButton = new QPushButton(m_okText, this);
    m_okButton->setGeometry(width - 90, bottom - 40, 80, 30);
    // Enter must not press OK: only a click does.
    m_okButton->setAutoDefault(false);
    m_okButton->setDefault(false);
    connect(m_okButton, SIGNAL(clicked()), this, SLOT(OnOkButtonClicked()));
    connect(m_allDisplaysCheck, SIGNAL(stateChanged(int)), this, SLOT(OnAllDisplayCheckBoxStateChanged(int)));
}

void CDisplayPickerDlg::DrawScreenRect(int x, int y, int display, QVariant label, QPainter& painter)
{
    QFont font(QFont().defaultFamily(), 30);
    painter.setFont(font);
    const QString text = label.toString();
    const QRect bounds = QFontMetrics(font).boundingRect(QRect(), Qt::AlignLeft, text);
    const int textWidth = bounds.width();
    const int textHeight = bounds.height();
    painter.setPen(Qt::black);
    if ((m_displayClicked && display == m_selectedDisplay) || m_allDisplaysTicked)
    {
        // A grey box with a white one inset by 5 pixels leaves a grey frame. With all displays
        // ticked, every box gets it.
        painter.setBrush(Qt::gray);
        painter.drawRect(x, y, kBoxWidth, kBoxHeight);
        painter.setBrush(Qt::white);
        painter.drawRect(x + 5, y + 5, 160, 120);
        const int m = 120 - textHeight;
        // The y given to drawText is the baseline, not the top of the text. For a text 40 high, m
        // is 80 and the baseline lies at y + 5 + 80 + 20 = y + 105.
        painter.drawText(x + 5 + (160 - textWidth) / 2, y + 5 + 2 * (m / 2) + m / 4, text);
    }
    else
    {
        painter.setBrush(Qt::white);
        painter.drawRect(x, y, kBoxWidth, kBoxHeight);
        const int m = kBoxHeight - textHeight;
        painter.drawText(x + (kBoxWidth - textWidth) / 2, y + 2 * (m / 2) + m / 8, text);
    }
}

void CDisplayPickerDlg::paintEvent(QPaintEvent*)
{
    QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        // The inner block ends this painter before the finished picture is drawn onto the widget.
        QPainter painter(&picture);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setBackground(palette().window());
        painter.setFont(font());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.eraseRect(picture.rect());
        if (!m_boxesPlaced)
        {
            int x = m_layoutX;
            int y = m_layoutY;
            for (int i = 0; i < m_displayCount; ++i)
            {
                m_boxes.insert(i, QRect(x, y, kBoxWidth, kBoxHeight));
                DrawScreenRect(x, y, i, i + 1, painter);
                x += kBoxStepX;
                // After the second box of a row, x goes back two steps (380 to 20) and y moves
                // down one, unless that was the last box.
                if (i % 2 == 1 && i + 1 < m_displayCount)
                {
                    x -= 2 * kBoxStepX;
                    y += kBoxStepY;
                }
            }
            m_boxesPlaced = true;
        }
        else
        {
            for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
                DrawScreenRect(it.value().x(), it.value().y(), it.key(), it.key() + 1, painter);
        }
    }
    QPainter(this).drawImage(0, 0, picture);
}

void CDisplayPickerDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Before the first paint the map is empty, so a click then selects nothing.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
    {
        if (it.value().contains(event->pos()))
        {
            m_selectedDisplay = it.key();
            m_displayClicked = true;
            update();
            return;
        }
    }
}

void CDisplayPickerDlg::OnAllDisplayCheckBoxStateChanged(int state)
{
    m_allDisplaysTicked = state != Qt::Unchecked;
    update();
}

void CDisplayPickerDlg::OnOkButtonClicked()
{
    m_confirmed = true;
    hide();
    // The tick outranks a clicked box; only one of the two signals is sent.
    if (m_allDisplaysTicked)
        emit AllDisplays();
    else
        emit ScreenNumber(m_selectedDisplay);
}

void CDisplayPickerDlg::keyPressEvent(QKeyEvent* event)
{
    // Swallowed: no default button on Enter and no close on the Escape press.
    event->accept();
}

void CDisplayPickerDlg::keyReleaseEvent(QKeyEvent* event)
{
    // Escape acts on release, and close() leads to closeEvent, which reports the cancel.
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QDialog::keyReleaseEvent(event);
}

void CDisplayPickerDlg::closeEvent(QCloseEvent* event)
{
    if (!m_confirmed)
        emit CancelMonitorDlg();
    event->accept();
}

void CDisplayPickerDlg::showEvent(QShowEvent* event)
{
    // Applied here so that an option activated after construction counts, while clearing the
    // confirmation lets a hidden dialog be shown and cancelled again.
    m_allDisplaysCheck->setEnabled(m_allDisplaysOption);
    m_confirmed = false;
    QDialog::showEvent(event);
}
