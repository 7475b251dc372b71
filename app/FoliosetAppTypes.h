// Types that the main window's signals carry to the panels and views.
#pragma once

#include "DocumentTypes.h"
#include "IFoliosetDocument.h"

#include <boost/shared_ptr.hpp>

#include <QMetaType>

typedef boost::shared_ptr<IFoliosetDocument> IFoliosetDocumentPtr;

Q_DECLARE_METATYPE(IFoliosetDocumentPtr)
