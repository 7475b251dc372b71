// Seeds of the object harness for the document-camera, web-link and
// HTML-widget elements, as the objects themselves write them and with the
// package references a page file may carry.
#include "SeedCorpus.h"

#include <string>

namespace {

using seeds::Write;

void WriteCameraAndWebObjects()
{
    Write("fuzz_objectxml", "documentscanner.xml",
          "<documentscanner x=\"50.00\" y=\"5.00\" width=\"532.00\" height=\"480.00\"/>");
    Write("fuzz_objectxml", "documentscanner-short.xml", "<documentscanner x=\"1\" y=\"2\" width=\"3\"/>");
    Write("fuzz_objectxml", "url.xml",
          "<g class=\"url\" homeurl=\"http://127.0.0.1/start\" x=\"10.00\" y=\"20.00\" width=\"400.00\" "
          "height=\"300.00\"><image xmlns:xlink=\"http://www.w3.org/1999/xlink\" x=\"10.00\" y=\"20.00\" "
          "width=\"400.00\" height=\"300.00\" xlink:href=\"images/internetBrowser.png\" "
          "shortcut=\"http://127.0.0.1/start\" shortcutArea=\"0\"/></g>");
    // Extents beyond any int: the placeholder picture's size must not be cut blindly.
    Write("fuzz_objectxml", "url-tall.xml",
          "<g class=\"url\" homeurl=\"http://127.0.0.1/start\" x=\"10\" y=\"20\" width=\"400\" "
          "height=\"3077777777\"/>");
    Write("fuzz_objectxml", "url-wide.xml",
          "<g class=\"url\" homeurl=\"http://127.0.0.1/start\" x=\"10\" y=\"20\" width=\"-3e38\" "
          "height=\"300\"/>");
    Write("fuzz_objectxml", "url-huge.xml",
          "<g class=\"url\" homeurl=\"http://127.0.0.1/start\" x=\"10\" y=\"20\" width=\"200\" "
          "height=\"30777777\"/>");
    Write("fuzz_objectxml", "url-nohome.xml", "<g class=\"url\" x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>");
    Write("fuzz_objectxml", "html.xml",
          "<g class=\"html\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" xlink:href=\"widgets/clock.wgt\" "
          "IndexFileName=\"\" x=\"10.00\" y=\"20.00\" width=\"400.00\" height=\"300.00\"/>");
    Write("fuzz_objectxml", "html-climbing.xml",
          "<g class=\"html\" xlink:href=\"widgets/../../etc\" x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>");
}

const seeds::SeedWriter registration(&WriteCameraAndWebObjects);

} // namespace
