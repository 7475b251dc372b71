/*
 * Hosts the formatting toolbar in a window of its own and hands the keyboard back to the edited
 * text. The constructor builds the toolbar, connects its selection signal to the view and places
 * the window by the editor's and the view's frames. Focus returns through one helper, on a key
 * press or, under GNOME, shortly after activation.
 */
#include "TextToolWidget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "OVAppInfo.h"
#include "RichEditToolBar.h"
#include "WhiteBoardView.h"

CTextToolWidget::CTextToolWidget(QTextEdit* editor, CWhiteBoardView* view)
    : QWidget(view)
    , m_view(view)
    , m_editor(editor)
{
    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window takes the toolbar's size hint and follows it; it cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_toolBar = new CRichEditToolBar(editor, view, this);
    layout->addWidget(m_toolBar);
    connect(m_toolBar, &CRichEditToolBar::selectionChanged, view, &CWhiteBoardView::SlotTextEditSelectionChanged);
    setWindowFlags(OVAppInfo::isRunningUnderGnome() ? Qt::Dialog : Qt::Tool);

    const QPoint viewCorner = view->frameGeometry().topLeft();
    const QPoint editorCorner = editor->frameGeometry().topLeft();
    const int height = frameGeometry().height();
    const int x = editorCorner.x() + viewCorner.x() + 15;
    const int y = view->IsFullScreen() ? editorCorner.y() - viewCorner.y() - height - 40
                                       : editorCorner.y() - viewCorner.y() + height;
    move(x, y);
    show();
    m_toolBar->show();
}

CTextToolWidget::~CTextToolWidget()
{
    delete m_toolBar;
    m_toolBar = nullptr;
}

void CTextToolWidget::focusEditor()
{
    if (QWidget* window = m_view->window())
        window->activateWindow();
    if (m_editor)
        m_editor->setFocus(Qt::OtherFocusReason);
}

bool CTextToolWidget::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && OVAppInfo::isRunningUnderGnome())
        QTimer::singleShot(200, this, &CTextToolWidget::timerFn);
    return QWidget::event(e);
}

void CTextToolWidget::timerFn()
{
    if (m_editor)
        focusEditor();
}

void CTextToolWidget::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        m_view->FinishEditing();
        return;
    }
    // Changing the focus only redirects later keys, so this one is delivered to the editor by
    // hand.
    focusEditor();
    if (m_editor)
        QCoreApplication::sendEvent(m_editor, e);
}

void CTextToolWidget::closeEvent(QCloseEvent* e)
{
    m_view->SlotOnTextToolBarClosed();
    // A delayed focus call still waiting on its 200 ms timer finds no editor and does nothing.
    m_editor = nullptr;
    QWidget::closeEvent(e);
}
