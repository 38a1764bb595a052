#include "quillo_full/userid.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "quillo_full/gameversion.h"
#include "quillo_full/texthelpers.h"
#include "vorn/log.h"
#include "vorn/utils/cipher/stringcipher.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/readablefile.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/random/random.h"
#include "vorn/utils/string/stringutils.h"

namespace quillo {

const char* const USER_ID_REFERENCE_STAMP = "0905011200";
const char* const USER_ID_FILE = "userid.txt";

namespace {

const int PATH_HASH_LENGTH = 32;
const int CHECK_LENGTH = 24;

// A real id is about 250 characters; a file with a longer first line holds
// none, and is not read further.
const std::string::size_type MAX_LINE = 4096;

// The record of an id: salt, stamp, path hash, version and the check of
// the first four, one line each, the check without a line end.
std::string CheckOf(const std::string& salt, const std::string& stamp, const std::string& pathHash, const std::string& version)
{
	return vorn::CFileSystemUtils::ChecksumString( salt + "\n" + stamp + "\n" + pathHash + "\n" + version + "\n", CHECK_LENGTH );
}

std::string ReadFirstLine(const std::string& path)
{
	// A pipe or a device would wait for a writer, or never end. A file that
	// is there but could not be opened or read through may hold the
	// player's id, whole: it is held from the saves of the run, and the id
	// made meanwhile serves this run alone.
	const vorn::readablefile::COpenFile file = vorn::readablefile::OpenOrHold( path );
	if( !file.IsOpen() )
	{
		if( vorn::readablefile::OpenFailureOf( file.error ) == vorn::readablefile::OPEN_FAILURE_NOT_REACHED )
			vorn::CLog::GetSingleton()->Error() << "The user id file " << path << " " << vorn::readablefile::NotReadReason( file, file.error )
				<< ", it is not read" << std::endl;
		return std::string();
	}
	std::string line( MAX_LINE, '\0' );
	int error = 0;
	line.resize( vorn::readablefile::ReadUpTo( file, &line[ 0 ], line.size(), error ) );
	if( error != 0 )
	{
		vorn::CLog::GetSingleton()->Error() << "The user id file " << path << " " << vorn::readablefile::NotReadReason( file, error )
			<< ", it is not read" << std::endl;
		return std::string();
	}
	line.erase( std::min( line.find( '\n' ), line.size() ) );
	if( !line.empty() && line.back() == '\r' )
		line.pop_back();
	return line;
}

// Whole or not at all: the id of a write cut off by a kill stays the old
// one, not half of the new.
bool WriteLine(const std::string& path, const std::string& line)
{
	return !path.empty() && vorn::userfolders::ReplaceFile( path, line + '\n' );
}

bool IsNearReferenceStamp(const std::string& stamp)
{
	const int minutes = UserIdStampToMinutes( stamp );
	return minutes >= 0 && std::abs( minutes - UserIdStampToMinutes( USER_ID_REFERENCE_STAMP ) ) <= USER_ID_STAMP_TOLERANCE;
}

} // namespace

const std::string& GetUserIdKey()
{
	// 41 bytes, one of them above 127.
	static const std::string key( "Qv7#Lm2!xTe9@Rk4$Wp8%Hn3^Zc6&Jd1*Fs5(Gy0\xB5" );
	return key;
}

std::string& GetUserIdCache()
{
	static std::string cache;
	return cache;
}

std::string GetUserId()
{
	std::string& cache = GetUserIdCache();
	if( cache.empty() )
		cache = LoadOrCreateUserId();
	return cache;
}

int UserIdStampToMinutes(const std::string& stamp)
{
	if( stamp.size() != 10 )
		return -1;
	int pairs[ 5 ] = {};
	for( int i = 0; i < 10; ++i )
	{
		const char c = stamp[ i ];
		if( c < '0' || c > '9' )
			return -1;
		pairs[ i / 2 ] = pairs[ i / 2 ] * 10 + ( c - '0' );
	}
	return pairs[ 0 ] * 937440 + pairs[ 1 ] * 44640 + pairs[ 2 ] * 1440 + pairs[ 3 ] * 60 + pairs[ 4 ];
}

std::string CreateUserIdFile()
{
	const std::string path = vorn::CFileSystemUtils::GetAppDataPath( USER_ID_FILE );
	const std::string pathHash = vorn::CFileSystemUtils::ChecksumString( path, PATH_HASH_LENGTH );

	// The stamp is that of the first write. When the second write lands in
	// the next minute, the file would not pass the next time it is read, so
	// it is made once more.
	std::string id;
	for( int attempt = 0; attempt < 3; ++attempt )
	{
		WriteLine( path, "Hello world" );
		const std::string stamp = vorn::CFileSystemUtils::GetFileTimeStamp( path );
		const std::string salt = RandomString( vorn::RandomInt( 16, 32 ) );
		const std::string record =
			salt + "\n" + stamp + "\n" + pathHash + "\n" + GAME_VERSION + "\n" + CheckOf( salt, stamp, pathHash, GAME_VERSION );
		id = vorn::CStringCipher::Encrypt( record, GetUserIdKey() );
		if( !WriteLine( path, id ) || vorn::CFileSystemUtils::GetFileTimeStamp( path ) == stamp )
			break;
	}
	return id;
}

std::string LoadOrCreateUserId()
{
	// The user's file, or one of that name in the working folder.
	const std::string path = vorn::CFileSystemUtils::GetAppDataFileIfExists( USER_ID_FILE );
	const std::string line = ReadFirstLine( path );
	const std::vector< std::string > parts = vorn::Split( "\n", vorn::CStringCipher::Decrypt( line, GetUserIdKey() ) );
	if( parts.size() < 5 )
		return CreateUserIdFile();

	const bool checked = parts[ 4 ] == CheckOf( parts[ 0 ], parts[ 1 ], parts[ 2 ], parts[ 3 ] );
	const bool inPlace = parts[ 2 ] == vorn::CFileSystemUtils::ChecksumString( path, PATH_HASH_LENGTH );
	const bool inTime = parts[ 1 ] == vorn::CFileSystemUtils::GetFileTimeStamp( path ) || IsNearReferenceStamp( parts[ 1 ] );
	if( checked && inPlace && inTime )
		return line;
	return CreateUserIdFile();
}

} // end of namespace quillo
