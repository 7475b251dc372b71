/*
 * Creates a new facade on each call and returns it behind its interface. Nothing is cached, so two
 * calls with the same id give two objects over one data controller.
 */
#include "ContentFactory.h"

#include "Content.h"
#include "Question.h"
#include "Title.h"

boost::shared_ptr<ITitle> ContentFactory::createTitle(const boost::shared_ptr<IDataController>& dataController,
                                                      const Tallix::StringBuffer& titleId)
{
    return boost::shared_ptr<ITitle>(new Title(dataController, titleId));
}

boost::shared_ptr<IQuestion> ContentFactory::createQuestion(const boost::shared_ptr<IDataController>& dataController,
                                                            const Tallix::StringBuffer& questionId)
{
    return boost::shared_ptr<IQuestion>(new Question(dataController, questionId));
}

// The kind and the id are left unnamed because neither affects the result; callers get no object
// tied to that id.
boost::shared_ptr<IContent> ContentFactory::create(Enumeration, const boost::shared_ptr<IDataController>& dataController,
                                                   const Tallix::StringBuffer&)
{
    return boost::shared_ptr<IContent>(new Content(dataController));
}
