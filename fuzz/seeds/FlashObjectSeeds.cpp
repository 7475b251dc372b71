// Seeds of the object harness for Flash movies, videos and response panels,
// as the objects write them and with the references a page file may carry;
// and seeds of the panel harness: the messages a panel's movie sends.
#include "SeedCorpus.h"

namespace {

using seeds::Write;

// Writes hand-made XML for two harnesses: object elements for fuzz_objectxml, and for
// fuzz_flashpanelmessage the commands and variables of a panel. All of it is literal text passed
// straight to Write, so no seed depends on another or on their order.
void WriteFlashObjects()
{
    // CDATA lets the state hold a bare <, and a resource element follows it inside the same
    // persistence element.
    Write("fuzz_objectxml", "flash.xml",
          "<flash xmlns:xlink=\"http://www.w3.org/1999/xlink\" id=\"movie\" x=\"10.00\" y=\"20.00\" "
          "width=\"300.00\" height=\"200.00\" xlink:href=\"movie.swf\"><persistence><![CDATA[state x < y]]>"
          "<resource id=\"a\" xlink:href=\"resources/a.png\"/></persistence>"
          "<Help xlink:href=\"help.html\"/><About xlink:href=\"about.html\"/></flash>");
    // The references take three forms, one climbing with ../, one absolute and one with a
    // backslash. The height is negative, and the xlink prefix is used without being declared.
    Write("fuzz_objectxml", "flash-climbing.xml",
          "<flash x=\"0\" y=\"0\" width=\"0\" height=\"-3\" xlink:href=\"../../etc/passwd\"><persistence>"
          "<resource id=\"b\" xlink:href=\"/etc/passwd\"/></persistence><help xlink:href=\"..\\x\"/></flash>");
    Write("fuzz_objectxml", "video.xml",
          "<video xmlns:xlink=\"http://www.w3.org/1999/xlink\" id=\"clip\" x=\"1\" y=\"2\" width=\"320\" "
          "height=\"240\" xlink:href=\"clip.flv\" type=\"video/x-flv\"/>");
    // The second variable has a value but no name.
    Write("fuzz_objectxml", "flashpanel.xml",
          "<flashpanel xmlns:xlink=\"http://www.w3.org/1999/xlink\" id=\"vote\" x=\"0\" y=\"0\" width=\"400\" "
          "height=\"300\" paneltype=\"votetitleblock\" panelstate=\"livefeedback\"><paneldata><results n=\"2\">"
          "<r v=\"a\"/></results></paneldata><variables><variable name=\"QuizName\" value=\"Birds &amp; bees\"/>"
          "<variable value=\"nameless\"/></variables></flashpanel>");

    Write("fuzz_flashpanelmessage", "initial.xml", "<votecommand command=\"getinitialstate\"/>");
    Write("fuzz_flashpanelmessage", "style.xml", "<votecommand command=\"setgraphstyle(&quot;bar&quot;)\"/>");
    // Once &quot; is decoded the command ends right after the opening quote, with no style,
    // closing quote or bracket.
    Write("fuzz_flashpanelmessage", "style-bare.xml", "<votecommand command=\"setgraphstyle(&quot;\"/>");
    Write("fuzz_flashpanelmessage", "command.xml", "<votecommand command=\"nextquestion\"/>");
    // The name Q comes twice, with the values 1 and <x>, so a reader has to settle which one
    // counts.
    Write("fuzz_flashpanelmessage", "variables.xml",
          "<variables><variable name=\"Q\" value=\"1\"/><variable name=\"Q\" value=\"&lt;x&gt;\"/></variables>");
}

const seeds::SeedWriter registration(&WriteFlashObjects);

} // namespace
