#ifndef QUILLO_FILEDIALOGS_H
#define QUILLO_FILEDIALOGS_H

#include <functional>
#include <string>
#include <vector>

namespace quillo {

// The player picks a level to load or names one to save. The dialogs run
// inside the game window (there is no system picker, and a picker outside
// the window would hide behind a fullscreen game), so they do not block:
// an answer arrives later, from a frame of the game, or at once from the
// scripted dialogs of the tests. Every question is answered exactly once,
// unless the dialogs are destroyed first; then it is answered never.
typedef std::function< void( const std::string& ) > CFileAnswer;
typedef std::function< void( bool ) > CQuestionAnswer;

class IFileDialogs
{
public:
	virtual ~IFileDialogs() {}

	// The path of a level of the folder, or "" when the player cancels.
	virtual void AskLevelToOpen( const std::string& folder, const CFileAnswer& answer ) = 0;
	// The path of the level file to write, inside the folder, or "".
	virtual void AskLevelToSave( const std::string& folder, const CFileAnswer& answer ) = 0;
	// Whether the existing file may be written over.
	virtual void AskOverwrite( const std::string& path, const CQuestionAnswer& answer ) = 0;

	// While a question waits for its answer.
	virtual bool IsOpen() const = 0;
	// Answers the waiting question as cancelled ("" or false).
	virtual void Cancel() = 0;
	// Whether an Escape of the player is the dialogs' own: while a question
	// waits. One typed into a text input of theirs is that input's alone.
	virtual bool TakesEscape() const { return IsOpen(); }
	// Return, when no text input of theirs took it: a question that may
	// write over a level answers No, the answer that keeps the level.
	virtual void ReturnPressed() {}
	// Once per frame while the dialogs live.
	virtual void Update() {}
};

// Who makes the dialogs of the editor menu: the in-game dialogs unless a
// test installs its own maker. An empty maker brings the in-game ones back.
typedef std::function< IFileDialogs*() > CFileDialogsMaker;
void SetFileDialogsMaker( const CFileDialogsMaker& maker );
IFileDialogs* MakeFileDialogs();

// The player's level folder "My Levels/" under the documents folder, made
// when missing, with its trailing slash.
std::string GetMyLevelsFolder();

// Whether the file lies inside the player's level folder, where a level may
// be written in place.
bool IsInMyLevelsFolder( const std::string& path );

// The level pictures of the folder (names ending in ".png" in any case),
// sorted by name.
std::vector< std::string > ListLevelFiles( const std::string& folder );

// The file a typed save name stands for: the name inside the folder, with
// ".png" added unless it ends so already (in any case), so that the open
// dialog lists every level saved. A name is one file name:
// "" for an empty name, one holding "/" or "\", one that is "." or "..", or
// one with a control character.
std::string LevelFileForSaveName( const std::string& folder, const std::string& name );
// Why a typed save name is no file name, as the key of the text that tells
// the player; "" for a name that is one.
std::string SaveNameProblem( const std::string& name );
// The other way round: the name to type for a file of the folder, which is
// the file name without the ".png" that the dialog would add again.
std::string SaveNameForLevelFile( const std::string& fileName );

// The editor menu's two questions: they log what they ask and pass the
// player's level folder to the dialogs.
void OpenFileDialog( IFileDialogs& dialogs, const CFileAnswer& answer );
void SaveFileDialog( IFileDialogs& dialogs, const CFileAnswer& answer );

// Whether the game runs fullscreen, as its window says now.
int IsFullscreen();

} // end of namespace quillo

#endif
