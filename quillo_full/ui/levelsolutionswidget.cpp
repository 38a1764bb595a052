/*
 * Shows what a player has achieved on one level in a pop-up window with two interchangeable views:
 * a summary of the solution kinds, and a sortable table of the stored solutions. The constructor
 * builds the summary. A click on the other tab only raises a flag, and Update then deletes the old
 * view, builds the new one and connects its buttons, so just one of the two view pointers is set
 * afterwards. Both views read from CSolutionManager. An optional listener is asked to load the
 * level, play a recording or refresh its flag and star count, and setting myIsDone ends the
 * window.
 */
#include "quillo_full/ui/levelsolutionswidget.h"

#include <algorithm>

#include "quillo_full/locales.h"
#include "quillo_full/popuphandler.h"
#include "quillo_full/solutioninfo.h"
#include "quillo_full/textframe.h"
#include "quillo_full/texthelpers.h"
#include "quillo_full/ui/levelboxinterface.h"
#include "quillo_full/ui/quillolevelmap.h"
#include "quillo_full/utils/solutionmanager.h"
#include "vorn/log.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace quillo {

namespace {

typedef vorn::CRect< int > Rect;
typedef vorn::CSmartPtr< vorn::CSprite > SpritePtr;

const IPopUpWindow::Position SHOWN( 270, 60 );
// The window is 609 high, so at y -800 its lower edge lies at -191, wholly above the top of the
// screen.
const IPopUpWindow::Position HIDDEN( 270, -800 );

// Widget names shared by many buttons. The first is not limited to passive pictures: the summary's
// descriptions, the table headers and the table rows carry it too and react to clicks.
const char* const DECORATION = "login_decoration";
const char* const BUTTON = "budget_button";

// The button right of Close (Play level on the summary, Replay on the table)
// ends 18 pixels inside the window, on the card and clear of its edge.
const Rect PLAY_BUTTON_RECT( 326, 561, 123, 54 );

// The cells of a row: sprite file and screen x.
struct SCell
{
	const char* file;
	int x;
};
// The order must match the texts array in AddSolutionRow. Each x from the second on is the
// header's x plus the window's 270: the time header at 55 gives 325, the objects header at 125
// gives 395.
const SCell CELLS[] = {
	{ "data/gfx/ui/solutions_item_awesome.xml", 305 },
	{ "data/gfx/ui/solutions_item_time.xml", 325 },
	{ "data/gfx/ui/solutions_item_objects.xml", 395 },
	{ "data/gfx/ui/solutions_item_pins.xml", 485 },
	{ "data/gfx/ui/solutions_item_ropes.xml", 549 },
	{ "data/gfx/ui/solutions_item_nudges.xml", 624 } };

struct SHeader
{
	const char* file;
	Rect rect;
};
// The index is the sort column that CSolutionColumnCompare understands: 0 time, 1 objects, 2 pins,
// 3 ropes, 4 nudges. The headers join without gaps, as in 55 + 70 = 125, so changing one width
// means moving those after it and their cells.
const SHeader HEADERS[] = {
	{ "data/gfx/ui/solutions_text_time.xml", Rect( 55, 80, 70, 49 ) },
	{ "data/gfx/ui/solutions_text_objects.xml", Rect( 125, 80, 90, 49 ) },
	{ "data/gfx/ui/solutions_text_pins.xml", Rect( 215, 80, 64, 49 ) },
	{ "data/gfx/ui/solutions_text_ropes.xml", Rect( 279, 80, 75, 49 ) },
	{ "data/gfx/ui/solutions_text_nudges.xml", Rect( 354, 80, 81, 49 ) } };

// Clearing the list as well leaves no dangling pointers, so the list can be filled again, as
// SortBy does with the rows.
template< typename T >
void DeleteAll( std::vector< T* >& widgets )
{
	for( T* widget : widgets )
		delete widget;
	widgets.clear();
}

// A cell of the table: fixed on the screen, the camera does not move it.
SpritePtr LoadCellSprite( const std::string& file, int x, int y )
{
	SpritePtr sprite = LoadSpriteFromFile( file );
	// A sprite that could not be loaded is passed on as null, so callers must test it.
	if( sprite.Get() )
	{
		sprite->SetUseCamera( false );
		sprite->MoveTo( x, y );
	}
	return sprite;
}

// Makes the window from a pop-up's text list: the first text is the level file, and an empty list
// gives an empty name. There is no listener on this path, which is why each use of myListener is
// guarded.
IPopUpWindow* MakeLevelSolutions( const std::vector< std::string >& texts )
{
	return new CLevelSolutionsWidget( vorn::ui::CDesktopWidget::GetSingleton(), texts.empty() ? std::string() : texts[ 0 ], nullptr );
}

const CPopUpKindRegistration theLevelSolutionsKind( POPUP_LEVELSOLUTIONS, &MakeLevelSolutions );

} // end of anonymous namespace

