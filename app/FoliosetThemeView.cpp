/*
 * Shows a name field with save and cancel buttons above a whiteboard widget that stays only
 * between InsertWhiteboardWidget and RemoveWhiteboardWidget. Saving and cancelling are only
 * signalled, and the view stores no theme itself. Room for the contextual toolbar lives in the
 * contents margins, which doLayout writes and isAdjustedForToolbar reads back.
 */
#include "FoliosetThemeView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const int kContextualToolbarHeight = 36;

} // namespace

FoliosetThemeView::FoliosetThemeView(QWidget* parent) : QWidget(parent)
{
    m_pName = new QLineEdit(this);
    m_pSave = new QPushButton(tr("Save"), this);
    m_pCancel = new QPushButton(tr("Cancel"), this);
    connect(m_pSave, &QPushButton::clicked, this, [this] { emit OnSavedClicked(m_pName->text()); });
    connect(m_pCancel, &QPushButton::clicked, this, &FoliosetThemeView::OnCancelClicked);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(tr("Theme Name:"), this));
    bar->addWidget(m_pName, 1);
    bar->addWidget(m_pSave);
    bar->addWidget(m_pCancel);
    m_pLayout = new QVBoxLayout(this);
    m_pLayout->addLayout(bar);
}

void FoliosetThemeView::SetThemeName(QString& name)
{
    m_pName->setText(name);
}

QString FoliosetThemeView::themeName() const
{
    return m_pName->text();
}

void FoliosetThemeView::InsertWhiteboardWidget(QWidget* widget)
{
    m_pWhiteboard = widget;
    // The stretch of 1 gives the whiteboard the spare height, and the layout makes this view its
    // parent.
    m_pLayout->addWidget(widget, 1);
    widget->show();
    m_pName->setFocus(Qt::OtherFocusReason);
}

void FoliosetThemeView::RemoveWhiteboardWidget()
{
    if (!m_pWhiteboard)
        return;
    // The widget keeps its parent until its next place takes it.
    m_pLayout->removeWidget(m_pWhiteboard);
    m_pWhiteboard = nullptr;
}

void FoliosetThemeView::doLayout(bool contextualToolbarShowing, bool mainToolbarAtBottom)
{
    // Starts from zero margins, so a call without the toolbar also takes back earlier room. With
    // the main toolbar at the bottom the result is top 0, bottom 36.
    QMargins margins;
    if (contextualToolbarShowing) {
        if (mainToolbarAtBottom)
            margins.setBottom(kContextualToolbarHeight);
        else
            margins.setTop(kContextualToolbarHeight);
    }
    setContentsMargins(margins);
}

bool FoliosetThemeView::isAdjustedForToolbar(bool& atBottom) const
{
    const QMargins margins = contentsMargins();
    // atBottom is written only when the answer is true; otherwise the caller's value stays.
    if (margins.top() == 0 && margins.bottom() == 0)
        return false;
    atBottom = margins.bottom() != 0;
    return true;
}
