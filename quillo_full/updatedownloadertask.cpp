/*
 * Looks for a patch once per run without holding up the calling thread. Init lets one check
 * through, and StartUpdateCheck copies the installed version, the last update record, the server
 * settings and the login into a job that a detached worker then owns. The worker asks the server
 * only when no recorded patch is ready. It vets the offer, downloads the file and then writes the
 * checksum and the update record, in that order. The next run reads those two files back to decide
 * whether the patch is still usable, so reading and writing must agree on names and attributes.
 */
#include "quillo_full/updatedownloadertask.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "quillo_full/gameversion.h"
#include "quillo_full/texthelpers.h"
#include "quillo_full/utils/detachedworker.h"
#include "vorn/log.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/readablefile.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/xml/xmlentities.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

vorn::CTaskRegistration< CUpdateDownloaderTask > ourRegistration( "updatedownloader" );

// Set before the worker is started and not cleared if that start fails, so a run makes one attempt
// unless ResetCheckForTests clears it.
std::atomic< bool > theCheckStarted( false );
// Workers started and not yet finished; WaitForCheckForTests polls it, which is why it is atomic.
std::atomic< int > theRunningChecks( 0 );

const char* const VERSION_FILE = "version.xml";
const char* const UPDATE_INFO_FILE = "updates/update_info.xml";
const char* const CHECKSUM_FILE = "updates/checksum.txt";
const char* const SERVER_FILE = "updates/server.xml";

// Kinds of patch file the check may store; nothing downloaded is ever run.
const char* const PATCH_EXTENSIONS[] = { "tmp", "zip", "patch", "pak", "dat" };

// The version stays empty when the file or its attribute is missing. An empty version never counts
// as having a patch ready unless a record was made for an empty version, so the server is asked.
struct VersionInfoRecord
{
	std::string currentVersion;

	void Serialize( vorn::CXmlSerializer& serializer )
	{
		vorn::CXmlNode* node = serializer.GetCurrentNode();
		if( serializer.IsReading() && node && node->HasAttribute( "current_version" ) )
			currentVersion = vorn::AnyToString( node->GetAttribute( "current_version" ) );
	}
};

// Holds copies, not references: the worker is detached and may outlive the task, and it need not
// read the login data while another thread changes it.
struct UpdateCheckJob
{
	std::string currentVersion;
	UpdateInfoRecord info;
	ServerConfig server;
	std::string checksumPath;
	std::string updateInfoPath;
	std::string userId;
	std::string session;
	// Made on the main thread: the random generator is not the worker's.
	std::string randomName;
	std::string tempFolder;
};

// Both versions become part of a file name, so separators such as "/" must not get through.
// "1.0.2" and "1.1-beta_3" pass; "", "1..2" and "1/2" do not.
bool IsVersionText( const std::string& text )
{
	if( text.empty() || text.size() > 64 || text.find( ".." ) != std::string::npos )
		return false;
	for( char c : text )
	{
		// Plain range comparisons do not depend on the locale, and a byte above 127 fails them
		// whether char is signed or not.
		const bool ok = ( c >= '0' && c <= '9' ) || ( c >= 'A' && c <= 'Z' ) || ( c >= 'a' && c <= 'z' ) || c == '.' ||
			c == '_' || c == '-';
		if( !ok )
			return false;
	}
	return true;
}

UpdateFileEntry RequestUpdate( const UpdateCheckJob& job )
{
	const std::string url = job.server.updateServer + "?v=" + WebApiUrlEncode( job.currentVersion );
	const FormFieldList fields = { { "id", job.userId }, { "session", job.session }, { "v", job.currentVersion },
		{ "app_v", GAME_VERSION }, { "platform", "pc" } };
	const std::string body = WebApiPostForm( url, fields );
	// The reply is logged before it is parsed, so an answer that yields no valid entry can still
	// be seen in the log.
	vorn::CLog::GetSingleton()->Print( "Debug: " + ShownUpdateReply( body ) + "\n" );
	return ParseUpdateReply( body );
}

