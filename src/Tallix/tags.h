// Text helpers of the Tallix runtime: question tags in their normal form,
// tokens, URN parts, new identifiers and text made safe for XML.
#pragma once

#include "stringbuffer.h"
#include "xmllists.h"

namespace Tallix {

namespace Tags {

// Separators ';' (between tags) and ':' (within a tag) followed by one space,
// white space runs as one space, no separator or space at either end.
StringBuffer NormalizeWhitespace(const unsigned short* text);
// Appends, unsorted, the normalised non-empty pieces between occurrences of
// any of the delimiter characters.
int SplitAndNormalize(const unsigned short* text, StringList& parts, const unsigned short* delimiters);
// Appends the normalised non-empty tags, then sorts the whole list.
int SplitBetweenTags(const unsigned short* text, StringList& tags);
// Appends the normalised non-empty parts of one tag, unsorted.
int SplitWithinTag(const unsigned short* tag, StringList& parts);
StringBuffer JoinBetweenTags(const StringList& tags);
StringBuffer JoinWithinTag(const StringList& parts);

} // namespace Tags

// Runs of white space as one space, none at either end.
StringBuffer NormalizeWhitespace(const unsigned short* text);
// Appends the tokens between delimiters; adjacent delimiters give an empty
// token, a trailing delimiter none.
int Tokenize(const unsigned short* text, StringList& tokens, const unsigned short* delimiters);
// "x:middle:rest": true and both parts set when there is a second colon
// with something after it; otherwise the outputs stay as they were.
bool SplitUrn(const unsigned short* text, StringBuffer& middle, StringBuffer& rest);
// The prefix followed by 25 base32hex characters of a new UUID.
StringBuffer NewId(const unsigned short* prefix);
// The text with the five markup characters as named references and every
// other character outside printable ASCII as a hexadecimal one; characters
// that XML cannot hold (lone surrogates, most C0 controls, U+FFFE, U+FFFF)
// become U+FFFD.
StringBuffer SafeForXml(const unsigned short* text);
// djb2 over the UTF-8 of the escaped text.
int DJB2Hash(const unsigned short* text);
StringBuffer DoubleBracesForXQuery(const unsigned short* text);

} // namespace Tallix
