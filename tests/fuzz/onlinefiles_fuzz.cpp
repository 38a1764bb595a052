// Fuzz target: what the online side of the game reads, from the player's
// folder or from the level-sharing service, each read as the game reads it.
// A file the game writes back is saved as the game saves it, then read and
// saved again, which must give the same bytes; a service's reply goes
// through its parser, whose answer must keep the parser's promises. The
// first byte of an input picks the reader:
//   0   the remembered account ("updates/userinfo.xml")
//   1   the web cache's index ("cache/cache_manager.xml"; the files
//       "cache/level.png" and "cache/solution.xml" exist, and "@CACHE@" in
//       the input stands for the cache folder's path)
//   2   the user id file ("userid.txt"), as it stands
//   3   the same, the input being the record before it is scrambled; an
//       empty third or fifth line is filled with the right path check or
//       record check, so that inputs reach the reader's acceptance
//   4-7 the replies to a login, an account request and the two upload steps
//   8   the update server's reply, with the record the game keeps of an
//       offered patch
//   9   that record ("updates/update_info.xml")
//   10  the server file ("updates/server.xml")
// Run from the repository's folder, where the installation's files are.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "quillo_full/gameversion.h"
#include "quillo_full/updatedownloadertask.h"
#include "quillo_full/userid.h"
#include "quillo_full/utils/webapi.h"
#include "quillo_full/utils/webfilecache.h"
#include "quillo_full/webinterface.h"
#include "tests/fuzz/fuzzfolders.h"
#include "vorn/log.h"
#include "vorn/utils/cipher/stringcipher.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/random/random.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace {

using namespace quillo;
using vorn::fuzz::CFuzzHome;
using vorn::fuzz::ReadWholeFile;
using vorn::fuzz::Require;
using vorn::fuzz::WriteWholeFile;

CFuzzHome* home = nullptr;

const char* const USER_INFO_FILE = "updates/userinfo.xml";
const char* const CACHE_INDEX_FILE = "cache/cache_manager.xml";
const char* const UPDATE_INFO_FILE = "updates/update_info.xml";
const char* const CACHE_FILES[] = { "cache/level.png", "cache/solution.xml" };

bool IsOneLine( const std::string& text )
{
	return text.find( '\n' ) == std::string::npos;
}

// The account as the web interface reads it at start and writes it after a
// login.
std::string UserInfo( const std::string& input )
{
	WriteWholeFile( home->UserFile( USER_INFO_FILE ), input );
	CWebInterface* web = CWebInterface::GetSingleton();
	web->LoadUserInfo();
	Require( web->GetUserInfo().rememberMe || web->GetUserInfo().password.empty(), "a password was read without remember-me" );
	web->SaveUserInfo();
	return ReadWholeFile( home->UserFile( USER_INFO_FILE ) );
}

// The index as the cache reads it at start and writes it at quit.
std::string CacheIndex( const std::string& input )
{
	for( const char* file : CACHE_FILES )
		WriteWholeFile( home->UserFile( file ), "x" );
	const std::string folder = home->UserFile( "cache" ).string() + "/";
	std::string index = input;
	for( std::string::size_type at = index.find( "@CACHE@" ); at != std::string::npos; at = index.find( "@CACHE@", at + folder.size() ) )
		index.replace( at, 7, folder );
	WriteWholeFile( home->UserFile( CACHE_INDEX_FILE ), index );
	WebFileCache* cache = WebFileCache::GetSingleton();
	cache->Load( vorn::CFileSystemUtils::GetAppDataFileIfExists( CACHE_INDEX_FILE ) );
	for( const auto& entry : cache->GetEntries() )
	{
		const std::string& file = entry.second;
		Require( file.compare( 0, folder.size(), folder ) == 0 && file.find( '/', folder.size() ) == std::string::npos &&
				file.find( ".." ) == std::string::npos,
			"the cache took a file outside its folder" );
	}
	cache->Save();
	return ReadWholeFile( home->UserFile( CACHE_INDEX_FILE ) );
}

