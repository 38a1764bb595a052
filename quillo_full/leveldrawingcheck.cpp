/*
 * Judges a drawing read from a level by the x of its first point, and clears a picture's member
 * list of those that fail.
 */
#include "quillo_full/leveldrawingcheck.h"

#include <algorithm>
#include <vector>

#include "quillo_full/quillodrawingdata.h"
#include "vorn/log.h"

namespace quillo {

bool IsKeptLevelDrawing( const CQuilloDrawingData& drawing )
{
	if( drawing.GetType() != DRAWING_TYPE_SINGLE || drawing.GetPoints().empty() )
		return true;
	const float x = drawing.GetPoints().front().x;
	if( !( x < -1024 || x > 2048 ) )
		return true;
	vorn::CLog::GetSingleton()->Error() << "Level structure corrupted contains #ind elements" << std::endl;
	// An x of 3000 is logged but kept; an x of 12000 goes on to be refused.
	if( !( x < -10000 || x > 11024 ) )
		return true;
	vorn::CLog::GetSingleton()->Error() << "Skipping this drawing for safty" << std::endl;
	return false;
}

void DropDamagedLevelDrawings( CQuilloDrawingDataCollection& drawings )
{
	std::vector< CQuilloDrawingData* >& members = drawings.GetDrawings();
	// A partition leaves the refused pointers intact behind the kept ones, so they can still be
	// deleted; std::remove_if would not promise that.
	const auto kept = std::stable_partition( members.begin(), members.end(),
		[]( const CQuilloDrawingData* member ) { return IsKeptLevelDrawing( *member ); } );
	for( auto it = kept; it != members.end(); ++it )
		delete *it;
	members.erase( kept, members.end() );
}

} // end of namespace quillo
