/*
 * Turns the results XML of single questions into rows of a student table, with one answer slot per
 * question. AddQuestion walks the responses and hands each to AddResult, which works out the
 * student's key and then fills the matching row or appends a new one. Calling AddQuestion for one
 * question index after another on the same array therefore gathers a student's answers in one row.
 * Text that does not parse leaves the table as it was.
 */
#include "StudentRecord.h"

#include <cstdlib>

#include <QString>
#include <boost/make_shared.hpp>
#include <tinyxml.h>

#include "XMLHelper.h"

namespace {

// Generated identifiers stay unique for the life of the process.
unsigned g_nGeneratedStudents = 0;

CAtlString WideAttribute(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    if (value == nullptr)
        return CAtlString();
    return CAtlString(reinterpret_cast<const wchar_t*>(QString::fromUtf8(value).toStdWString().c_str()));
}

void Store(tagSTUDENT& row, unsigned index, const CAtlString& full, const CAtlString& raw)
{
    // An index outside the row's answers would write past them.
    if (index < row.fullAnswers.GetCount())
        row.fullAnswers[index] = full;
    if (index < row.rawAnswers.GetCount())
        row.rawAnswers[index] = raw;
}

} // namespace

void AddQuestion(CAtlString studentId, CAtlArray<boost::shared_ptr<tagSTUDENT>>& students, CAtlString resultsXml,
                 unsigned int questionIndex, unsigned int questionCount)
{
    // TinyXML reads bytes, so the wide text goes in as UTF-8, and WideAttribute converts back on
    // the way out.
    const QByteArray utf8 = QString::fromWCharArray(resultsXml.GetString(), resultsXml.GetLength()).toUtf8();
    boost::shared_ptr<TiXmlDocument> xml = boost::make_shared<TiXmlDocument>();
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(xml, utf8.constData())))
        return;
    const TiXmlElement* root = xml->RootElement();
    if (root == nullptr)
        return;
    for (const TiXmlElement* bin = root->FirstChildElement("bin"); bin; bin = bin->NextSiblingElement("bin")) {
        for (const TiXmlElement* response = bin->FirstChildElement("response"); response;
             response = response->NextSiblingElement("response"))
            AddResult(studentId, students, response, questionIndex, questionCount);
    }
}

void AddResult(CAtlString studentId, CAtlArray<boost::shared_ptr<tagSTUDENT>>& students,
               const TiXmlElement* response, unsigned int questionIndex, unsigned int questionCount)
{
    if (response == nullptr)
        return;
    CAtlString id = WideAttribute(response, "id");
    const CAtlString number = WideAttribute(response, "number");
    // Number 12 without an id gives the key "s12". With neither, the generated key gives the
    // response its own row.
    if (id.IsEmpty()) {
        if (!number.IsEmpty()) {
            id.Format(L"s%ls", number.GetString());
        } else {
            ++g_nGeneratedStudents;
            id.Format(L"s_%i_%i", rand(), static_cast<int>(g_nGeneratedStudents));
        }
    }
    // The filter sees the resolved key, so asking for "s12" also finds a response that carries
    // only the number 12.
    if (!studentId.IsEmpty() && studentId.CompareNoCase(id) != 0)
        return;
    const CAtlString raw = WideAttribute(response, "rawanswer");
    const CAtlString full = WideAttribute(response, "fullanswer");
    for (size_t i = 0; i < students.GetCount(); ++i) {
        if (students[i] && students[i]->id == id) {
            // A repeated response overwrites the answer, while name and team stay as first read.
            Store(*students[i], questionIndex, full, raw);
            return;
        }
    }
    boost::shared_ptr<tagSTUDENT> row = boost::make_shared<tagSTUDENT>();
    row->name = WideAttribute(response, "plaintext");
    row->id = id;
    row->number = number;
    row->team = WideAttribute(response, "team");
    // Both arrays get a slot for every question now, because Store drops an answer whose index
    // lies beyond them.
    row->fullAnswers.SetCount(questionCount);
    row->rawAnswers.SetCount(questionCount);
    Store(*row, questionIndex, full, raw);
    students.Add(row);
}
