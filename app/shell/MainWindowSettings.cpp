// The main window's stored settings: read at start and when full-screen
// mode ends, written when the window closes and when full-screen starts.
#include "MainWindow.h"

#include "FoliosetSettings.h"
#include "MainToolBar.h"
#include "OVSidePageDockWidget.h"

#include <QAction>
#include <QNetworkProxy>
#include <QSettings>
#include <QSplitter>
#include <QUrl>

namespace {

// Default widths for the side tabs: the first for the page sorter, the second for the other four.
const int kPageSorterWidth = 186;
const int kPanelWidth = 370;

// A stored width, or the default when the value is a byte array or of a
// type that does not convert to an integer.
int readTabWidth(const QSettings& settings, const QString& key, int defaultWidth)
{
    // canConvert judges by type, not by content, and a byte array counts as convertible to int, so
    // it needs its own test. A missing key gives an invalid QVariant and so the default.
    const QVariant value = settings.value(key);
    if (!value.isValid() || value.type() == QVariant::ByteArray || !value.canConvert<int>())
        return defaultWidth;
    return value.toInt();
}

} // namespace

void CMainWindow::loadSettings()
{
    UpdateRecentFileList();
    loadSavedSettings();
}

// Applies the stored values to the window and its members. The order matters: the window state
// comes first, and the steps after it adjust or read the layout it leaves. Missing keys fall back
// to defaults, so a first start works with empty settings.
void CMainWindow::loadSavedSettings()
{
    // The default constructor finds the store by the organisation and application names, which
    // must be set on the application before this runs.
    QSettings settings;

    // The version number 0 must match the one given to saveState in saveSettings, or Qt refuses
    // the state. A missing key gives an empty array, which leaves the layout as it is.
    restoreState(settings.value(FoliosetSettings::ApplicationStateKey).toByteArray(), 0);

    const QRect geometry = settings.value(FoliosetSettings::ApplicationGeometryKey).toRect();
    if (geometry.isValid())
        setGeometry(geometry);

    // Size and position are applied after the geometry and so have the last word. With nothing
    // stored, the window becomes 920 by 615 at the top left. pos() and move() both count the
    // window frame, while geometry() leaves it out.
    const QPoint position = settings.value(FoliosetSettings::ApplicationPosKey, QPoint(0, 0)).toPoint();
    const QSize size = settings.value(FoliosetSettings::ApplicationSizeKey, QSize(920, 615)).toSize();
    resize(size);
    move(position);

    // Only a stored 1, or no stored value, docks the panel on the right; any other number docks it
    // on the left.
    m_dockedState = settings.value(FoliosetSettings::SideTabRightPosKey, 1).toInt() == 1 ? DockedRight : DockedLeft;
    moveDockedWidget(m_dockedState);

    // The widths are read from the store only once. A later call, as when full-screen mode ends,
    // keeps those in memory. The index order 0 to 4 is page sorter, gallery, attachments,
    // properties, add-ons, and saveSettings writes by the same order.
    if (m_tabWidths.isEmpty()) {
        m_tabWidths.resize(5);
        m_tabWidths[0] = readTabWidth(settings, FoliosetSettings::PageSorterTabStateKey, kPageSorterWidth);
        m_tabWidths[1] = readTabWidth(settings, FoliosetSettings::GalleryTabStateKey, kPanelWidth);
        m_tabWidths[2] = readTabWidth(settings, FoliosetSettings::AttachmentsTabStateKey, kPanelWidth);
        m_tabWidths[3] = readTabWidth(settings, FoliosetSettings::PropertiesTabStateKey, kPanelWidth);
        m_tabWidths[4] = readTabWidth(settings, FoliosetSettings::AddonsTabStateKey, kPanelWidth);
    }

    setDockSize(m_tabWidths[0]);

    // Asked only after restoreState, which may have moved the toolbar to another edge.
    if (m_pMainToolBar)
        m_mainToolBarArea = toolBarArea(m_pMainToolBar);
    // The argument is false only when the toolbar is at the bottom and the window is not full
    // screen; in full screen it is true wherever the toolbar is.
    m_pSideDock->moveGallerySearch(!(m_mainToolBarArea == Qt::BottomToolBarArea && !IsFullScreen()));

    m_bShowGuides = settings.value(FoliosetSettings::AlignmentShowGuidesKey, false).toBool();
    m_bSnap = settings.value(FoliosetSettings::AlignmentSnapKey, false).toBool();
    m_bShowCenterHorzGuide = settings.value(FoliosetSettings::AlignmentShowHorzKey, false).toBool();
    m_bShowCenterVertGuide = settings.value(FoliosetSettings::AlignmentShowVertKey, false).toBool();

    // A missing key gives opaque light grey, but a stored value that is no colour gives an invalid
    // QColor.
    const QVariant colour = settings.value(FoliosetSettings::AlignmentColorKey, QColor(192, 192, 192, 255));
    m_guideColor = colour.canConvert<QColor>() ? colour.value<QColor>() : QColor();

    // The member is set before the action, so anything reacting to the action's toggled signal
    // already sees the new value.
    m_bAutoHideContextualToolbar = settings.value(FoliosetSettings::AutoHideContextualToolbarKey, true).toBool();
    if (m_pAutoHideContextualToolbarAction)
        m_pAutoHideContextualToolbarAction->setChecked(m_bAutoHideContextualToolbar);

    // Type 0 is Qt's DefaultProxy and leaves the application's proxy untouched. Other numbers are
    // cast straight to Qt's enum, so 3 selects HttpProxy; host, port and user name are then taken
    // from the one stored URL.
    const int proxyType = settings.value(FoliosetSettings::ProxyTypeKey, 0).toInt();
    if (proxyType != 0) {
        const QUrl url(settings.value(FoliosetSettings::ProxyUrlKey).toString());
        QNetworkProxy proxy(static_cast<QNetworkProxy::ProxyType>(proxyType));
        proxy.setHostName(url.host());
        // An address without a port leaves Qt's port for the proxy type.
        if (url.port() >= 0)
            proxy.setPort(static_cast<quint16>(url.port()));
        proxy.setUser(url.userName());
        QNetworkProxy::setApplicationProxy(proxy);
    }
}

