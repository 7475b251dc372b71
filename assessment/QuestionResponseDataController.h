// QuestionResponseDataController: a sub-controller of the assessment store
// that shares the store's two holders and offers no operation of its own.
#pragma once

#include "AssessmentRdf.h"
#include "AssessmentXml.h"

#include <boost/shared_ptr.hpp>

class QuestionResponseDataController
{
public:
    QuestionResponseDataController(const boost::shared_ptr<AssessmentXml>& xml,
                                   const boost::shared_ptr<AssessmentRdf>& rdf);
    ~QuestionResponseDataController();

private:
    boost::shared_ptr<AssessmentXml> xml_;
    boost::shared_ptr<AssessmentRdf> rdf_;
};