// The record of an id with the empty path and record checks filled in.
std::string CompletedUserIdRecord( const std::string& record )
{
	std::vector< std::string > lines = vorn::Split( "\n", record );
	if( lines.size() < 5 )
		return record;
	if( lines[ 2 ].empty() )
		lines[ 2 ] = vorn::CFileSystemUtils::ChecksumString( home->UserFile( "userid.txt" ).string(), 32 );
	if( lines[ 4 ].empty() )
		lines[ 4 ] = vorn::CFileSystemUtils::ChecksumString( lines[ 0 ] + "\n" + lines[ 1 ] + "\n" + lines[ 2 ] + "\n" + lines[ 3 ] + "\n", 24 );
	std::string completed = lines[ 0 ];
	for( std::size_t i = 1; i < lines.size(); ++i )
		completed += "\n" + lines[ i ];
	return completed;
}

// The id as the editor asks for it, twice: the second read takes the file
// the first one accepted or made.
std::string UserId( const std::string& input, bool scramble )
{
	const std::string line = scramble ? vorn::CStringCipher::Encrypt( CompletedUserIdRecord( input ), GetUserIdKey() ) : input;
	WriteWholeFile( home->UserFile( "userid.txt" ), line );
	const std::string first = LoadOrCreateUserId();
	const std::string second = LoadOrCreateUserId();
	if( first != second )
	{
		std::fprintf( stderr, "Finding: the user id changed from one read to the next:\n%s\n%s\n", first.c_str(), second.c_str() );
		std::abort();
	}
	Require( IsOneLine( first ), "the user id is more than a line" );
	Require( vorn::Split( "\n", vorn::CStringCipher::Decrypt( first, GetUserIdKey() ) ).size() >= 5, "the user id holds no record" );
	return std::string();
}

void Replies( int reply, const std::string& body )
{
	switch( reply )
	{
	case 0:
	{
		const WebApiLoginResult login = ParseLoginReply( body );
		for( const std::string* value : { &login.id, &login.session, &login.username, &login.email, &login.userlevel } )
			Require( IsOneLine( *value ), "a login value is more than a line" );
		Require( !login.loggedIn || ( !login.error && !login.id.empty() && !login.session.empty() ), "a login without its id" );
		break;
	}
	case 1:
	{
		WebApiError error;
		const WebApiStatus status = ParseStatusReply( body, error );
		Require( status.code == 1 || status.code == 2, "an account reply's code is out of range" );
		Require( IsOneLine( status.data ), "an account reply's data is more than a line" );
		break;
	}
	case 2:
	{
		const UploadPart1Reply upload = ParseUploadPart1Reply( body );
		Require( IsOneLine( upload.uploadId ) && IsOneLine( upload.uploadSession ), "an upload value is more than a line" );
		Require( upload.failed || ( !upload.uploadId.empty() && !upload.uploadSession.empty() ), "an upload without its id" );
		break;
	}
	default:
	{
		const WebApiStatus status = ParseUploadPart2Reply( body );
		Require( status.code == 1 || status.code == 2, "an upload reply's code is out of range" );
		Require( status.code != 1 || ( !status.data.empty() && IsOneLine( status.data ) ), "a shared level without its id" );
		break;
	}
	}
}

UpdateInfoRecord ReadUpdateInfo( const std::string& file )
{
	UpdateInfoRecord record;
	vorn::LoadObjectFromXmlFile( record, file, "UpdateInfo" );
	return record;
}

