#include "FoliosetThemeView.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The height of the contextual toolbar.
const int kToolbarRoom = 36;

QHBoxLayout* row(const char* name)
{
    QHBoxLayout* layout = new QHBoxLayout();
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setObjectName(QLatin1String(name));
    return layout;
}

void takeRoom(QRect& area, bool atBottom)
{
    if (atBottom)
        area.setBottom(area.bottom() - kToolbarRoom);
    else
        area.setTop(area.top() + kToolbarRoom);
}

void giveRoomBack(QRect& area, bool atBottom)
{
    if (atBottom)
        area.setBottom(area.bottom() + kToolbarRoom);
    else
        area.setTop(area.top() - kToolbarRoom);
}

} // namespace

void Ui_widgetThemeView::setupUi(QWidget* form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("widgetThemeView"));
    form->resize(667, 443);
    form->setMinimumSize(QSize(667, 443));
    form->setBaseSize(QSize(0, 0));
    vboxLayout = new QVBoxLayout(form);
    vboxLayout->setSpacing(6);
    vboxLayout->setContentsMargins(9, 9, 9, 9);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));

    hboxLayout = row("hboxLayout");
    labelThemeName = new QLabel(form);
    labelThemeName->setObjectName(QStringLiteral("labelThemeName"));
    hboxLayout->addWidget(labelThemeName);
    editThemeName = new QLineEdit(form);
    editThemeName->setObjectName(QStringLiteral("editThemeName"));
    editThemeName->setContextMenuPolicy(Qt::NoContextMenu);
    hboxLayout->addWidget(editThemeName);
    vboxLayout->addLayout(hboxLayout);

    hboxLayout1 = row("hboxLayout1");
    widgetPagePlaceHolder = new QWidget(form);
    widgetPagePlaceHolder->setObjectName(QStringLiteral("widgetPagePlaceHolder"));
    widgetPagePlaceHolder->setMinimumSize(QSize(400, 64));
    hboxLayout1->addWidget(widgetPagePlaceHolder);
    vboxLayout->addLayout(hboxLayout1);

    hboxLayout2 = row("hboxLayout2");
    spacerItem = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    hboxLayout2->addItem(spacerItem);
    pushBtnSave = new QPushButton(form);
    pushBtnSave->setObjectName(QStringLiteral("pushBtnSave"));
    hboxLayout2->addWidget(pushBtnSave);
    pushBtnCancel = new QPushButton(form);
    pushBtnCancel->setObjectName(QStringLiteral("pushBtnCancel"));
    hboxLayout2->addWidget(pushBtnCancel);
    vboxLayout->addLayout(hboxLayout2);

    retranslateUi(form);
}

void Ui_widgetThemeView::retranslateUi(QWidget*)
{
    const char* context = "widgetThemeView";
    labelThemeName->setText(QCoreApplication::translate(context, "Theme name:"));
    pushBtnSave->setText(QCoreApplication::translate(context, "Save"));
    pushBtnCancel->setText(QCoreApplication::translate(context, "Cancel"));
}

FoliosetThemeView::FoliosetThemeView(QWidget* parent) : QWidget(parent)
{
    m_ui.setupUi(this);
    connect(m_ui.pushBtnSave, &QPushButton::clicked, this, &FoliosetThemeView::SlotSaveClicked);
    connect(m_ui.pushBtnCancel, &QPushButton::clicked, this, &FoliosetThemeView::SlotCancelClicked);
}

void FoliosetThemeView::SetThemeName(QString& themeName)
{
    m_ui.editThemeName->setText(themeName);
}

QString FoliosetThemeView::themeName() const
{
    return m_ui.editThemeName->text();
}

QPushButton* FoliosetThemeView::saveButton() const
{
    return m_ui.pushBtnSave;
}

QPushButton* FoliosetThemeView::cancelButton() const
{
    return m_ui.pushBtnCancel;
}

void FoliosetThemeView::InsertWhiteboardWidget(QWidget* whiteboardWidget)
{
    m_ui.hboxLayout1->removeWidget(m_ui.widgetPagePlaceHolder);
    // Out of the layout it would still paint at its old place.
    m_ui.widgetPagePlaceHolder->hide();
    m_ui.hboxLayout1->addWidget(whiteboardWidget);
    whiteboardWidget->show();
    m_ui.editThemeName->setFocus(Qt::OtherFocusReason);
}

void FoliosetThemeView::RemoveWhiteboardWidget()
{
    if (QLayoutItem* item = m_ui.hboxLayout1->takeAt(0))
        delete item;
    m_ui.hboxLayout1->addWidget(m_ui.widgetPagePlaceHolder);
    m_ui.widgetPagePlaceHolder->show();
}

QWidget* FoliosetThemeView::whiteboardWidget() const
{
    QLayoutItem* item = m_ui.hboxLayout1->itemAt(0);
    QWidget* widget = item ? item->widget() : nullptr;
    return widget == m_ui.widgetPagePlaceHolder ? nullptr : widget;
}

void FoliosetThemeView::doLayout(bool toolbarShowing, bool toolbarAtBottom)
{
    QRect area = geometry();
    if (!m_bLaidOut) {
        m_bLaidOut = true;
        m_bToolbarShowing = toolbarShowing;
        m_bToolbarAtBottom = toolbarAtBottom;
        if (toolbarShowing) {
            takeRoom(area, toolbarAtBottom);
            setGeometry(area);
        }
        return;
    }
    if (toolbarShowing == m_bToolbarShowing && toolbarAtBottom == m_bToolbarAtBottom)
        return;
    if (toolbarShowing != m_bToolbarShowing) {
        if (m_bToolbarShowing)
            giveRoomBack(area, m_bToolbarAtBottom);
        else
            takeRoom(area, toolbarAtBottom);
    } else if (toolbarShowing) {
        // The strip changes sides: the view keeps its height and moves.
        area.translate(0, m_bToolbarAtBottom ? kToolbarRoom : -kToolbarRoom);
    }
    m_bToolbarShowing = toolbarShowing;
    m_bToolbarAtBottom = toolbarAtBottom;
    setGeometry(area);
}

bool FoliosetThemeView::isAdjustedForToolbar(bool& atBottom) const
{
    if (!m_bLaidOut)
        return false;
    atBottom = m_bToolbarAtBottom;
    return m_bToolbarShowing;
}

void FoliosetThemeView::SlotSaveClicked()
{
    emit OnSavedClicked(m_ui.editThemeName->text());
}

void FoliosetThemeView::SlotCancelClicked()
{
    emit OnCancelClicked();
}