//-----------------------------------------------------------------------------

CSolutionsSummaryView::~CSolutionsSummaryView()
{
	// The widgets are children of the window but belong to the view. Deleting them here lets a tab
	// switch clear one view while the window itself stays open.
	DeleteAll( decorations );
	delete playTab;
	delete solutionsTab;
	DeleteAll( descriptions );
	DeleteAll( checkBoxes );
	delete playLevelButton;
	delete closeButton;
}

// The cells are sprites and not child widgets, so deleting widgets does not remove them: they are
// taken out of their layer before the pointers are dropped. A second call finds an empty list and
// does nothing.
void CSolutionsListView::ReleaseCells()
{
	for( SpritePtr& cell : cells )
	{
		if( cell.Get() )
			cell->SetInLayer( false );
	}
	cells.clear();
}

CSolutionsListView::~CSolutionsListView()
{
	ReleaseCells();
	delete tableBackground;
	delete playTab;
	delete solutionsTab;
	DeleteAll( headers );
	DeleteAll( rows );
	// These two buttons are made only when a row is first chosen. Until then there is nothing to
	// delete.
	delete markButton;
	delete viewLevelButton;
	delete closeButton;
}

// Orders by the chosen count, fewest first, and breaks ties by the shorter time. With column 1,
// two solutions of 3 objects taking 20 and 15 put the 15 first. Column 0 and unknown columns
// compare the time alone. Full ties return false both ways, as the sort requires.
bool CSolutionColumnCompare::operator()( const CLevelStats& a, const CLevelStats& b ) const
{
	int left = 0;
	int right = 0;
	switch( myColumn )
	{
	case 1: left = a.myDrawnObjects; right = b.myDrawnObjects; break;
	case 2: left = a.myDrawnPins; right = b.myDrawnPins; break;
	case 3: left = a.myDrawnRopes; right = b.myDrawnRopes; break;
	case 4: left = a.myClickedBall; right = b.myClickedBall; break;
	default: return a.myTime < b.myTime;
	}
	if( left != right )
		return left < right;
	return a.myTime < b.myTime;
}

// Sorts a copy, so the store's own order is untouched. The sort is stable: solutions equal in both
// the column and the time keep the order the store gave them.
std::vector< CLevelStats > GetSortedSolutions( const std::string& levelFile, int column )
{
	const CSolutionManager::SolutionList list = CSolutionManager::GetSingleton()->GetLevelSolutions( levelFile );
	std::vector< CLevelStats > solutions( list.begin(), list.end() );
	std::stable_sort( solutions.begin(), solutions.end(), CSolutionColumnCompare( column ) );
	return solutions;
}

//-----------------------------------------------------------------------------

CLevelSolutionsWidget::CLevelSolutionsWidget( vorn::ui::CWidget* desktop, const std::string& levelFile, ILevelBoxInterface* listener ) :
	IPopUpWindow( SHOWN, HIDDEN ),
	vorn::ui::CWidget( desktop, Rect( 270, 60, 467, 609 ), false, "solutions", "data/gfx/ui/solutions_background.xml" ),
	mySpriteAdapterOfWindow( SPRITE_Z_OFFSET, true ),
	mySummaryView( nullptr ),
	myListener( listener ),
	myLevelFile( levelFile ),
	myListView( nullptr ),
	mySwitchRequested( false )
{
	SetSpriteAdapter( &mySpriteAdapterOfWindow );
	// Puts the widget where the pop-up base currently has it, which need not be the 270, 60 of the
	// rectangle passed to CWidget.
	MoveTo( GetCurrentPosition() );
	BuildSummaryView();
	ConnectSummaryButtons();
}