// The offer of a patch; when the game takes it, the record it writes reads
// back as written.
std::string UpdateReply( const std::string& body )
{
	const UpdateFileEntry entry = ParseUpdateReply( body );
	if( !entry.valid || !IsSafeUpdateEntry( entry ) )
		return std::string();
	const std::string name = "temp/abcdefghc" + entry.updateFrom + "c" + entry.updateTo + "." + entry.extension;
	// One name inside temp/: no further slash, and never "." or ".." (two
	// dots inside a name, as of a version "1.31." before ".zip", stay in it).
	const std::string inFolder = name.substr( 5 );
	Require( inFolder.find_first_of( "/\\" ) == std::string::npos && inFolder != "." && inFolder != "..",
		"a patch's file name leaves its folder" );
	UpdateInfoRecord record;
	record.updateVersion = entry.updateTo;
	record.updateFromVersion = entry.updateFrom;
	// Where the update check puts them, its folders made.
	record.checksumFile = vorn::CFileSystemUtils::GetAppDataPath( "updates/checksum.txt" );
	record.filename = vorn::CFileSystemUtils::GetAppDataPath( name );
	const std::string file = vorn::CFileSystemUtils::GetAppDataPath( UPDATE_INFO_FILE );
	Require( WriteUpdateInfoFile( file, record ), "the update record could not be written" );
	const UpdateInfoRecord read = ReadUpdateInfo( file );
	Require( read.updateVersion == record.updateVersion && read.updateFromVersion == record.updateFromVersion &&
			read.checksumFile == record.checksumFile && read.filename == record.filename,
		"the update record did not read back as written" );
	return ReadWholeFile( file );
}

// The update record as the update check reads it, and as it writes one.
std::string UpdateInfo( const std::string& input )
{
	const std::string file = home->UserFile( UPDATE_INFO_FILE ).string();
	WriteWholeFile( file, input );
	const UpdateInfoRecord record = ReadUpdateInfo( file );
	IsPendingUpdateReady( GAME_VERSION, record );
	Require( WriteUpdateInfoFile( file, record ), "the update record could not be written" );
	return ReadWholeFile( file );
}

// The service's addresses, and a server file written with them, enciphered
// as the game expects it.
std::string ServerFile( const std::string& input )
{
	const std::string file = home->ScratchFile( "server.xml" ).string();
	WriteWholeFile( file, input );
	const ServerConfig config = LoadServerConfig( file );
	ServerConfig written;
	written.serverAddress = EncryptServerAddress( config.serverAddress );
	written.updateServer = EncryptServerAddress( config.updateServer );
	vorn::SaveObjectToXmlFile( written, file, "Server" );
	return ReadWholeFile( file );
}

enum EReader
{
	READER_USER_INFO,
	READER_CACHE_INDEX,
	READER_USER_ID,
	READER_USER_ID_RECORD,
	READER_LOGIN_REPLY,
	READER_ACCOUNT_REPLY,
	READER_UPLOAD_REPLY,
	READER_UPLOAD_SECOND_REPLY,
	READER_UPDATE_REPLY,
	READER_UPDATE_INFO,
	READER_SERVER_FILE,
	READER_COUNT
};

// What the game saves of the input; "" for a reader that saves nothing.
std::string ReadAndSave( int reader, const std::string& input )
{
	home->Clear();
	// The scrambler salts every text with random bytes: the same numbers for
	// every save, so that one text is scrambled the same way each time.
	vorn::SeedRandomInt( 1 );
	switch( reader )
	{
	case READER_USER_INFO:
		return UserInfo( input );
	case READER_CACHE_INDEX:
		return CacheIndex( input );
	case READER_USER_ID:
	case READER_USER_ID_RECORD:
		return UserId( input, reader == READER_USER_ID_RECORD );
	case READER_LOGIN_REPLY:
	case READER_ACCOUNT_REPLY:
	case READER_UPLOAD_REPLY:
	case READER_UPLOAD_SECOND_REPLY:
		Replies( reader - READER_LOGIN_REPLY, input );
		return std::string();
	case READER_UPDATE_REPLY:
		return UpdateReply( input );
	case READER_UPDATE_INFO:
		return UpdateInfo( input );
	default:
		return ServerFile( input );
	}
}

