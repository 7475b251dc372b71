// ContentFactory makes the content facades of an assessment, each a new
// object over the same store.
#pragma once

#include "stringbuffer.h"

#include <boost/shared_ptr.hpp>

class IContent;
class IDataController;
class IQuestion;
class ITitle;

class ContentFactory
{
public:
    // No operation tells the kinds apart.
    enum Enumeration { Generic = 0 };

    static boost::shared_ptr<ITitle> createTitle(const boost::shared_ptr<IDataController>& dataController,
                                                 const Tallix::StringBuffer& titleId);
    static boost::shared_ptr<IQuestion> createQuestion(const boost::shared_ptr<IDataController>& dataController,
                                                       const Tallix::StringBuffer& questionId);
    // A Content whatever the kind and the id.
    static boost::shared_ptr<IContent> create(Enumeration kind, const boost::shared_ptr<IDataController>& dataController,
                                              const Tallix::StringBuffer& id);

private:
    ContentFactory() = delete;
};
