#include "quillo_full/ui/xmlresourcemanager.h"

#include "vorn/utils/filesystem/datafile.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/log.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

// The tree of a data file, the player's copy first; null when the name is
// not a data file name or the file cannot be read. readFrom names the file
// the tree comes from, and read tells how it was read. upToTheCut: a copy
// cut off gives what it holds before the cut (LoadXmlTree). Each file is
// reached once, by its read: a missing copy of the player's is no fault.
vorn::CXmlNode* ParseDataFile( const std::string& key, std::string& readFrom, vorn::CXmlFileRead& read, bool upToTheCut )
{
	const std::string name = vorn::NormalizeDataFileName( key );
	if( name.empty() )
	{
		vorn::CLog::GetSingleton()->Warning() << "CXmlResourceManager - not a data file name: " << key << std::endl;
		return nullptr;
	}
	const std::string own = vorn::CFileSystemUtils::GetAppDataFile( name );
	vorn::CXmlNode* tree = vorn::LoadXmlTree( own, read,
		vorn::XML_LOAD_MAY_BE_MISSING | ( upToTheCut ? vorn::XML_LOAD_UP_TO_THE_CUT : vorn::XML_LOAD_WHOLE ) );
	readFrom = own;
	if( tree )
		return tree;
	// The player's copy cannot be read: the installation's serves. A
	// damaged copy is kept beside when the entry is saved; one that could
	// not be opened is not saved over in this run.
	const bool ownMissing = read.found == vorn::XML_FILE_MISSING;
	vorn::CXmlFileRead installed;
	tree = vorn::LoadXmlTree( name, installed, vorn::XML_LOAD_MAY_BE_MISSING );
	if( tree || ownMissing )
	{
		readFrom = name;
		read = installed;
	}
	return tree;
}

} // end of anonymous namespace

CXmlResourceEntry::~CXmlResourceEntry()
{
	SetTree( nullptr );
}

void CXmlResourceEntry::SetTree( vorn::CXmlNode* newTree )
{
	if( tree == newTree )
		return;
	if( tree )
		vorn::ReleaseXmlNode( tree );
	tree = newTree;
}

CXmlResourceManager::CXmlResourceManager()
{
}

CXmlResourceManager::~CXmlResourceManager()
{
	CXmlResourceManager::SaveModified();
	CXmlResourceManager::Clear();
}

CXmlResourceEntry* CXmlResourceManager::GetResource( const std::string& fileName, bool create, bool upToTheCut )
{
	const std::string key = vorn::ToLower( fileName );
	auto found = myEntries.find( key );
	if( found != myEntries.end() )
		return found->second.get();
	if( !create )
		return nullptr;

	std::unique_ptr< CXmlResourceEntry > entry( new CXmlResourceEntry );
	entry->fileName = key;
	entry->tree = ParseDataFile( key, entry->readFrom, entry->read, upToTheCut );
	CXmlResourceEntry* result = entry.get();
	myEntries[ key ] = std::move( entry );
	return result;
}

void CXmlResourceManager::Clear()
{
	myEntries.clear();
}

void CXmlResourceManager::SaveModified()
{
	for( auto& item : myEntries )
	{
		CXmlResourceEntry& entry = *item.second;
		if( !entry.modified )
			continue;
		entry.modified = false;
		if( !entry.tree )
			continue;
		const std::string name = vorn::NormalizeDataFileName( entry.fileName );
		const std::string path = name.empty() ? std::string() : vorn::CFileSystemUtils::GetAppDataPath( name );
		if( path.empty() )
		{
			vorn::CLog::GetSingleton()->Error() << "CXmlResourceManager - cannot save " << entry.fileName << std::endl;
			continue;
		}
		// SaveXmlTree writes beside the file and renames, logging a failure.
		vorn::SaveXmlTree( entry.tree, path );
	}
}

CQuilloDrawingResourceManager::CQuilloDrawingResourceManager()
{
}

CQuilloDrawingResourceManager::~CQuilloDrawingResourceManager()
{
	CQuilloDrawingResourceManager::SaveModified();
	CQuilloDrawingResourceManager::Clear();
}

CDrawingResourceEntry* CQuilloDrawingResourceManager::GetDrawing( const std::string& fileName, bool create )
{
	const std::string key = vorn::ToLower( fileName );
	auto found = myDrawings.find( key );
	if( found != myDrawings.end() )
		return found->second.get();
	if( !create )
		return nullptr;

	std::unique_ptr< CDrawingResourceEntry > entry( new CDrawingResourceEntry );
	entry->fileName = key;
	entry->drawing = new CQuilloDrawingDataCollection;
	// The player's scribbles are theirs: a drawing cut off keeps the
	// strokes before the cut, as the progress keeps its levels.
	const CXmlResourceEntry* xml = GetResource( key, true, true );
	if( xml && xml->tree )
		vorn::XmlNodeToObject( xml->tree, *entry->drawing.Get() );
	CDrawingResourceEntry* result = entry.get();
	myDrawings[ key ] = std::move( entry );
	return result;
}

CQuilloDrawingDataCollection* CQuilloDrawingResourceManager::GetDrawingCollection( const std::string& fileName )
{
	CDrawingResourceEntry* entry = GetDrawing( fileName, true );
	return entry ? entry->drawing.Get() : nullptr;
}

void CQuilloDrawingResourceManager::MarkDrawingModified( const std::string& fileName,
	const vorn::CSmartPtr< CQuilloDrawingDataCollection >& drawing )
{
	CDrawingResourceEntry* entry = GetDrawing( fileName, true );
	if( !entry )
		return;
	if( !entry->drawing.Get() )
		entry->drawing = drawing;
	entry->modified = true;
}

void CQuilloDrawingResourceManager::Clear()
{
	myDrawings.clear();
}

void CQuilloDrawingResourceManager::SaveModified()
{
	for( auto& item : myDrawings )
	{
		CDrawingResourceEntry& entry = *item.second;
		if( !entry.modified )
			continue;
		entry.modified = false;
		if( !entry.drawing.Get() )
			continue;
		CXmlResourceEntry* xml = GetResource( entry.fileName, true );
		if( !xml )
			continue;
		xml->SetTree( vorn::ObjectToXmlNode( *entry.drawing.Get(), "DrawingData" ) );
		xml->modified = true;
	}
	CXmlResourceManager::SaveModified();
}

} // end of namespace quillo
