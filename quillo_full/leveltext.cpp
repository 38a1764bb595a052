/*
 * Picks a reading path by the file's extension: a png goes through ReadLevelPng, which compares
 * the checksum, while an xml is read as raw bytes up to a size limit. Both results pass through
 * the same line trimmer, which keeps the breaks for the png alone. A refusal on either path ends
 * as an empty string.
 */
#include "quillo_full/leveltext.h"

#include "quillo_full/levelpng.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/string/stringutils.h"

namespace quillo {

namespace {

bool IsLineBlank(char c)
{
	return c == ' ' || c == '\t';
}

// Appends the line from begin to end, trimmed.
void AppendTrimmed(std::string& out, const char* begin, const char* end)
{
	while( begin < end && IsLineBlank( *begin ) )
		++begin;
	// On a blank line begin has already reached end, and the first test then stops the loop before
	// it looks in front of the line.
	while( end > begin && ( IsLineBlank( end[ -1 ] ) || end[ -1 ] == '\r' ) )
		--end;
	out.append( begin, end );
}

} // end of anonymous namespace

std::string JoinTrimmedLines(const std::string& text, bool keepBreaks)
{
	std::string joined;
	joined.reserve( text.size() );
	const char* at = text.data();
	const char* const end = at + text.size();
	while( at < end )
	{
		const char* lineEnd = at;
		while( lineEnd < end && *lineEnd != '\n' )
			++lineEnd;
		// The break goes before each line but the first, so a final newline leaves none behind:
		// "a\n b\n" becomes "a\nb".
		if( keepBreaks && at != text.data() )
			joined += '\n';
		AppendTrimmed( joined, at, lineEnd );
		at = lineEnd < end ? lineEnd + 1 : end;
	}
	return joined;
}

std::string JoinedWithoutBreaks(const std::string& levelText)
{
	std::string joined;
	joined.reserve( levelText.size() );
	for( char c : levelText )
		if( c != '\n' )
			joined += c;
	return joined;
}

std::string ReadLevelText(const std::string& file)
{
	const std::string extension = vorn::ToLower( vorn::CFileSystemUtils::GetExtension( file ) );
	if( extension == "png" )
		return JoinTrimmedLines( ReadLevelPng( file ), true );
	if( extension != "xml" )
		return std::string();

	vorn::CByteBuffer buffer;
	if( !vorn::CFileSystemUtils::ReadFileOfAtMost( file, MAX_LEVEL_TEXT_FILE_BYTES, buffer ) || !buffer.data )
		return std::string();
	return JoinTrimmedLines( std::string( buffer.data, static_cast< size_t >( buffer.size ) ) );
}

} // end of namespace quillo
