// A page's classroom-response attributes: its kind, whether results exist
// and, for a quiz cover page, the quiz's title record.
#pragma once

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "AtlString.h"

class CTallixPageAttr
{
public:
    enum Kind : int { QuizCoverPage = 0, OrdinaryPage = 1, QuestionPage = 2 };

    struct STitlePage {
        STitlePage() : m_nHead(0), m_nFirst(0), m_nSecond(0), m_nReserved(0) {}

        int32_t m_nHead;
        int16_t m_nFirst;
        int16_t m_nSecond;
        int32_t m_nReserved;
        CAtlString m_strTitle;
        CAtlString m_strSubject;
        CAtlString m_strTopic;
        CAtlString m_strType;
    };

    CTallixPageAttr() : m_nKind(OrdinaryPage), m_bHasResults(false) {}

    int m_nKind;
    bool m_bHasResults;
    boost::shared_ptr<STitlePage> m_pTitlePage;
};