// Writes the current state under the keys that loadSavedSettings reads. The proxy keys are not
// among them, so their stored values stay as they are.
void CMainWindow::saveSettings()
{
    QSettings settings;
    settings.setValue(FoliosetSettings::ApplicationStateKey, saveState(0));
    settings.setValue(FoliosetSettings::SideTabRightPosKey, static_cast<int>(m_dockedState));
    // The list is empty until loadSavedSettings has filled it. Without this test, saving earlier
    // would index past its end; with it, the stored widths are kept.
    if (m_tabWidths.size() == 5) {
        settings.setValue(FoliosetSettings::PageSorterTabStateKey, m_tabWidths[0]);
        settings.setValue(FoliosetSettings::GalleryTabStateKey, m_tabWidths[1]);
        settings.setValue(FoliosetSettings::AttachmentsTabStateKey, m_tabWidths[2]);
        settings.setValue(FoliosetSettings::PropertiesTabStateKey, m_tabWidths[3]);
        settings.setValue(FoliosetSettings::AddonsTabStateKey, m_tabWidths[4]);
    }
    settings.setValue(FoliosetSettings::ApplicationGeometryKey, geometry());
    settings.setValue(FoliosetSettings::ZoomRatioKey, m_nZoomRatio);
    settings.setValue(FoliosetSettings::AutoHideSideTabKey, m_bAutoHideSideDock);
    settings.setValue(FoliosetSettings::AutoHideContextualToolbarKey, m_bAutoHideContextualToolbar);
    settings.setValue(FoliosetSettings::ApplicationPosKey, pos());
    settings.setValue(FoliosetSettings::ApplicationSizeKey, size());
    settings.setValue(FoliosetSettings::AlignmentShowGuidesKey, m_bShowGuides);
    settings.setValue(FoliosetSettings::AlignmentSnapKey, m_bSnap);
    settings.setValue(FoliosetSettings::AlignmentShowHorzKey, m_bShowCenterHorzGuide);
    settings.setValue(FoliosetSettings::AlignmentShowVertKey, m_bShowCenterVertGuide);
    settings.setValue(FoliosetSettings::AlignmentColorKey, m_guideColor);
    // The toolbar keeps its contents in a file of its own, outside QSettings.
    if (m_pMainToolBar)
        m_pMainToolBar->saveToDefaultFile();
}