void WriteSeeds( const std::filesystem::path& folder )
{
	using vorn::fuzz::WriteSeed;
	const std::string key = vorn::CStringCipher::Encrypt( "player@example.org", "Kp3&vR8#qZ1!mW6@tB4$yN9%" );
	WriteSeed( folder, READER_USER_INFO, "userinfo.xml",
		"<UserInfo remember_me=\"1\">\n\t<EmailAddress>" + key + "</EmailAddress>\n\t<Password>" +
			vorn::CStringCipher::Encrypt( "0123456789abcdef0123456789abcdef", "Kp3&vR8#qZ1!mW6@tB4$yN9%" ) + "</Password>\n</UserInfo>\n" );
	WriteSeed( folder, READER_CACHE_INDEX, "cache_manager.xml",
		"<WebCache>\n\t<Entry id=\"zq://4711\">\n\t\t<Value>@CACHE@level.png</Value>\n\t</Entry>\n"
		"\t<Entry id=\"zq://ab-12\">\n\t\t<Value>@CACHE@solution.xml</Value>\n\t</Entry>\n</WebCache>\n" );
	const std::string record = "k2Jd8sPqLw0zXy7R\n0905011200\n\n" + std::string( GAME_VERSION ) + "\n";
	WriteSeed( folder, READER_USER_ID, "userid.txt", vorn::CStringCipher::Encrypt( CompletedUserIdRecord( record ), GetUserIdKey() ) + "\n" );
	WriteSeed( folder, READER_USER_ID_RECORD, "userid_record.txt", record );
	WriteSeed( folder, READER_LOGIN_REPLY, "login.txt",
		"logged_in:1\nid:4711\ngame_session:a1b2c3\nusername:Player\nemail:player@example.org\nuserlevel:1\n" );
	WriteSeed( folder, READER_ACCOUNT_REPLY, "account.txt", "success:1\ndata:created\n" );
	WriteSeed( folder, READER_ACCOUNT_REPLY, "account_error.txt", "success:0\nerror:\nemail:taken\nusername:too short\n" );
	WriteSeed( folder, READER_UPLOAD_REPLY, "upload.txt", "upload_id:ab-12\nupload_session:s3ss10n\n" );
	WriteSeed( folder, READER_UPLOAD_SECOND_REPLY, "upload_second.txt", "upload_id:ab-12\nupload_ok:1\n" );
	WriteSeed( folder, READER_UPDATE_REPLY, "update.txt",
		"update_from:1.3.0\nupdate_to:1.3.1\nfile:http://127.0.0.1/patch.zip\nchecksum:0123456789abcdef0123456789abcdef\nextension:zip\n" );
	WriteSeed( folder, READER_UPDATE_INFO, "update_info.xml",
		"<UpdateInfo checksum_file=\"updates/checksum.txt\" filename=\"temp/abcc1.3.0c1.3.1.zip\" update_from_version=\"1.3.0\" "
		"update_version=\"1.3.1\" >\n</UpdateInfo>\n" );
	vorn::fuzz::WriteSeedFile( folder, READER_SERVER_FILE, "updates/server.xml" );
	WriteSeed( folder, READER_SERVER_FILE, "server_crypted.xml",
		"<Server>\n\t<ServerAddress>" + EncryptServerAddress( "http://127.0.0.1:8080/" ) + "</ServerAddress>\n\t<UpdateServer>" +
			EncryptServerAddress( "http://127.0.0.1:8080/update.php" ) + "</UpdateServer>\n</Server>\n" );
}

} // namespace

extern "C" int LLVMFuzzerInitialize( int*, char*** )
{
	// Every refusal logs a line; the log file would only slow the run.
	vorn::CLog::GetSingleton()->SetFileMinType( vorn::CLog::LINE_ERROR + 1 );
	home = new CFuzzHome( "quillo_onlinefiles_fuzz" );
	if( const char* seeds = std::getenv( "FUZZ_WRITE_SEEDS" ) )
	{
		WriteSeeds( seeds );
		std::exit( 0 );
	}
	// The web interface's lines would open pop-ups; here they go nowhere.
	CWebInterface::GetSingleton()->SetLineRunner( []( const std::string& ) {} );
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput( const std::uint8_t* data, std::size_t size )
{
	if( size == 0 )
		return 0;
	const int reader = data[ 0 ] % READER_COUNT;
	const std::string input( reinterpret_cast< const char* >( data + 1 ), size - 1 );
	const std::string first = ReadAndSave( reader, input );
	if( first.empty() )
		return 0;
	const std::string second = ReadAndSave( reader == READER_UPDATE_REPLY ? READER_UPDATE_INFO : reader, first );
	vorn::fuzz::RequireSameSave( first, second, "the file" );
	return 0;
}