// Takes ownership of the job and deletes it on its single way out. Any new early return would have
// to delete it and lower the running count too.
int UpdateCheckThread( void* data )
{
	UpdateCheckJob* job = static_cast< UpdateCheckJob* >( data );
	if( !IsPendingUpdateReady( job->currentVersion, job->info ) )
	{
		UpdateFileEntry entry = RequestUpdate( *job );
		// Must come before the path is built below, since the versions and the extension go into
		// it unchanged.
		if( entry.valid && !IsSafeUpdateEntry( entry ) )
		{
			vorn::CLog::GetSingleton()->Warning() << "The update server offered a patch under a name the game does not accept; nothing is downloaded" << std::endl;
			entry.valid = false;
		}
		if( entry.valid )
		{
			entry.checksumFile = job->checksumPath;
			entry.updateInfoFile = job->updateInfoPath;
			// For the random name "abcdefgh", versions 1.0 and 1.1 and the extension "zip", the
			// file is named "abcdefghc1.0c1.1.zip".
			entry.downloadedFile = job->tempFolder + "/" + job->randomName + "c" + entry.updateFrom + "c" + entry.updateTo +
				"." + entry.extension;
			WebApiDownloadToFile( entry.file, entry.downloadedFile );

			UpdateInfoRecord record;
			record.updateVersion = entry.updateTo;
			record.updateFromVersion = entry.updateFrom;
			record.checksumFile = entry.checksumFile;
			record.filename = entry.downloadedFile;
			// The checksum goes first, and the record is not written if that fails. The old record
			// then still names the old patch, which has to match whatever checksum is on disk
			// before it counts as ready.
			if( vorn::userfolders::ReplaceFile( entry.checksumFile, entry.checksum + "\n" ) &&
				WriteUpdateInfoFile( entry.updateInfoFile, record ) )
			{
				// One patch waits at most: the one recorded before goes.
				if( job->info.filename != entry.downloadedFile &&
					vorn::CFileSystemUtils::GetDirectory( job->info.filename ) == job->tempFolder )
				{
					// Runs only after both new records are written, and only for a file directly
					// in the temporary folder, so a record naming a path elsewhere deletes
					// nothing.
					vorn::userfolders::RemoveFile( job->info.filename );
				}
			}
			else
			{
				vorn::CLog::GetSingleton()->Error() << "Could not write the update records in updates/" << std::endl;
			}
		}
	}
	delete job;
	// Last step after the delete: whoever sees the count at zero knows that the job is gone.
	--theRunningChecks;
	return 0;
}

} // namespace

// Reads only; WriteUpdateInfoFile does the writing. A missing attribute leaves its field alone, so
// a missing file gives a record of empty strings.
void UpdateInfoRecord::Serialize( vorn::CXmlSerializer& serializer )
{
	vorn::CXmlNode* node = serializer.GetCurrentNode();
	if( !serializer.IsReading() || !node )
		return;
	const auto read = [ node ]( const char* name, std::string& value ) {
		if( node->HasAttribute( name ) )
			value = vorn::AnyToString( node->GetAttribute( name ) );
	};
	read( "update_version", updateVersion );
	read( "update_from_version", updateFromVersion );
	read( "checksum_file", checksumFile );
	read( "filename", filename );
}

// The keys may come in any order, and lines with other keys change nothing.
UpdateFileEntry ParseUpdateReply( const std::string& body )
{
	UpdateFileEntry entry;
	for( std::string line : vorn::Split( "\n", body ) )
	{
		line = vorn::Trim( line );
		TakeReplyValue( line, "update_from:", entry.updateFrom );
		TakeReplyValue( line, "update_to:", entry.updateTo );
		TakeReplyValue( line, "file:", entry.file );
		TakeReplyValue( line, "checksum:", entry.checksum );
		TakeReplyValue( line, "extension:", entry.extension );
	}
	// The extension is not required, because the entry starts with "tmp". Of the checksum only the
	// length is tested here; its value counts when the file is compared.
	entry.valid = entry.checksum.size() == CUpdateDownloaderTask::CHECKSUM_LENGTH && !entry.file.empty() &&
		!entry.updateTo.empty() && !entry.updateFrom.empty();
	return entry;
}

std::string ShownUpdateReply( const std::string& body )
{
	const std::string::size_type shown = 200;
	std::string text = body.substr( 0, shown );
	for( char& c : text )
	{
		// Without the cast, bytes above 127 would be negative where char is signed and would be
		// blanked as well.
		if( static_cast< unsigned char >( c ) < 32 )
			c = ' ';
	}
	// A reply of 1500 bytes shows its first 200 and then "... (1500 bytes)"; one of exactly 200
	// shows no size.
	if( body.size() > shown )
		text += "... (" + std::to_string( body.size() ) + " bytes)";
	return text;
}

std::string RecordedPatchFile()
{
	UpdateInfoRecord info;
	vorn::LoadObjectFromDataFile( info, UPDATE_INFO_FILE, "UpdateInfo", vorn::XML_LOAD_MAY_BE_MISSING );
	return info.filename;
}

// The extension must match an entry exactly, case included: "zip" passes, "ZIP" and "exe" do not.
bool IsSafeUpdateEntry( const UpdateFileEntry& entry )
{
	if( !IsVersionText( entry.updateFrom ) || !IsVersionText( entry.updateTo ) )
		return false;
	for( const char* extension : PATCH_EXTENSIONS )
	{
		if( entry.extension == extension )
			return true;
	}
	return false;
}

std::string ReadFirstLine( const std::string& path )
{
	vorn::readablefile::CInputFile in( path );
	std::string line;
	while( std::getline( in, line ) )
	{
		line = vorn::Trim( line );
		if( !line.empty() )
			return line;
	}
	return std::string();
}

