// StudentImpl: the values of a Student and the submission element it added
// to the multi-assessment gradebook. It keeps a share of that gradebook, so
// the element stays valid when the store's gradebook is replaced later.
#pragma once

#include "stringbuffer.h"

#include <boost/shared_ptr.hpp>
#include <xercesc/dom/DOMElement.hpp>

class IDataController;

namespace Tallix {
class XmlDocument;
}

class StudentImpl
{
public:
    // Adds the student's submission.
    StudentImpl(const Tallix::StringBuffer& assessmentXmlId, const Tallix::StringBuffer& studentId,
                const Tallix::StringBuffer& number, const Tallix::StringBuffer& familyName,
                const Tallix::StringBuffer& givenName, bool absent,
                const boost::shared_ptr<IDataController>& dataController);
    explicit StudentImpl(const boost::shared_ptr<IDataController>& dataController);

    StudentImpl(const StudentImpl&) = delete;
    StudentImpl& operator=(const StudentImpl&) = delete;

    const Tallix::StringBuffer& givenName() const { return givenName_; }
    const Tallix::StringBuffer& familyName() const { return familyName_; }
    void addOldResponseToSubmission(const Tallix::StringBuffer& questionId, const Tallix::StringBuffer& computerMarks,
                                    const Tallix::StringBuffer& responseText, bool skipped);

private:
    Tallix::StringBuffer assessmentXmlId_;
    Tallix::StringBuffer studentId_;
    Tallix::StringBuffer number_;
    Tallix::StringBuffer familyName_;
    Tallix::StringBuffer givenName_;
    bool absent_;
    xercesc::DOMElement* submission_;
    // The gradebook the submission belongs to.
    boost::shared_ptr<Tallix::XmlDocument> gradebook_;
    boost::shared_ptr<IDataController> dataController_;
};
