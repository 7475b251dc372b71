// Keys of the main program's own settings (organisation "Orvel
// Technologies", application "Orvel Folioset").
#pragma once

#include <QString>

namespace FoliosetSettings {

const QString RecentFileListKey = QStringLiteral("MainWindow/RecentFileList");
const QString LastBrowsedDirKey = QStringLiteral("MainWindow/LastBrowsedDirectory");
const QString RecentDirectoryListKey = QStringLiteral("MainWindow/RecentDirectoryList");
const QString LastQVTBrowsedDirKey = QStringLiteral("MainWindow/LastQVTDirectory");
const QString BrowserPathKey = QStringLiteral("BrowserPath");
const QString PDFViewerKey = QStringLiteral("PDFViewerPath");
const QString ApplicationStateKey = QStringLiteral("ApplicationState");
const QString ApplicationGeometryKey = QStringLiteral("ApplicationGeometry");
const QString ZoomRatioKey = QStringLiteral("LastZoom");
const QString AutoHideSideTabKey = QStringLiteral("AutoHideSideTab");
const QString AutoHideContextualToolbarKey = QStringLiteral("AutoHideContextualToolbar");
const QString FullScreenToolBarPosKey = QStringLiteral("FullScreenToolBarPos");
const QString ApplicationPosKey = QStringLiteral("ApplicationPos");
const QString ApplicationSizeKey = QStringLiteral("ApplicationSize");
const QString SideTabRightPosKey = QStringLiteral("SideTabRightPos");
const QString PageSorterTabStateKey = QStringLiteral("PagerSorterTabState");
const QString GalleryTabStateKey = QStringLiteral("GalleryTabState");
const QString AttachmentsTabStateKey = QStringLiteral("AtachmentsTabState");
const QString PropertiesTabStateKey = QStringLiteral("PropertiesTabState");
// The add-ons tab shares the properties tab's key: the last width written
// is the one both tabs read back.
const QString AddonsTabStateKey = QStringLiteral("PropertiesTabState");
const QString PropertiesTabWindowPosKey = QStringLiteral("PropertiesTabWindowPos");
const QString AlignmentShowGuidesKey = QStringLiteral("AlignmentShowGuides");
const QString AlignmentSnapKey = QStringLiteral("AlignmentSnap");
const QString AlignmentShowHorzKey = QStringLiteral("AlignmentShowHorz");
const QString AlignmentShowVertKey = QStringLiteral("AlignmentShowVert");
const QString AlignmentColorKey = QStringLiteral("AlignmentColor");
const QString ProxyTypeKey = QStringLiteral("ProxySettings/ProxyType");
const QString ProxyUrlKey = QStringLiteral("ProxySettings/ProxyUrl");
const QString ClearToolsOnLostFocus = QStringLiteral("ClearToolsOnLostFocus");
// Add-ons and widgets without a valid signature load only when the user has
// set this to "true" on this machine (for add-on developers).
const QString ExtensionDeveloperModeKey = QStringLiteral("ExtensionDeveloperMode");

// ---- Online help ------------------------------------------------------
// The host of the help server, reached by plain HTTP.
const QString OnlineHelpHostKey = QStringLiteral("OnlineHelpHost");
const QString OnlineHelpHostDefault = QStringLiteral("help.orveltech.com");
// ---- end of online help -----------------------------------------------

} // namespace FoliosetSettings
