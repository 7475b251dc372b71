/*
 * Puts a student's values and gradebook access behind a private implementation object, which
 * either constructor makes and the other methods call.
 */
#include "Student.h"

#include "StudentImpl.h"

Student::Student(const Tallix::StringBuffer& assessmentXmlId, const Tallix::StringBuffer& studentId,
                 const Tallix::StringBuffer& number, const Tallix::StringBuffer& familyName,
                 const Tallix::StringBuffer& givenName, const bool& absent,
                 const boost::shared_ptr<IDataController>& dataController)
    : impl_(new StudentImpl(assessmentXmlId, studentId, number, familyName, givenName, absent, dataController))
{
}

Student::Student(const boost::shared_ptr<IDataController>& dataController)
    : impl_(new StudentImpl(dataController))
{
}

// Defaulted here, where StudentImpl is complete; in the header, unique_ptr could not delete the
// incomplete type.
Student::~Student() = default;

Tallix::StringBuffer Student::getGivenName() const
{
    return impl_->givenName();
}

Tallix::StringBuffer Student::getFamilyName() const
{
    return impl_->familyName();
}

// Unpacks the response, so that StudentImpl needs no knowledge of QResponse.
void Student::addOldResponseToSubmission(const QResponse& response, const bool& skipped)
{
    impl_->addOldResponseToSubmission(response.questionId, response.computerMarks, response.responseText, skipped);
}
