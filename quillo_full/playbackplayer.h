#ifndef QUILLO_PLAYBACKPLAYER_H
#define QUILLO_PLAYBACKPLAYER_H

#include <list>
#include <memory>
#include <string>

#include "quillo_full/utils/levelstats.h"
#include "quillo_full/playback.h"
#include "quillo_full/playbackaction.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

class CMouseController;
class CQuilloDrawingData;

// A solution and its replay. It reads a raw recording (".tmp": the level's
// file name, then one line per action) or a saved solution (".xml": the
// "Playback" element with the level's text, a checksum and the actions),
// hands the recorded level to the gameplay object and performs the actions
// at their simulation steps. The recorder also uses one to turn its raw
// recording into a saved solution.
//
// A saved solution, as its readers rely on it (the level list reads it as
// plain text):
//   <Playback version="1.2.0" >
//     <Level>
//       the level's file name
//     </Level>
//     <LevelStats ... >            (only with statistics)
//     </LevelStats>
//     <LevelData>
//       the level text, unescaped, on one line
//
//     </LevelData>
//     <Checksum> ... </Checksum>
//     <PlaybackData action="2" time="140" >  (one per action)
//       <Position x="0" y="0" > </Position>
//       <MousePath> ... </MousePath>         (only with a path)
//       <Color ... > </Color>
//     </PlaybackData>
//   </Playback>
class CPlaybackPlayer : public IPlayback
{
public:
	typedef std::list< CPlaybackAction > ActionList;

	CPlaybackPlayer();
	~CPlaybackPlayer() override;

	bool IsRecorder() const override { return false; }
	// The level text as an element, owned by the caller; null when the text
	// holds no element.
	vorn::CXmlNode* GetLevelXml() override;
	// The controller the actions are performed on.
	void SetMouseController(IMouseControllerCommands* controller) override;
	// One simulation step, after the physics and the controller's update:
	// every action recorded for this step or before is performed, in list
	// order. Before a stroke is performed its picture is drawn slowly, so
	// that the drawing ends as the stroke takes effect.
	void Tick() override;
	// The level restarts: the step count starts again from 0 for the
	// actions still to come (those performed stay performed).
	void Reset() override;

	// Performs the action on the controller: clicks as a move and a press
	// and release, strokes finished from their path (one without a path is
	// skipped), the next-level and reset marks as console lines.
	void PerformAction(CPlaybackAction& action);

	// A name ending in "tmp" is read as a raw recording, one ending in "xml"
	// as a saved solution (both in lower case); any other loads nothing.
	void Load(const std::string& file);
	// A raw recording: the actions sorted by step (equal steps in file
	// order), and the level text read from the level file it names.
	void LoadRawRecording(const std::string& file);
	// A saved solution; its checksum is checked and a mismatch logged
	// ("Solution, checksum mismatch"), but the solution loads either way,
	// unless the file does not read whole (cut off inside "LevelData", or
	// inside its actions): then it is logged and nothing is loaded.
	void LoadSolutionFile(const std::string& file);
	// Writes the saved solution over the file, with a new checksum over the
	// current level text, statistics and actions; false (logged) when the
	// file cannot be written.
	bool SaveSolutionFile(const std::string& file);

	// Reads or writes the "Playback" element's content. Writing puts the
	// level text (followed by "\n") into "LevelData"; reading takes neither
	// "LevelData" nor "LevelStats", which the file loader reads itself.
	void Serialize(vorn::CXmlSerializer& xml);

	ActionList& GetActions() { return myActions; }
	const ActionList& GetActions() const { return myActions; }
	const std::string& GetLevelFile() const { return myLevelFile; }
	void SetLevelFile(const std::string& file) { myLevelFile = file; }
	const std::string& GetLevelText() const { return myLevelText; }
	void SetLevelText(const std::string& text) { myLevelText = text; }
	const std::string& GetChecksum() const { return myChecksum; }
	bool IsChecksumValid() const { return myChecksumValid; }
	unsigned int GetTime() const { return myTime; }
	unsigned int GetNextPreviewStep() const { return myNextPreviewStep; }
	bool IsPreviewActive() const { return myPreviewActive; }
	const vorn::CSmartPtr< vorn::CSprite >& GetPreviewSprite() const { return myPreviewSprite; }
	// Null unless a solution is being saved or one with statistics was read.
	const CLevelStats* GetStats() const { return myStats.get(); }
	void SetStats(const CLevelStats& stats) { myStats.reset( new CLevelStats( stats ) ); }

	// The format version written.
	static const char* const VERSION;

private:
	CPlaybackPlayer(const CPlaybackPlayer&) = delete;
	CPlaybackPlayer& operator=(const CPlaybackPlayer&) = delete;

	void SerializeAction(vorn::CXmlSerializer& xml, CPlaybackAction& action);
	void CheckChecksum();
	void StartPreview();
	void EndPreview();

	ActionList myActions;
	std::string myLevelFile;
	std::unique_ptr< CLevelStats > myStats;
	std::string myLevelText;
	std::string myChecksum;
	bool myChecksumValid;
	CMouseController* myController;
	// No new preview starts until the step count is past it.
	unsigned int myNextPreviewStep;
	bool myPreviewActive;
	vorn::CSmartPtr< vorn::CSprite > myPreviewSprite;
	std::unique_ptr< CQuilloDrawingData > myPreviewDrawing;
};

// Whether the saved solution in the file reads whole, its level text and
// its "Playback" element both ending in it (CPlaybackPlayer::LoadSolutionFile
// plays nothing of one that does not); the actions are not taken apart nor
// the checksum checked. A cut one is logged.
bool IsSolutionWhole(const std::string& file);

// The drawing of a recorded stroke in its colour, centred on the middle of
// the path's bounding box; null without a path.
CQuilloDrawingData* CreateDrawingFromPath(const CMousePath* path, const Color& color);
// The drawing's sprite, drawn progressively over that many ms; an empty
// handle without a drawing.
vorn::CSmartPtr< vorn::CSprite > CreateSlowDrawing(CQuilloDrawingData* drawing, unsigned int durationMs);

// A stroke whose path spans less than this both ways (screen pixels) gets
// no preview.
const float MIN_PREVIEW_SIZE = 30.0f;

// What a solution's checksum protects, without separators: the level's file
// name, the 32-character checksum string of the level text, the seven
// counts of the statistics when there are any (time, drawn objects, ropes,
// ball clicks, pins, erased objects, drawing under the ball), and the code
// and step of every action.
std::string GetChecksumData(const CPlaybackPlayer& player);
// The same with another level text in place of the player's.
std::string GetChecksumData(const CPlaybackPlayer& player, const std::string& levelText);

// Raw recordings and saved solutions larger than this are not read.
const int MAX_RAW_RECORDING_BYTES = 16 * 1024 * 1024;
const int MAX_SOLUTION_FILE_BYTES = 64 * 1024 * 1024;

} // end of namespace quillo

#endif
