#ifndef VORN_GFX_TEXTUREMANAGER_H
#define VORN_GFX_TEXTUREMANAGER_H

#include <map>
#include <string>

#include "vorn/designpatterns/singleton/singleton.h"
#include "vorn/log.h"

namespace vorn {

// Textures loaded from files, shared by file name and counted. An entry added
// with the keep flag (a preload) holds a count of its own that no surface
// gives back, so it stays until UnloadFile or the manager's end.
template <class Texture, class Releaser>
class CTextureManager : public CSingleton< CTextureManager< Texture, Releaser > >
{
public:
	CTextureManager() : myVerbose( true ) {}

	~CTextureManager() override
	{
		// At the process's end the log may already be gone.
		if( !myVerbose || !CLog::HasSingleton() )
			return;
		CLog* log = CLog::GetSingleton();
		if( myEntries.empty() )
		{
			log->Debug() << "CTextureManager died gracefully" << std::endl;
			return;
		}
		log->Error() << "CTextureManager unreleased garbage!" << std::endl;
		log->IncreaseIndent();
		for( const auto& entry : myEntries )
			log->Error() << entry.first << "\t" << entry.second.count << ", " << ( entry.second.keep ? 1 : 0 ) << std::endl;
		log->DecreaseIndent();
	}

	Texture GetPointer(const std::string& file)
	{
		auto i = myEntries.find( file );
		if( i == myEntries.end() )
		{
			if( myVerbose )
				CLog::GetSingleton()->Warning() << "CTextureManager::GetPointer() - trying to get pointer to a file that doesn't exist: " << file << std::endl;
			return Texture();
		}
		++i->second.count;
		return i->second.texture;
	}

	void AddNew(const std::string& file, Texture texture, bool keep)
	{
		if( myEntries.find( file ) != myEntries.end() )
		{
			if( myVerbose )
				CLog::GetSingleton()->Error() << "CTextureManager::AddNew() - trying to add a new texture, but we already have one of the same name: " << file << std::endl;
			return;
		}
		myEntries[ file ] = CEntry{ texture, 1, keep };
	}

	void Release(Texture texture)
	{
		if( !texture )
			return;
		for( auto i = myEntries.begin(); i != myEntries.end(); ++i )
		{
			if( i->second.texture != texture )
				continue;
			if( --i->second.count <= 0 && !i->second.keep )
			{
				Releaser()( texture );
				myEntries.erase( i );
			}
			return;
		}
		Releaser()( texture );
	}

	void UnloadFile(const std::string& file)
	{
		auto i = myEntries.find( file );
		if( i == myEntries.end() )
		{
			if( myVerbose )
				CLog::GetSingleton()->Warning() << "CTextureManager::UnloadFile() - trying to unload a file that doesn't exist: " << file << std::endl;
			return;
		}
		i->second.keep = false;
		if( i->second.count <= 0 )
		{
			Releaser()( i->second.texture );
			myEntries.erase( i );
		}
	}

	// Loads the file's texture unless it is here already, and keeps it: the
	// keep flag holds it, the count is the surfaces', so that UnloadFile
	// lets go of it once no surface uses it. A file that does not load adds
	// nothing.
	template <class Loader>
	void Preload(const std::string& file, Loader load)
	{
		if( Has( file ) )
			return;
		if( Texture texture = load( file ) )
		{
			AddNew( file, texture, true );
			Release( texture );
		}
	}

	bool Has(const std::string& file) const { return myEntries.find( file ) != myEntries.end(); }
	int GetCount(const std::string& file) const
	{
		auto i = myEntries.find( file );
		return i == myEntries.end() ? 0 : i->second.count;
	}
	int GetEntryCount() const { return static_cast< int >( myEntries.size() ); }
	void SetVerbose(bool verbose) { myVerbose = verbose; }

private:
	struct CEntry
	{
		Texture texture;
		int count;
		bool keep;
	};

	std::map< std::string, CEntry > myEntries;
	bool myVerbose;
};

} // end of namespace vorn

#endif
