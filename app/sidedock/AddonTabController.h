// Fills the add-on tab for the current document: one web view per add-on
// in the add-on stack, the header and content add-ons in their own views
// (loaded once), and the page of the add-on the add-on API selects brought
// to the front.
#pragma once

#include "AtlString.h"
#include "FoliosetAppTypes.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <boost/weak_ptr.hpp>

class AddonWebView;
class QStackedWidget;

class AddonTabController : public QObject
{
public:
    AddonTabController(QStackedWidget* addonStack, AddonWebView* headerView, QStackedWidget* galixStack,
                       QObject* parent);
    // Stops listening to the last document's add-on selection.
    ~AddonTabController() override;

    // Rebuilds the add-on stack for the current document; sets galixMade
    // when it makes the content add-on's view (never clears it).
    void initAddons(bool& galixMade);
    void addAddonWithIdentifier(const QString& id, const QString& url);
    // Shows the page of the add-on whose identifier the index holds exactly.
    void addOnSelectedEvent(CAtlString id);
    // Empties the add-on stack and follows the current document's add-on
    // selection instead of the previous one's.
    void clearOldAddons();

    bool headerLoaded() const { return m_headerLoaded; }
    AddonWebView* galixView() const { return m_galixView; }
    // The add-on views by identifier, as their indexes in the add-on stack.
    const QMap<QString, int>& addonIndexes() const { return m_indexById; }

private:
    void stopFollowingSelection();

    QStackedWidget* m_addonStack;
    QMap<QString, int> m_indexById;
    AddonWebView* m_headerView;
    AddonWebView* m_galixView = nullptr;
    QStackedWidget* m_galixStack;
    int m_addonCount = 0;
    bool m_galixMade = false;
    bool m_headerLoaded = false;
    // The document whose selection event the controller listens to, and
    // the place of that listener; -1 while there is none.
    boost::weak_ptr<IFoliosetDocument> m_followed;
    int m_selectionListener = -1;
};
