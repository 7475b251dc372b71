// Seeds of the older results reader: page files whose results panel lists
// students under answers, of a question page and of a title page.
#include "SeedCorpus.h"

namespace {

using seeds::Write;

void WriteOldResultsSeeds()
{
    Write("fuzz_oldresults", "question.svg",
          "<svg width='800' height='600'><g><flashpanel panelstate='results'><paneldata>"
          "<responses questionid='page0.svg' rawcorrect='1'>"
          "<answer rawlabel='1'><s id='1' number='11' plaintext='Ann Lee'/><s id='' number='7' plaintext='x'/></answer>"
          "<answer rawlabel=''><s id='2' plaintext='Not counted'/></answer>"
          "<missing rawlabel=''><s id='3' plaintext='anonymous'/></missing>"
          "</responses></paneldata></flashpanel></g></svg>");
    Write("fuzz_oldresults", "title.svg",
          "<svg width='800' height='600'><g><flashpanel panelstate='results' paneltype='votetitleblock'>"
          "<paneldata><summary><responses questionid=''/>"
          "<responses questionid='page0.svg'><a rawlabel='2'><s id='4' plaintext='One Two Three'/></a></responses>"
          "<responses questionid='page9.svg'><a rawlabel='1'><s id='5'/></a></responses>"
          "</summary></paneldata></flashpanel></g></svg>");
}

const seeds::SeedWriter registration(&WriteOldResultsSeeds);

} // namespace
