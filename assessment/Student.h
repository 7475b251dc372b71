// Student: a student taking part in one assessment. Making one with its
// values appends the student's submission to the assessment in the
// multi-assessment gradebook; responses are later added to that submission.
#pragma once

#include "stringbuffer.h"

#include <boost/shared_ptr.hpp>

#include <memory>

class IDataController;
class StudentImpl;

class Student
{
public:
    // One response of an older result. label and detail travel with it but
    // are not written into the gradebook.
    struct QResponse {
        Tallix::StringBuffer label;
        Tallix::StringBuffer computerMarks;
        Tallix::StringBuffer questionId;
        Tallix::StringBuffer detail;
        Tallix::StringBuffer responseText;
    };

    Student(const Tallix::StringBuffer& assessmentXmlId, const Tallix::StringBuffer& studentId,
            const Tallix::StringBuffer& number, const Tallix::StringBuffer& familyName,
            const Tallix::StringBuffer& givenName, const bool& absent,
            const boost::shared_ptr<IDataController>& dataController);
    // A student without values or submission; nothing is written.
    explicit Student(const boost::shared_ptr<IDataController>& dataController);
    // The submission stays in the gradebook.
    ~Student();

    Student(const Student&) = delete;
    Student& operator=(const Student&) = delete;

    Tallix::StringBuffer getGivenName() const;
    Tallix::StringBuffer getFamilyName() const;
    // Nothing when the student has no submission.
    void addOldResponseToSubmission(const QResponse& response, const bool& skipped);

private:
    std::unique_ptr<StudentImpl> impl_;
};

inline const boost::shared_ptr<Student> NULL_STUDENTPTR;
