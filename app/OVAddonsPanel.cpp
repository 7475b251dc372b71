/*
 * Shows the add-on ids that FSSDK::Addons reports and opens the chosen one's page in the system
 * browser. The constructor leaves the list empty, so refresh() has to be called before anything
 * appears. Each item carries its id under Qt::UserRole, which refresh() uses to mark the selected
 * add-on and open() uses to look up the page.
 */
#include "OVAddonsPanel.h"

#include "FSSDKAddons.h"
#include "orvelfileutils.h"

#include <QDesktopServices>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <set>

OVAddonsPanel::OVAddonsPanel(QWidget* parent) : QWidget(parent), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("addonsPanel"));
    m_list->setObjectName(QStringLiteral("addonList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* hint = new QLabel(tr("Double-click an add-on to open it in your web browser."), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemActivated, this, &OVAddonsPanel::open);
}

void OVAddonsPanel::refresh()
{
    m_list->clear();
    std::set<CAtlString> ids;
    // The list is already cleared, so a failed query leaves it empty rather than showing old
    // entries.
    if (!FSSDK::Addons::GetAddonsList(ids))
        return;
    for (const CAtlString& id : ids) {
        // Giving the list as parent also appends the item; the set supplies the ids sorted and
        // without duplicates.
        auto* item = new QListWidgetItem(QString(id), m_list);
        item->setData(Qt::UserRole, QString(id));
        COrvelFilePath icon;
        if (FSSDK::Addons::GetAddonIcon(id, icon) && !icon.IsEmptyPath())
            item->setIcon(QIcon(QString(icon.GetFilePathString())));
    }
    // Setting the current row does not emit itemActivated, so a refresh marks the selection
    // without opening a browser.
    const CAtlString selected = FSSDK::Addons::getSelectedAddonId();
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->data(Qt::UserRole).toString() == QString(selected))
            m_list->setCurrentRow(row);
}

void OVAddonsPanel::open(QListWidgetItem* item)
{
    if (!item)
        return;
    const CAtlString id(item->data(Qt::UserRole).toString());
    CAtlString url;
    // Looked up before selecting, so an add-on without a page leaves the selection as it was.
    if (!FSSDK::Addons::GetAddonUrl(id, url))
        return;
    FSSDK::Addons::selectAddonWithId(id);
    const QString address(url);
    QDesktopServices::openUrl(QUrl(address));
    emit addonOpened(address);
}
