// One student's row of a quiz results table, and the readers that fill rows
// from a question's results XML.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"

class TiXmlElement;

struct tagSTUDENT {
    CAtlString name;
    // The key of the row.
    CAtlString id;
    CAtlString number;
    CAtlString team;
    // Per question index.
    CAtlArray<CAtlString> fullAnswers;
    CAtlArray<CAtlString> rawAnswers;
    bool flag = false;
    CAtlArray<CAtlString> furtherTexts;
};

// Adds every response of the "bin" elements of one question's results XML.
// An empty student id takes every student, otherwise only that one.
void AddQuestion(CAtlString studentId, CAtlArray<boost::shared_ptr<tagSTUDENT>>& students, CAtlString resultsXml,
                 unsigned int questionIndex, unsigned int questionCount);
// Adds or updates one student's answer to one question.
void AddResult(CAtlString studentId, CAtlArray<boost::shared_ptr<tagSTUDENT>>& students,
               const TiXmlElement* response, unsigned int questionIndex, unsigned int questionCount);
