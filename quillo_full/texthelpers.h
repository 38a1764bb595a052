#ifndef QUILLO_TEXTHELPERS_H
#define QUILLO_TEXTHELPERS_H

#include <functional>
#include <sstream>
#include <string>

namespace quillo {

// One of "0"-"9", "A"-"Z", "a"-"z".
char RandomAlnumChar();
// n such characters (checksum salts, ids, file names).
std::string RandomString(int n);

// Every "[UID]" followed later by a "[/UID]" keeps both tags and gets the id
// in place of what stands between them.
std::string ReplaceUidText(const std::string& text, const std::string& id);

// Minutes, seconds and hundredths as "mm:ss:hh", each at least two digits
// wide: 83456 ms gives "01:23:45", 100 minutes "100:00:00".
std::string FormatPlayTime(unsigned int ms);

// A slider's value as the audio lines carry it: a default-formatted
// stream, six significant digits without trailing zeros ("1", "0.5",
// "0.333333").
std::string FormatSliderValue(float value);

// The path as a box's text names it: marked, so that the box shortens it
// as one whole, blanks and all. Control characters in the path become "?",
// so that no path holds a mark of its own.
std::string MarkedPath(const std::string& path);

// A box's text that offers a shorter wording, shown where the text does
// not fit even with its paths shortened.
std::string OrShorter(const std::string& text, const std::string& shorter);

// The first wording of the text (OrShorter) that fits, as fits says, with
// its marked paths shortened in their middle ("~/a folder wi...kept/data")
// as far as needed, the longest first; without the marks. A path keeps at
// least its first and last few characters and is cut between characters
// as the fonts draw them only (vorn/utils/string/utf8.h). A text that fits is answered as it is; one of which no
// wording fits, as its last wording as short as it gets. A long path is
// never dropped from a box: its ends say where.
std::string FitText(const std::string& text, const std::function< bool( const std::string& ) >& fits);

// The number read from the start of the text; 0 when none can be read.
template <class T>
T CastFromString(const std::string& text)
{
	std::istringstream stream( text );
	T value = T();
	if( !( stream >> value ) )
		return T();
	return value;
}

} // end of namespace quillo

#endif
