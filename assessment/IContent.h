// IContent: the root of the content facades of an assessment (its title
// page, its question pages and bare content objects).
#pragma once

#include <boost/shared_ptr.hpp>

class IContent
{
public:
    virtual ~IContent();
};

inline const boost::shared_ptr<IContent> NULL_ICONTENTPTR;