CLevelSolutionsWidget::~CLevelSolutionsWidget()
{
	// The listener is told while the window is being destroyed, so a listener that is not null
	// must outlive the window.
	if( myListener )
		myListener->UpdateLevelFlag( myLevelFile );
	// The views go first because they delete their own widgets. The loop below then handles just
	// the children that no view owns.
	delete mySummaryView;
	mySummaryView = nullptr;
	delete myListView;
	myListView = nullptr;
	// The children restack their siblings through the window's sprite
	// adapter as they go, so they go while it still lives.
	while( !myChildren.empty() )
	{
		// A child may already have left the list during its own destructor. It is popped here only
		// if it is still at the front, so no other child is skipped. The sprite adapter is a
		// member and would be gone before the CWidget base is destroyed, too late for this work.
		vorn::ui::CWidget* child = myChildren.front();
		delete child;
		if( !myChildren.empty() && myChildren.front() == child )
			myChildren.pop_front();
	}
}

vorn::ui::CButtonWidget* CLevelSolutionsWidget::AddButton( const std::string& name, const std::string& sprite, const Rect& rect )
{
	return new vorn::ui::CButtonWidget( this, rect, true, name, sprite );
}

// The value comes back as the argument of the click slot: a header passes its column to SortBy and
// a row passes its number to SelectSolution. The mark button's value is ignored.
vorn::ui::CModifiedButtonWidget* CLevelSolutionsWidget::AddSelectable( const std::string& name, const std::string& sprite, const Rect& rect, int value )
{
	return new vorn::ui::CModifiedButtonWidget( this, rect, true, name, sprite, value );
}

void CLevelSolutionsWidget::BuildSummaryView()
{
	CSolutionManager* store = CSolutionManager::GetSingleton();
	// Index 0 is single object, 1 old school and 2 awesome. The check boxes, descriptions, texts
	// and the info slots in ConnectSummaryButtons all follow this order, so a change to one must
	// be made in all.
	const bool kinds[ 3 ] = { store->HasSingleObjectSolution( myLevelFile ), store->HasOldSchoolSolution( myLevelFile ),
		store->HasAwesomeSolution( myLevelFile ) };

	// Whichever view exists is deleted first, and with it the buttons it owns. This must therefore
	// not run from inside a click on one of those buttons.
	delete myListView;
	myListView = nullptr;
	delete mySummaryView;
	mySummaryView = new CSolutionsSummaryView;
	CSolutionsSummaryView& view = *mySummaryView;

	view.decorations.push_back( AddButton( DECORATION, GetLevelThumbnailFile( myLevelFile ), Rect( 100, 85, 266, 200 ) ) );
	view.decorations.push_back( AddButton( DECORATION, "data/gfx/ui/solutions_sum.xml", Rect( 59, 485, 386, 85 ) ) );
	view.decorations.push_back( AddButton( DECORATION, "data/gfx/ui/solutions_ways_solved.xml", Rect( 55, 295, 372, 95 ) ) );
	const Rect boxes[ 3 ] = { Rect( 66, 333, 49, 56 ), Rect( 62, 385, 49, 56 ), Rect( 62, 438, 49, 56 ) };
	for( const Rect& rect : boxes )
		view.checkBoxes.push_back( new vorn::ui::CCheckboxWidget( this, rect, true, "ccheckbox", "data/gfx/ui/solutions_checkbox.xml", false ) );
	const int rows[ 3 ] = { 333, 385, 438 };
	for( int y : rows )
		view.descriptions.push_back( AddButton( DECORATION, "data/gfx/ui/solutions_desc.xml", Rect( 127, y, 294, 56 ) ) );
	view.playTab = AddButton( BUTTON, "data/gfx/ui/solutions_play_button.xml", Rect( 7, 0, 147, 71 ) );
	view.solutionsTab = AddButton( BUTTON, "data/gfx/ui/solutions_solutions_button.xml", Rect( 154, 0, 186, 71 ) );
	view.closeButton = AddButton( BUTTON, "data/gfx/ui/solutions_close_button.xml", Rect( 190, 561, 123, 54 ) );
	view.playLevelButton = AddButton( BUTTON, "data/gfx/ui/solutions_play_level_button.xml", PLAY_BUTTON_RECT );

	for( int i = 0; i < 3; ++i )
	{
		// The boxes only show what the player achieved: clicks never
		// tick them.
		view.checkBoxes[ i ]->SetClickButtons( 0 );
		view.checkBoxes[ i ]->SetChecked( kinds[ i ] );
	}
	const char* const texts[ 3 ] = { "LOL_ELEGANT_SOLUTION", "LOL_OLD_SCHOOL_SOLUTION", "LOL_AWESOME_SOLUTION" };
	for( int i = 0; i < 3; ++i )
		SetWidgetText( view.descriptions[ i ], Localize( texts[ i ] ) );
}

