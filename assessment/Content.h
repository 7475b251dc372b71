// Content: a bare content facade that only holds a share of the store.
#pragma once

#include "IContent.h"

#include <boost/shared_ptr.hpp>

class IDataController;

class Content : public IContent
{
public:
    explicit Content(const boost::shared_ptr<IDataController>& dataController);
    ~Content() override;

private:
    boost::shared_ptr<IDataController> dataController_;
};
