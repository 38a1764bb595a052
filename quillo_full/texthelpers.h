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

// The text with its paths (words that hold a "/") shortened in their middle
// ("/home/anna/.../data/dev") until fits says it fits, the longest first;
// a path keeps at least its first and last few characters. A text that
// fits is answered as it is; one that cannot be made to fit, as short as
// it gets. A long path is never dropped from a box: its ends say where.
std::string ShortenPathsToFit(const std::string& text, const std::function< bool( const std::string& ) >& fits);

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
