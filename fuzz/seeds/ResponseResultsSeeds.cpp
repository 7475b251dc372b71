// Seeds of the response-results harness: a vote's results with devices,
// students and answers of each kind, and a gradebook whose assessment holds
// its submissions, each behind the selector byte the harness reads first.
#include "SeedCorpus.h"

#include "namespaces.h"
#include "stringbuffer.h"

#include <QString>

#include <string>

namespace {

using seeds::Write;

// Assembles XML for the response-results harness, with a first byte in front that selects how the
// rest is read. One vote text serves two seeds that differ only in that byte, and a gradebook is
// the third. The gradebook takes its namespace addresses from the runtime's own constants, so its
// prefixes are bound to the names the runtime uses. Those constants are UTF-16 text passed without
// a length, so the conversion relies on a closing zero.
std::string Utf8(const unsigned short* text)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text)).toStdString();
}

void WriteResponseResultsSeeds()
{
    // The first student has both an id and a number. The second has only the number 12, yet a
    // device and a response refer to it as s12.
    const std::string vote =
        "<vote state='open'><devices><device student='s1'/><device student='s12'/></devices>"
        "<students><student id='s1' number='1' plaintext='Ann' team='red' submitted='true'/>"
        "<student number='12' plaintext='Bo'/></students><responses>"
        "<response student='s1' question='page1.svg' value='1 3'/>"
        "<response student='s12' question='page1.svg' value='it&apos;s'/></responses></vote>";
    // The byte is built with a count because a literal "\0" would be taken as an empty C string
    // and the selector would be lost.
    Write("fuzz_responseresults", "vote.xml", std::string(1, '\0') + vote);
    Write("fuzz_responseresults", "anonymousvote.xml", std::string(1, '\1') + vote);
    const std::string tallix = Utf8(Tallix::Namespaces::Uri::Tallix);
    const std::string vcard = Utf8(Tallix::Namespaces::Uri::vCard);
    // Both submissions come from student s1 and answer q1, with v1 and v2; the second carries no
    // name, number or correct mark.
    const std::string gradebook =
        "<tallix:gradebook xmlns:tallix='" + tallix + "' xmlns:vCard='" + vcard +
        "'><tallix:assessment xml:id='a1' tallix:resourceid='urn:a1'><tallix:presentations>"
        "<tallix:presentation tallix:resourceid='urn:q1'><tallix:content><![CDATA[Pick]]></tallix:content>"
        "</tallix:presentation></tallix:presentations><tallix:questions>"
        "<tallix:question xml:id='q1' tallix:resourceid='urn:q1' tallix:points='1' tallix:supported=''>"
        "<tallix:choice tallix:resourceid='urn:c1'/><tallix:choice tallix:resourceid='urn:c2'/></tallix:question>"
        "</tallix:questions><tallix:submissions><tallix:submission tallix:studentid='s1' vCard:Given='Ann' "
        "tallix:number='7'><tallix:response tallix:questionid='q1' tallix:correct='true'>v1</tallix:response>"
        "</tallix:submission><tallix:submission tallix:studentid='s1'><tallix:response tallix:questionid='q1'>v2"
        "</tallix:response></tallix:submission></tallix:submissions></tallix:assessment></tallix:gradebook>";
    Write("fuzz_responseresults", "gradebook.xml", std::string(1, '\2') + gradebook);
}

const seeds::SeedWriter registration(&WriteResponseResultsSeeds);

} // namespace