bool IsUpdateFileIntact( const UpdateInfoRecord& info )
{
	if( !vorn::CFileSystemUtils::FileExists( info.checksumFile ) || !vorn::CFileSystemUtils::FileExists( info.filename ) )
		return false;
	// The stored line comes from the server and is compared as text, so a damaged or partial
	// download fails here unless its checksum happens to agree.
	return ReadFirstLine( info.checksumFile ) == vorn::CFileSystemUtils::ChecksumFile( info.filename, 32 );
}

bool IsPendingUpdateReady( const std::string& currentVersion, const UpdateInfoRecord& info )
{
	// The version tests come first, so the patch is hashed only when it fits. A record from 1.0 to
	// 1.1 fits an installed 1.0; with 1.1 installed the first test fails, with 0.9 the second.
	return currentVersion != info.updateVersion && currentVersion == info.updateFromVersion && IsUpdateFileIntact( info );
}

bool WriteUpdateInfoFile( const std::string& path, const UpdateInfoRecord& record )
{
	const auto attribute = []( const char* name, const std::string& value ) {
		return std::string( name ) + "=\"" + vorn::EscapeXmlAttribute( value ) + "\" ";
	};
	const std::string text = "<UpdateInfo " + attribute( "checksum_file", record.checksumFile ) +
		attribute( "filename", record.filename ) + attribute( "update_from_version", record.updateFromVersion ) +
		attribute( "update_version", record.updateVersion ) + ">\n</UpdateInfo>\n";
	return vorn::userfolders::ReplaceFile( path, text );
}

CUpdateDownloaderTask::CUpdateDownloaderTask() : vorn::CTask( 10, "AnonymousTask" ) { }

bool CUpdateDownloaderTask::Init( const vorn::CConsoleArgs* )
{
	// Without a login the flag stays clear, so a later task of this type in the same run can still
	// start the check.
	if( CWebApiData::GetSingleton()->GetResult().loggedIn && !theCheckStarted )
	{
		theCheckStarted = true;
		vorn::CLog::GetSingleton()->Print( "Starting the automatic patch downloading\t" );
		StartUpdateCheck();
		vorn::CLog::GetSingleton()->Print( "[done]\n" );
	}
	return false;
}

bool CUpdateDownloaderTask::Init()
{
	return Init( nullptr );
}

void CUpdateDownloaderTask::StartUpdateCheck()
{
	// Done here, before the thread that makes the web requests exists.
	WebApiGlobalInit();
	UpdateCheckJob* job = new UpdateCheckJob;
	VersionInfoRecord version;
	vorn::LoadObjectFromXmlFile( version, VERSION_FILE, "VersionInfo", vorn::XML_LOAD_MAY_BE_MISSING );
	job->currentVersion = version.currentVersion;
	vorn::LoadObjectFromDataFile( job->info, UPDATE_INFO_FILE, "UpdateInfo", vorn::XML_LOAD_MAY_BE_MISSING );
	job->server = LoadServerConfig( SERVER_FILE );
	job->checksumPath = vorn::CFileSystemUtils::GetAppDataPath( CHECKSUM_FILE );
	job->updateInfoPath = vorn::CFileSystemUtils::GetAppDataPath( UPDATE_INFO_FILE );
	const WebApiLoginResult& login = CWebApiData::GetSingleton()->GetResult();
	job->userId = login.id;
	job->session = login.session;
	job->randomName = RandomString( 8 );
	// The random name serves only to find the temporary folder here; the full file name needs the
	// versions from the server's reply.
	job->tempFolder = vorn::CFileSystemUtils::GetDirectory( vorn::CFileSystemUtils::GetTempPath( job->randomName ) );

	// Raised before the start: a quick worker could otherwise lower the count first, and a wait
	// could see zero while the check is still to run.
	++theRunningChecks;
	if( !StartDetachedWorker( UpdateCheckThread, job ) )
	{
		// No worker took over the job, so it is released here and the count is put back.
		vorn::CLog::GetSingleton()->Error() << "Thread fail: could not start the update check" << std::endl;
		--theRunningChecks;
		delete job;
	}
}

bool CUpdateDownloaderTask::HasCheckStarted()
{
	return theCheckStarted;
}

void CUpdateDownloaderTask::ResetCheckForTests()
{
	theCheckStarted = false;
}

// Counts the sleeps asked for, not the time passed, so the wait can last longer than the cap. A
// cap of 12 looks at 0, 5 and 10 and then gives up; a cap of 0 answers false without looking.
bool CUpdateDownloaderTask::WaitForCheckForTests( int capMs )
{
	for( int waited = 0; waited < capMs; waited += 5 )
	{
		if( theRunningChecks == 0 )
			return true;
		std::this_thread::sleep_for( std::chrono::milliseconds( 5 ) );
	}
	return false;
}

} // end of namespace quillo
