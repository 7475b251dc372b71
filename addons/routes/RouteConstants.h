// The empty shared handles and texts that the route units start with: those
// of the lower layers come with their headers, the others are defined here,
// once for every unit that includes this.
#pragma once

#include "DefaultToolSettings.h"
#include "DrawingTool.h"
#include "SDTypes.h"
#include "XMLHelper.h"

#include <boost/shared_ptr.hpp>

class CHyperlinkData;
class IFoliosetDocument;
class IMathDataSet;
class INotePageController;
class INotePageModel;
class INotePageSelection;
class IPlatformServices;
class ITempFileManager;
class IWhiteboardPage3;
class PropertiesTabGroupElementMetadata;
class PropertiesTabGroupMetadata;
class PropertiesTabTagElement;

inline const boost::shared_ptr<IMathDataSet> NULL_IMathDataSetPtr;
inline const boost::shared_ptr<ITempFileManager> NULL_TEMP_FILE_MANAGER;
inline const boost::shared_ptr<INotePageModel> NULL_NOTEPAGE_MODEL;
inline const boost::shared_ptr<INotePageSelection> NULL_NOTEPAGE_SELECTION;
inline const boost::shared_ptr<INotePageController> NULL_NOTEPAGE_CONTROLLER;
inline const boost::shared_ptr<IPlatformServices> NULL_PLATFORM_SERVICES;
inline const boost::shared_ptr<CHyperlinkData> NULL_HYPERLINK_DATA;
inline const boost::shared_ptr<IFoliosetDocument> NULL_FOLIOSET_DOCUMENT;
inline const boost::shared_ptr<PropertiesTabTagElement> NULL_PropertiesTabTagElementPtr;
inline const boost::shared_ptr<PropertiesTabGroupElementMetadata> NULL_PropertiesTabGroupElementMetadataPtr;
inline const boost::shared_ptr<PropertiesTabGroupMetadata> NULL_PropertiesTabGroupMetadataPtr;
inline const boost::shared_ptr<IWhiteboardPage3> NULL_WHITEBOARD_PAGE;