void CLevelSolutionsWidget::ConnectSummaryButtons()
{
	CSolutionsSummaryView& view = *mySummaryView;
	view.closeButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLevelSolutionsWidget::Close ) );
	view.playLevelButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLevelSolutionsWidget::OnPlayLevel ) );
	view.solutionsTab->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLevelSolutionsWidget::OnShowSolutionsTab ) );
	// The tab of the view already shown is connected too. Its slot finds no list view and does
	// nothing.
	view.playTab->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLevelSolutionsWidget::OnShowSummaryTab ) );
	view.descriptions[ 0 ]->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLevelSolutionsWidget::ShowSingleObjectInfo ) );
	view.descriptions[ 1 ]->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLevelSolutionsWidget::ShowOldSchoolInfo ) );
	view.descriptions[ 2 ]->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLevelSolutionsWidget::ShowAwesomeInfo ) );
}

void CLevelSolutionsWidget::BuildSolutionsView()
{
	// Leaves mySummaryView null and myListView set, the state by which Update and the tab slots
	// know which view is showing.
	delete mySummaryView;
	mySummaryView = nullptr;
	delete myListView;
	myListView = new CSolutionsListView;
	CSolutionsListView& view = *myListView;

	view.tableBackground = AddButton( DECORATION, "data/gfx/ui/solutions_grid.png", Rect( 55, 85, 383, 427 ) );
	for( int i = 0; i < 5; ++i )
		view.headers.push_back( AddSelectable( DECORATION, HEADERS[ i ].file, HEADERS[ i ].rect, i ) );
	view.playTab = AddButton( BUTTON, "data/gfx/ui/solutions_s_play_button.xml", Rect( 7, 0, 147, 71 ) );
	view.solutionsTab = AddButton( BUTTON, "data/gfx/ui/solutions_s_solutions_button.xml", Rect( 154, 0, 186, 71 ) );
	view.closeButton = AddButton( BUTTON, "data/gfx/ui/solutions_close_button.xml", Rect( 190, 561, 123, 54 ) );
	// The table opens sorted by objects. SortBy also creates the rows, and it needs myListView and
	// the headers to be in place already.
	SortBy( 1 );
}

void CLevelSolutionsWidget::ConnectSolutionsView()
{
	CSolutionsListView& view = *myListView;
	view.closeButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLevelSolutionsWidget::Close ) );
	view.solutionsTab->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLevelSolutionsWidget::OnShowSolutionsTab ) );
	view.playTab->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLevelSolutionsWidget::OnShowSummaryTab ) );
	for( vorn::ui::CModifiedButtonWidget* header : view.headers )
		header->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLevelSolutionsWidget::SortBy ) );
}

// Rebuilds the whole table for a column; asking for the current column again does nothing. It
// deletes the row buttons, so it must not be called from a row's own click. Headers and the mark
// button survive it and may call it.
void CLevelSolutionsWidget::SortBy( int column )
{
	if( !myListView || column == myListView->sortColumn )
		return;
	CSolutionsListView& view = *myListView;
	view.sortColumn = column;
	// The old row number means nothing in the new order. While it is -1, the view and mark
	// buttons, if already made, ignore clicks.
	view.selectedRow = -1;
	for( vorn::ui::CModifiedButtonWidget* header : view.headers )
		header->SetSelected( false );
	if( column >= 0 && column < static_cast< int >( view.headers.size() ) )
		view.headers[ static_cast< size_t >( column ) ]->SetSelected( true );

	DeleteAll( view.rows );
	view.ReleaseCells();
	view.shownSolutions.clear();

	const std::vector< CLevelStats > solutions = GetSortedSolutions( myLevelFile, column );
	// The limit is applied after sorting, so the rows left out are the last ones in the chosen
	// order. Rows and shownSolutions grow together and share their index.
	for( int row = 0; row < static_cast< int >( solutions.size() ) && row < MAX_ROWS; ++row )
	{
		AddSolutionRow( solutions[ static_cast< size_t >( row ) ], row );
		view.shownSolutions.push_back( solutions[ static_cast< size_t >( row ) ] );
	}
}

