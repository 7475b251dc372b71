// The whiteboard view's record of the open document: the document and, for
// its current page, the page surface, page model and page controller.
#pragma once

#include <boost/shared_ptr.hpp>

#include "DocumentTypes.h"

class IFoliosetDocument;
class INotePageController;
class INotePageModel;
class IWhiteboardPage3;

struct CFoliosetContext {
    explicit CFoliosetContext(const boost::shared_ptr<IFoliosetDocument>& document) : document(document) {}

    boost::shared_ptr<IFoliosetDocument> document;
    boost::shared_ptr<IWhiteboardPage3> page;
    boost::shared_ptr<INotePageModel> pageModel;
    boost::shared_ptr<INotePageController> pageController;
    bool dualPage = false;
};
