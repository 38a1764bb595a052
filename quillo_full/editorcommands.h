#ifndef QUILLO_EDITORCOMMANDS_H
#define QUILLO_EDITORCOMMANDS_H

#include <memory>
#include <vector>

#include "quillo_full/utils/colorelement.h"

namespace vorn {
class CConsole;
class CConsoleCommand;
}

namespace quillo {

class CLevelEditor;

// What the editor's own console knows: seven commands (SetDrawingColor,
// LoadBrushFromFile, ImportObject, ExportObject, DeleteSelection,
// SetMovingTool, SaveSnapshotToPng) and six bool settings that key bindings
// and buttons assign. ApplySettings hands the settings to the editor after
// every line. File names follow the data-folder rule: objects and brushes
// are read from the game's data, exports and snapshots written to the
// per-user folder only.
class CEditorCommands
{
public:
	explicit CEditorCommands( CLevelEditor* editor );
	~CEditorCommands();

	// The commands and variables on the console, which must not outlive
	// this record.
	void Register( vorn::CConsole* console );
	void ApplySettings();

	bool drawingToBackground;
	bool drawingStatic;
	bool draggingEverybody;
	bool drawingRope;
	bool movingObjects;
	bool movingShiftDown;

private:
	CEditorCommands( const CEditorCommands& ) = delete;
	CEditorCommands& operator=( const CEditorCommands& ) = delete;

	CLevelEditor* myEditor;
	std::vector< std::unique_ptr< vorn::CConsoleCommand > > myCommands;
};

// The eleven colours of "RandomDrawingColor()", alpha 0 in each; rows 6
// and 7, and 8 and 9, are the same colour.
const std::vector< Color >& RandomDrawingPalette();

} // end of namespace quillo

#endif