void CLevelSolutionsWidget::AddSolutionRow( const CLevelStats& stats, int row )
{
	CSolutionsListView& view = *myListView;
	// Cells use screen coordinates while the row's button uses window coordinates, 60 less for a
	// window at y 60. For row 2 the cells are at 241 and the button at 181, and 181 + 60 = 241.
	const int y = 201 + 20 * row;
	const std::string texts[ 6 ] = { stats.myHasAwesomeSolution ? "A" : "", FormatPlayTime( stats.myTime ),
		vorn::IntToString( stats.myDrawnObjects ), vorn::IntToString( stats.myDrawnPins ),
		vorn::IntToString( stats.myDrawnRopes ), vorn::IntToString( stats.myClickedBall ) };
	for( int i = 0; i < 6; ++i )
	{
		SpritePtr cell = LoadCellSprite( CELLS[ i ].file, CELLS[ i ].x, y );
		// The mark cell keeps what it was loaded with unless the solution
		// is marked.
		if( cell.Get() && ( i > 0 || stats.myHasAwesomeSolution ) )
			cell->SetText( texts[ i ] );
		// Null cells are stored as well; ReleaseCells skips them.
		view.cells.push_back( cell );
	}
	vorn::ui::CModifiedButtonWidget* button = AddSelectable( DECORATION, "data/gfx/ui/solutions_select_highlight.xml", Rect( 55, 141 + 20 * row, 377, 18 ), row );
	view.rows.push_back( button );
	button->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLevelSolutionsWidget::SelectSolution ) );
}

// Marks one row as chosen and sets the mark button's text to fit it. Choosing the same row again
// or a number outside the table changes nothing.
void CLevelSolutionsWidget::SelectSolution( int row )
{
	if( !myListView )
		return;
	CSolutionsListView& view = *myListView;
	if( row == view.selectedRow || row < 0 || row >= static_cast< int >( view.rows.size() ) )
		return;
	view.selectedRow = row;
	for( vorn::ui::CModifiedButtonWidget* button : view.rows )
		button->SetSelected( false );
	view.rows[ static_cast< size_t >( row ) ]->SetSelected( true );

	// Made together on the first choice and kept for later ones, so testing one pointer answers
	// for both.
	if( !view.viewLevelButton )
	{
		view.viewLevelButton = AddButton( BUTTON, "data/gfx/ui/solutions_view_level_button.xml", PLAY_BUTTON_RECT );
		view.viewLevelButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLevelSolutionsWidget::OnPlaySolution ) );
		view.markButton = AddSelectable( BUTTON, "data/gfx/ui/solutions_mark_awesome.xml", Rect( 68, 511, 340, 30 ), 0 );
		view.markButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &CLevelSolutionsWidget::OnToggleAwesomeMark ) );
	}
	const bool marked = row < static_cast< int >( view.shownSolutions.size() ) && view.shownSolutions[ static_cast< size_t >( row ) ].myHasAwesomeSolution;
	SetWidgetText( view.markButton, Localize( marked ? "LOL_REMOVE_THE_MARK" : "LOL_MARK_SOLUTION_AS" ) );
}

void CLevelSolutionsWidget::OnPlaySolution()
{
	if( !myListView )
		return;
	CSolutionsListView& view = *myListView;
	if( view.selectedRow < 0 || view.selectedRow >= static_cast< int >( view.shownSolutions.size() ) )
		return;
	const CLevelStats& stats = view.shownSolutions[ static_cast< size_t >( view.selectedRow ) ];
	if( myListener )
		myListener->PlayPlayback( stats.myPlaybackFile, stats.myLevelFilename );
	// Nothing here moves the cells along with the window, so they are removed as soon as it is
	// done and do not wait for the destructor.
	view.ReleaseCells();
	myIsDone = true;
}

