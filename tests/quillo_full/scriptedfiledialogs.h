#ifndef TESTS_QUILLO_FULL_SCRIPTEDFILEDIALOGS_H
#define TESTS_QUILLO_FULL_SCRIPTEDFILEDIALOGS_H

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "quillo_full/filedialogs.h"

namespace quillo {
namespace test {

// What the scripted dialogs answer and what they were asked, shared by the
// test and the dialogs it installs.
struct SDialogScript
{
	// Paths, answered in order; an empty queue answers "" (cancel).
	std::deque< std::string > files;
	// Overwrite answers; an empty queue answers no.
	std::deque< bool > overwrites;
	// "open <folder>", "save <folder>", "overwrite <path>" in order.
	std::vector< std::string > asked;
};

// File dialogs that answer at once from a script.
class CScriptedFileDialogs : public IFileDialogs
{
public:
	explicit CScriptedFileDialogs( std::shared_ptr< SDialogScript > script ) : myScript( std::move( script ) ) { }

	void AskLevelToOpen( const std::string& folder, const CFileAnswer& answer ) override
	{
		myScript->asked.push_back( "open " + folder );
		answer( NextFile() );
	}
	void AskLevelToSave( const std::string& folder, const CFileAnswer& answer ) override
	{
		myScript->asked.push_back( "save " + folder );
		answer( NextFile() );
	}
	void AskOverwrite( const std::string& path, const CQuestionAnswer& answer ) override
	{
		myScript->asked.push_back( "overwrite " + path );
		bool yes = false;
		if( !myScript->overwrites.empty() )
		{
			yes = myScript->overwrites.front();
			myScript->overwrites.pop_front();
		}
		answer( yes );
	}
	bool IsOpen() const override { return false; }
	void Cancel() override { }

private:
	std::string NextFile()
	{
		if( myScript->files.empty() )
			return std::string();
		const std::string file = myScript->files.front();
		myScript->files.pop_front();
		return file;
	}

	std::shared_ptr< SDialogScript > myScript;
};

// Installs scripted dialogs for the editor menu while it lives.
class CScriptedDialogsInstalled
{
public:
	CScriptedDialogsInstalled() : script( std::make_shared< SDialogScript >() )
	{
		std::shared_ptr< SDialogScript > shared = script;
		SetFileDialogsMaker( [ shared ]() -> IFileDialogs* { return new CScriptedFileDialogs( shared ); } );
	}
	~CScriptedDialogsInstalled() { SetFileDialogsMaker( CFileDialogsMaker() ); }

	std::shared_ptr< SDialogScript > script;
};

} // end of namespace test
} // end of namespace quillo

#endif
