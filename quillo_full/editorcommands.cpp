/*
 * Turns lines of the editor's console into calls on CLevelEditor. A command class answers in two
 * forms, with and without arguments, and the string it returns is the reply: usage text or empty.
 * CEditorCommands owns the command objects and pairs them with their names by position, so its
 * constructor and Register have to keep the same order. The bool settings are written straight
 * into the members and reach the editor when ApplySettings runs.
 */
#include "quillo_full/editorcommands.h"

#include "quillo_full/editormousecontroller.h"
#include "quillo_full/levelpng.h"
#include "quillo_full/leveleditor.h"
#include "vorn/console.h"
#include "vorn/consoleargs.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/datafile.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/math/mathutils.h"
#include "vorn/utils/string/stringutils.h"

namespace quillo {

namespace {

const char* const SNAPSHOT_FILE = "temp/temp_shot.png";

// The checks go from null list to count to type, so i, counted from 0, is not looked up in a list
// too short for it.
bool HasString( const vorn::CConsoleArgs* args, int i )
{
	return args && args->Count() > i && args->IsType( i, vorn::CVariable::TYPE_STRING );
}

bool HasNumber( const vorn::CConsoleArgs* args, int i )
{
	return args && args->Count() > i && args->IsType( i, vorn::CVariable::TYPE_NUMBER );
}

// A file name from a line is a file of the game's data folder, or nothing.
std::string DataFileFromLine( const std::string& file, const char* who )
{
	const std::string checked = vorn::NormalizeDataFileName( file );
	// The typed name is logged, as the checked one is empty here; control characters become '?' so
	// that a line break in the name cannot split the log line.
	if( checked.empty() )
		vorn::CLog::GetSingleton()->Warning() << who << " - \"" << vorn::ReplaceControlCharacters( file, '?' )
			<< "\" is not a file of the data folder" << std::endl;
	return checked;
}

// Holds the editor without owning it, so the editor has to live as long as a command can still
// run.
class CEditorCommand : public vorn::CConsoleCommand
{
public:
	explicit CEditorCommand( CLevelEditor* editor ) : myEditor( editor ) { }

protected:
	CLevelEditor* myEditor;
};

// A channel that is missing or not a number stays 0, and a number keeps its lowest 8 bits:
// SetDrawingColor( 300 ) gives 300 & 0xFF = 44, so the colour (44, 0, 0), and -1 gives 255.
class CEditorChangeColorCmd : public CEditorCommand
{
public:
	using CEditorCommand::CEditorCommand;
	std::string Execute() override { return "Error: parameters required (r, g, b)"; }
	std::string Execute( const vorn::CConsoleArgs* args ) override
	{
		int channel[ 3 ] = { 0, 0, 0 };
		for( int i = 0; i < 3; ++i )
		{
			if( HasNumber( args, i ) )
				channel[ i ] = vorn::math::TruncateToInt( args->GetNumber( i ) ) & 0xFF;
		}
		myEditor->SetDrawColor( Color( static_cast< unsigned char >( channel[ 0 ] ), static_cast< unsigned char >( channel[ 1 ] ),
			static_cast< unsigned char >( channel[ 2 ] ), 0 ) );
		return std::string();
	}
};

class CEditorLoadBrushFromFile : public CEditorCommand
{
public:
	using CEditorCommand::CEditorCommand;
	std::string Execute() override { return "Error: LoadBrushFromFile( file ) - at least one parameter required."; }
	std::string Execute( const vorn::CConsoleArgs* args ) override
	{
		// A missing or wrongly typed argument gets the usage text; a name refused below gets an
		// empty reply.
		if( !HasString( args, 0 ) )
			return Execute();
		const std::string brush = vorn::CheckDataFileName( args->GetString( 0 ), "", "LoadBrushFromFile" );
		if( !brush.empty() )
			myEditor->LoadBrush( brush );
		return std::string();
	}
};

// A missing or non-string argument becomes an empty name and takes the same road as a bad name,
// without the usage text.
class CEditorImportObjectCmd : public CEditorCommand
{
public:
	using CEditorCommand::CEditorCommand;
	std::string Execute() override { return "Error: ImportObject() - parameters required ( file )"; }
	std::string Execute( const vorn::CConsoleArgs* args ) override
	{
		const std::string file = DataFileFromLine( HasString( args, 0 ) ? args->GetString( 0 ) : std::string(), "ImportObject" );
		if( !file.empty() )
			myEditor->ImportObjectAtMouse( file );
		return std::string();
	}
};

class CEditorExportObjectCmd : public CEditorCommand
{
public:
	using CEditorCommand::CEditorCommand;
	std::string Execute() override { return "Error: ExportObject() - parameters required ( file )"; }
	std::string Execute( const vorn::CConsoleArgs* args ) override
	{
		const std::string file = DataFileFromLine( HasString( args, 0 ) ? args->GetString( 0 ) : std::string(), "ExportObject" );
		if( !file.empty() )
			myEditor->ExportSelection( file );
		return std::string();
	}
};

class CEditorDeleteSelectionCmd : public CEditorCommand
{
public:
	using CEditorCommand::CEditorCommand;
	std::string Execute() override
	{
		myEditor->ClearSelection();
		return std::string();
	}
	std::string Execute( const vorn::CConsoleArgs* ) override { return Execute(); }
};

class CEditorSetMovingToolCmd : public CEditorCommand
{
public:
	using CEditorCommand::CEditorCommand;
	std::string Execute() override { return "Error: SetMovingTool() - parameters required ( bool )"; }
	std::string Execute( const vorn::CConsoleArgs* args ) override
	{
		// An argument that HasNumber rejects turns the tool off instead of giving the usage text;
		// of numbers, 0 turns it off and others turn it on.
		myEditor->SetMovingTool( HasNumber( args, 0 ) && args->GetNumber( 0 ) != 0 );
		return std::string();
	}
};

class CEditorSaveSnapshotToPng : public CEditorCommand
{
public:
	using CEditorCommand::CEditorCommand;
	std::string Execute() override
	{
		// The picture goes to the player's own folder, never the game's.
		const std::string file = vorn::CFileSystemUtils::GetAppDataPath( SNAPSHOT_FILE );
		// Without a per-user path nothing is written, and the reply is as empty as on success. The
		// name is fixed, so a later snapshot aims at the same file.
		if( !file.empty() )
			SaveLevelSnapshotPng( myEditor->GetPhysicsTask(), file, 1024, 768 );
		return std::string();
	}
	std::string Execute( const vorn::CConsoleArgs* ) override { return Execute(); }
};

} // namespace

const std::vector< Color >& RandomDrawingPalette()
{
	// Built on the first call and alive until the program ends, so the returned reference stays
	// valid. The twin rows matter: an even pick over the 11 rows gives a doubled colour 2 chances
	// in 11.
	static const std::vector< Color > palette = {
		Color( 55, 68, 223, 0 ),
		Color( 221, 107, 23, 0 ),
		Color( 102, 162, 26, 0 ),
		Color( 1, 92, 247, 0 ),
		Color( 0, 0, 211, 0 ),
		Color( 207, 61, 6, 0 ),
		Color( 205, 143, 73, 0 ),
		Color( 205, 143, 73, 0 ),
		Color( 71, 33, 144, 0 ),
		Color( 71, 33, 144, 0 ),
		Color( 18, 90, 77, 0 ),
	};
	return palette;
}

CEditorCommands::CEditorCommands( CLevelEditor* editor ) :
	drawingToBackground( false ),
	drawingStatic( false ),
	draggingEverybody( false ),
	drawingRope( false ),
	movingObjects( false ),
	movingShiftDown( false ),
	myEditor( editor )
{
	// The position in myCommands is the link to the name in Register: index 0 is SetDrawingColor,
	// index 6 SaveSnapshotToPng.
	myCommands.emplace_back( new CEditorChangeColorCmd( editor ) );
	myCommands.emplace_back( new CEditorLoadBrushFromFile( editor ) );
	myCommands.emplace_back( new CEditorImportObjectCmd( editor ) );
	myCommands.emplace_back( new CEditorExportObjectCmd( editor ) );
	myCommands.emplace_back( new CEditorDeleteSelectionCmd( editor ) );
	myCommands.emplace_back( new CEditorSetMovingToolCmd( editor ) );
	myCommands.emplace_back( new CEditorSaveSnapshotToPng( editor ) );
}

// Defined here because the header merely declares CConsoleCommand, and unique_ptr needs the
// complete type to delete it.
CEditorCommands::~CEditorCommands()
{
}

void CEditorCommands::Register( vorn::CConsole* console )
{
	const char* const names[] = { "SetDrawingColor", "LoadBrushFromFile", "ImportObject", "ExportObject",
		"DeleteSelection", "SetMovingTool", "SaveSnapshotToPng" };
	// The loop runs over the commands, so one added without a name would read past the end of
	// names. The console gets raw pointers; myCommands keeps the ownership.
	for( size_t i = 0; i < myCommands.size(); ++i )
		console->RegisterCommand( names[ i ], myCommands[ i ].get() );
	// The console is given the members' addresses, so this object must stay alive while they are
	// bound.
	console->BindVariable( "drawingToBackground", &drawingToBackground );
	console->BindVariable( "drawingStatic", &drawingStatic );
	console->BindVariable( "draggingEverybody", &draggingEverybody );
	console->BindVariable( "drawingRope", &drawingRope );
	console->BindVariable( "movingObjects", &movingObjects );
	console->BindVariable( "movingShiftDown", &movingShiftDown );
}

void CEditorCommands::ApplySettings()
{
	myEditor->SetDrawingToBackground( drawingToBackground );
	myEditor->SetDrawingStatic( drawingStatic );
	myEditor->SetRopeMode( drawingRope );
	CEditorMouseController* controller = myEditor->GetEditorMouseController();
	if( controller )
	{
		// The moving tool chosen on the drawing toolbar is left alone.
		if( movingObjects )
			controller->SetMovingTool( true );
		else if( !myEditor->IsMovingTool() )
			controller->SetMovingTool( false );
		controller->SetMovingShiftDown( movingShiftDown );
	}
	// Comes last, and runs just when neither the rope nor the moving setting is on; otherwise the
	// toolbar's choice is not applied and the mode set above stands.
	if( !drawingRope && !movingObjects )
		myEditor->ApplyToolbarTool();
}

} // end of namespace quillo
