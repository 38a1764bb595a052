#include "quillo_full/updatelevelstask.h"

#include <unistd.h>

#include <memory>

#include "quillo_full/leveleditor.h"
#include "vorn/log.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/utils/directory/directorylisting.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

vorn::CTaskRegistration< CUpdateLevelsTask > ourRegistration( "utils_updatelevels" );

const char* const LEVELS_FOLDER = "data/levels";

// Solutions ("Playback") and other data files share the extension: only a
// file whose root is a level is a level.
bool HoldsALevel( const std::string& path )
{
	vorn::CXmlNode* root = vorn::LoadXmlTree( path );
	if( root == nullptr )
		return false;
	const bool level = root->GetName() == "Level";
	vorn::ReleaseXmlNode( root );
	return level;
}

class CEditorRewriter : public ILevelRewriter
{
public:
	CEditorRewriter() : myEditor( EMPTY_LEVEL_FILE ) { }
	bool LoadLevel( const std::string& file ) override { return myEditor.LoadLevel( file ); }
	bool SaveLevel( const std::string& file ) override { return myEditor.SaveLevel( file ); }

private:
	CLevelEditor myEditor;
};

} // namespace

int UpdateLevels( const std::string& folder, ILevelRewriter& editor )
{
	vorn::CLog& log = *vorn::CLog::GetSingleton();
	// The levels of an installation are rewritten only where the game may
	// write (a source checkout); elsewhere nothing is touched.
	if( access( folder.c_str(), W_OK ) != 0 )
	{
		log.Warning() << "UpdateLevels - the folder " << folder << " cannot be written, its levels stay as they are" << std::endl;
		return 0;
	}

	vorn::CDirectoryListing listing;
	listing.Read( folder + "/*.xml" );
	int written = 0;
	while( !listing.IsEnd() )
	{
		const std::string path = folder + "/" + listing.GetNext();
		if( !vorn::userfolders::IsRegularFile( path ) )
			continue;
		// A file the editor could not read would be saved over with the
		// level it held before.
		if( !editor.LoadLevel( path ) )
		{
			log.Warning() << "UpdateLevels - " << path << " did not load as a level, it is left as it was" << std::endl;
			continue;
		}
		if( !HoldsALevel( path ) )
		{
			log.Warning() << "UpdateLevels - " << path << " holds no level, it is left as it was" << std::endl;
			continue;
		}
		if( editor.SaveLevel( path ) )
			++written;
	}
	return written;
}

int UpdateLevels( const std::string& folder )
{
	CEditorRewriter editor;
	return UpdateLevels( folder, editor );
}

bool CUpdateLevelsTask::Init( const vorn::CConsoleArgs* )
{
	UpdateLevels( LEVELS_FOLDER );
	return false;
}

bool CUpdateLevelsTask::Init()
{
	return Init( nullptr );
}

} // end of namespace quillo
