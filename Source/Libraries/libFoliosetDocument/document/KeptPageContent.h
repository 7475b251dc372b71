// Whether a document's pages hold content kept as read because this program
// cannot build its kind, so that the window can say so once on opening.
#pragma once

#include <boost/shared_ptr.hpp>

class IPageListModel;

bool PagesHoldKeptContent(const boost::shared_ptr<IPageListModel>& pages);