void CLevelSolutionsWidget::OnToggleAwesomeMark( int )
{
	if( !myListView )
		return;
	CSolutionsListView& view = *myListView;
	const int row = view.selectedRow;
	if( row < 0 || row >= static_cast< int >( view.shownSolutions.size() ) )
		return;
	// This refers into shownSolutions, which SortBy empties, so it must not be used after the call
	// below.
	CLevelStats& stats = view.shownSolutions[ static_cast< size_t >( row ) ];
	CSolutionManager::GetSingleton()->SetAwesomeSolution( stats, !stats.myHasAwesomeSolution );
	const int column = view.sortColumn;
	// No column is -1, so SortBy does not return early for an unchanged column, and the rows are
	// read anew with the changed mark.
	view.sortColumn = -1;
	SortBy( column );
	// SortBy dropped the selection. The mark plays no part in the sorting, so the same row number
	// is chosen again, which also switches the mark button's text.
	SelectSolution( row );
	if( myListener )
		myListener->RefreshStarCount();
}

void CLevelSolutionsWidget::OnPlayLevel()
{
	if( myListener )
		myListener->LoadLevel( myLevelFile );
	myIsDone = true;
}

// Only notes the request. Switching at once would delete the very tab button whose click signal is
// still running.
void CLevelSolutionsWidget::OnShowSolutionsTab()
{
	if( mySummaryView )
		mySwitchRequested = true;
}

void CLevelSolutionsWidget::OnShowSummaryTab()
{
	if( myListView )
		mySwitchRequested = true;
}

void CLevelSolutionsWidget::ShowSingleObjectInfo()
{
	// The qualifier is needed: without it the name would find this method itself and recurse
	// without end.
	quillo::ShowSingleObjectInfo();
}

void CLevelSolutionsWidget::ShowOldSchoolInfo()
{
	quillo::ShowOldSchoolInfo();
}

void CLevelSolutionsWidget::ShowAwesomeInfo()
{
	quillo::ShowAwesomeInfo();
}

void CLevelSolutionsWidget::ShowKindDescription( const std::string& key )
{
	ShowSolutionInfo( Localize( key ) );
}

void CLevelSolutionsWidget::Update()
{
	IPopUpWindow::Update();
	if( !mySwitchRequested )
		return;
	// The view that is missing is the one to build. The building step must precede the connecting
	// step, which uses the new view's buttons.
	if( !myListView )
	{
		BuildSolutionsView();
		ConnectSolutionsView();
	}
	else if( !mySummaryView )
	{
		BuildSummaryView();
		ConnectSummaryButtons();
	}
	mySwitchRequested = false;
}

void CLevelSolutionsWidget::MoveTo( const Position& position )
{
	// A fraction in the position is cut off towards zero, so -12.7 becomes -12.
	SetPosition( static_cast< int >( position.x ), static_cast< int >( position.y ) );
}

void CLevelSolutionsWidget::Close()
{
	// A click while the window is still sliding is ignored.
	if( IsMoving() )
		return;
	myIsDone = true;
	if( myListView )
		myListView->ReleaseCells();
}

//-----------------------------------------------------------------------------

void OpenLevelSolutionsPopUp( const std::string& levelFile, ILevelBoxInterface* listener )
{
	CPopUpHandler* handler = new CPopUpHandler;
	SetMapPopUpHandler( handler );
	handler->ShowPopUp( new CLevelSolutionsWidget( vorn::ui::CDesktopWidget::GetSingleton(), levelFile, listener ) );
}

// Writes the level's solution kinds to the log, then opens the window. The log lists no hinges and
// no ropes separately, whereas the summary shows the old school kind in their place.
void ShowLevelSolutions( const std::string& levelFile, ILevelBoxInterface* listener )
{
	const CSolutionManager* store = CSolutionManager::GetSingleton();
	vorn::CLog* log = vorn::CLog::GetSingleton();
	log->Print( "Solutions for << " + levelFile + "\n" );
	log->Print( std::string( "  Single Object: " ) + ( store->HasSingleObjectSolution( levelFile ) ? "1" : "0" ) + "\n" );
	log->Print( std::string( "  No hinges: " ) + ( store->HasNoHingesSolution( levelFile ) ? "1" : "0" ) + "\n" );
	log->Print( std::string( "  No ropes: " ) + ( store->HasNoRopesSolution( levelFile ) ? "1" : "0" ) + "\n" );
	log->Print( std::string( "  Has Awesome: " ) + ( store->HasAwesomeSolution( levelFile ) ? "1" : "0" ) + "\n" );
	OpenLevelSolutionsPopUp( levelFile, listener );
}

} // end of namespace quillo
