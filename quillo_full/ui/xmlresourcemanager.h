#ifndef QUILLO_UI_XMLRESOURCEMANAGER_H
#define QUILLO_UI_XMLRESOURCEMANAGER_H

#include <map>
#include <memory>
#include <string>

#include "quillo_full/quillodrawingdata.h"
#include "vorn/utils/smartptr/smartptr.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {
class CXmlNode;
}

namespace quillo {

// One parsed data file of the island map. The tree is null when the file
// could not be read.
struct CXmlResourceEntry
{
	~CXmlResourceEntry();
	// Takes the tree (the previous one is released).
	void SetTree( vorn::CXmlNode* tree );

	vorn::CXmlNode* tree = nullptr;
	// The lower-case file name, also the key.
	std::string fileName;
	// The file the tree was read from: the player's copy or the
	// installation's; for the log and for keeping a damaged copy beside.
	std::string readFrom;
	// How it was read: the file as it was opened, for noting it as damaged
	// after its tree was read (vorn::EndPlayerFileRead).
	vorn::CXmlFileRead read;
	bool modified = false;
};

// The island map's data files (colours, islands, cameras), each parsed once
// per map object and shared by every map built from it. Keys are file names
// in lower case, so names that differ only in case share one entry; the
// data folder therefore holds these files under lower-case names.
//
// A file is read from the player's copy when there is one and it can be
// read, else from the installation. Entries marked modified are written to
// the player's folder (beside the old file first, then renamed over it; a
// copy that could not be read is kept beside first), never into the
// installation.
class CXmlResourceManager
{
public:
	CXmlResourceManager();
	// Saves what is modified, then clears.
	virtual ~CXmlResourceManager();

	// The entry of the file; null when absent and create is false. A new
	// entry of a file cut off is read up to the cut when upToTheCut is set
	// (the file is noted as damaged either way), else from the installation.
	CXmlResourceEntry* GetResource( const std::string& fileName, bool create, bool upToTheCut = false );
	// Deletes every entry without saving.
	virtual void Clear();
	// Writes every modified entry's tree and clears its flag. A failed write
	// logs one line and keeps the old file.
	virtual void SaveModified();

	int GetEntryCount() const { return static_cast< int >( myEntries.size() ); }

private:
	CXmlResourceManager( const CXmlResourceManager& ) = delete;
	CXmlResourceManager& operator=( const CXmlResourceManager& ) = delete;

	std::map< std::string, std::unique_ptr< CXmlResourceEntry > > myEntries;
};

// One drawing of the map (the player's scribbles on an island or on the
// sea), read from the XML entry of the same file.
struct CDrawingResourceEntry
{
	vorn::CSmartPtr< CQuilloDrawingDataCollection > drawing;
	std::string fileName;
	bool modified = false;
};

// The drawings on the map ("DrawingData" files), kept as drawing objects;
// saving turns each modified one back into its XML entry and writes it.
class CQuilloDrawingResourceManager : public CXmlResourceManager
{
public:
	CQuilloDrawingResourceManager();
	~CQuilloDrawingResourceManager() override;

	// Like GetResource; a new entry's drawing is read from the file, up to
	// a cut (an empty collection when it has none).
	CDrawingResourceEntry* GetDrawing( const std::string& fileName, bool create );
	CQuilloDrawingDataCollection* GetDrawingCollection( const std::string& fileName );
	// Marks the file's drawing for saving; an entry without a drawing takes
	// the given one.
	void MarkDrawingModified( const std::string& fileName, const vorn::CSmartPtr< CQuilloDrawingDataCollection >& drawing );

	void Clear() override;
	void SaveModified() override;

private:
	std::map< std::string, std::unique_ptr< CDrawingResourceEntry > > myDrawings;
};

} // end of namespace quillo

#endif
