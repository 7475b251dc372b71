#include "AddonTabController.h"

#include "AddonWebView.h"
#include "DocumentUtils.h"
#include "FSSDKAddons.h"
#include "FoliosetNotifier.h"
#include "IFoliosetDocument.h"

#include <QStackedWidget>

#include <set>

AddonTabController::AddonTabController(QStackedWidget* addonStack, AddonWebView* headerView,
                                       QStackedWidget* galixStack, QObject* parent)
    : QObject(parent), m_addonStack(addonStack), m_headerView(headerView), m_galixStack(galixStack)
{
}

AddonTabController::~AddonTabController()
{
    stopFollowingSelection();
}

void AddonTabController::initAddons(bool& galixMade)
{
    clearOldAddons();
    FSSDK::Addons::LoadAddonsForNewDocument();
    std::set<CAtlString> ids;
    if (!FSSDK::Addons::GetAddonsList(ids))
        return;
    CAtlString galixId;
    FSSDK::Addons::GetGalixAddonId(galixId);
    for (const CAtlString& id : ids) {
        CAtlString url;
        if (!FSSDK::Addons::GetAddonUrl(id, url))
            continue;
        if (id.CompareNoCase(galixId) == 0) {
            // Made once in the controller's life; it keeps its first address.
            if (m_galixMade || !m_galixStack)
                continue;
            galixMade = m_galixMade = true;
            m_galixView = new AddonWebView(nullptr);
            m_galixView->setUrl(QString(url));
            m_galixStack->insertWidget(0, m_galixView);
            m_galixStack->setCurrentIndex(0);
        } else if (id.CompareNoCase(FSSDK::Addons::AddonUIHeaderId) == 0) {
            if (m_headerLoaded || !m_headerView)
                continue;
            m_headerLoaded = true;
            m_headerView->setUrl(QString(url));
        } else {
            addAddonWithIdentifier(QString(id), QString(url));
        }
    }
}

void AddonTabController::addAddonWithIdentifier(const QString& id, const QString& url)
{
    auto* view = new AddonWebView(nullptr);
    view->setUrl(url);
    m_addonStack->insertWidget(m_addonCount, view);
    m_indexById[id] = m_addonCount;
    if (CAtlString(id).CompareNoCase(FSSDK::Addons::AddonUIManagerId) == 0)
        m_addonStack->setCurrentIndex(m_addonCount);
    ++m_addonCount;
}

void AddonTabController::addOnSelectedEvent(CAtlString id)
{
    const auto found = m_indexById.constFind(QString(id));
    if (found != m_indexById.constEnd())
        m_addonStack->setCurrentIndex(found.value());
}

void AddonTabController::clearOldAddons()
{
    while (QWidget* view = m_addonStack->widget(0)) {
        m_addonStack->removeWidget(view);
        delete view;
    }
    m_addonCount = 0;
    m_indexById.clear();
    // One listener at a time: the previous document's is removed, so a
    // document that becomes current again is not heard twice.
    stopFollowingSelection();
    const IFoliosetDocumentPtr document = DocumentUtils::getCurrentFoliosetDocument();
    CFoliosetNotifier* notifier = document ? document->GetNotifier() : nullptr;
    if (!notifier)
        return;
    m_followed = document;
    // The add-on server may select from its own thread; the stack changes
    // on the controller's.
    m_selectionListener = notifier->AddonSelectionChanged.addEventListener([this](CAtlString id) {
        QMetaObject::invokeMethod(this, [this, id] { addOnSelectedEvent(id); }, Qt::AutoConnection);
    });
}

void AddonTabController::stopFollowingSelection()
{
    const IFoliosetDocumentPtr document = m_followed.lock();
    if (document && document->GetNotifier() && m_selectionListener != -1)
        document->GetNotifier()->AddonSelectionChanged.removeEventListener(m_selectionListener);
    m_followed.reset();
    m_selectionListener = -1;
}
