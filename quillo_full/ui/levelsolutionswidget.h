#ifndef QUILLO_UI_LEVELSOLUTIONSWIDGET_H
#define QUILLO_UI_LEVELSOLUTIONSWIDGET_H

#include <string>
#include <vector>

#include "quillo_full/popupwindow.h"
#include "quillo_full/utils/levelstats.h"
#include "vorn/gfx/sprite.h"
#include "vorn/ui/buttonwidget.h"
#include "vorn/ui/checkboxwidget.h"
#include "vorn/ui/modifiedbuttonwidget.h"
#include "vorn/ui/widget.h"
#include "vorn/ui/widgetspriteadapter.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {

class ILevelBoxInterface;

// The summary of a level's solutions: the level's picture and, for each
// kind of solution (elegant, old school, awesome), a check box ticked when
// the player has found it and a description that explains the kind when
// clicked. Destroying the view deletes its widgets.
struct CSolutionsSummaryView
{
	~CSolutionsSummaryView();

	std::vector< vorn::ui::CButtonWidget* > decorations;
	vorn::ui::CButtonWidget* playTab = nullptr;
	vorn::ui::CButtonWidget* solutionsTab = nullptr;
	std::vector< vorn::ui::CButtonWidget* > descriptions;
	std::vector< vorn::ui::CCheckboxWidget* > checkBoxes;
	vorn::ui::CButtonWidget* playLevelButton = nullptr;
	vorn::ui::CButtonWidget* closeButton = nullptr;
};

// The table of a level's saved solutions: five sortable columns, a row
// button per shown solution with its six cell sprites (drawn on the screen,
// outside the widget tree), and the view and mark buttons that appear with
// the first selection. Destroying the view deletes its widgets and lets go
// of the cells.
struct CSolutionsListView
{
	~CSolutionsListView();
	void ReleaseCells();

	vorn::ui::CButtonWidget* tableBackground = nullptr;
	vorn::ui::CButtonWidget* playTab = nullptr;
	vorn::ui::CButtonWidget* solutionsTab = nullptr;
	std::vector< vorn::ui::CModifiedButtonWidget* > headers;
	std::vector< vorn::ui::CModifiedButtonWidget* > rows;
	std::vector< vorn::CSmartPtr< vorn::CSprite > > cells;
	vorn::ui::CModifiedButtonWidget* markButton = nullptr;
	vorn::ui::CButtonWidget* viewLevelButton = nullptr;
	vorn::ui::CButtonWidget* closeButton = nullptr;
	int selectedRow = -1;
	int sortColumn = -1;
	std::vector< CLevelStats > shownSolutions;
};

// Orders solutions by one column ascending (0 time, 1 drawn objects,
// 2 pins, 3 ropes, 4 ball clicks; any other column: time), equal values by
// time.
struct CSolutionColumnCompare
{
	explicit CSolutionColumnCompare( int column ) : myColumn( column ) {}
	bool operator()( const CLevelStats& a, const CLevelStats& b ) const;

	int myColumn;
};

// The pop-up "popup_levelsolutions": what the player has achieved in one
// level. Its summary shows which kinds of solution they found; its table
// lists the saved solutions, sortable by column, from which one can be
// replayed or marked as awesome. Two tabs switch between the two views (at
// the next update). Opened from the island map, its listener (the island
// view) plays the level or a replay and refreshes the level's badges when
// the window goes; opened by name it has no listener and its play buttons
// only close it.
class CLevelSolutionsWidget : public IPopUpWindow, public vorn::ui::CWidget
{
public:
	enum { MAX_ROWS = 17 };

	CLevelSolutionsWidget( vorn::ui::CWidget* desktop, const std::string& levelFile, ILevelBoxInterface* listener );
	~CLevelSolutionsWidget() override;

	void Update() override;
	void MoveTo( const Position& position ) override;
	// Ignored while the window still slides.
	void Close() override;

	void OnPlayLevel();
	void OnShowSolutionsTab();
	void OnShowSummaryTab();
	void SortBy( int column );
	void SelectSolution( int row );
	void OnPlaySolution();
	void OnToggleAwesomeMark( int value );
	// The three description buttons: the kinds' explanations in a message
	// box (quillo_full/solutioninfo.h).
	void ShowSingleObjectInfo();
	void ShowOldSchoolInfo();
	void ShowAwesomeInfo();
	// The explanation under the locale key.
	void ShowKindDescription( const std::string& key );

	CSolutionsSummaryView* GetSummaryView() const { return mySummaryView; }
	CSolutionsListView* GetListView() const { return myListView; }
	const std::string& GetLevelFile() const { return myLevelFile; }
	bool IsSwitchRequested() const { return mySwitchRequested; }

private:
	CLevelSolutionsWidget( const CLevelSolutionsWidget& ) = delete;
	CLevelSolutionsWidget& operator=( const CLevelSolutionsWidget& ) = delete;

	void BuildSummaryView();
	void ConnectSummaryButtons();
	void BuildSolutionsView();
	void ConnectSolutionsView();
	void AddSolutionRow( const CLevelStats& stats, int row );
	vorn::ui::CButtonWidget* AddButton( const std::string& name, const std::string& sprite, const vorn::CRect< int >& rect );
	vorn::ui::CModifiedButtonWidget* AddSelectable( const std::string& name, const std::string& sprite, const vorn::CRect< int >& rect, int value );

	vorn::ui::CWidgetSpriteAdapter mySpriteAdapterOfWindow;
	CSolutionsSummaryView* mySummaryView;
	ILevelBoxInterface* myListener;
	std::string myLevelFile;
	CSolutionsListView* myListView;
	bool mySwitchRequested;
};

// Logs which kinds of solution the level has and opens its solutions window
// in the map's pop-up handler.
void ShowLevelSolutions( const std::string& levelFile, ILevelBoxInterface* listener );
void OpenLevelSolutionsPopUp( const std::string& levelFile, ILevelBoxInterface* listener );

// The store's solutions of the level sorted by the column (stable).
std::vector< CLevelStats > GetSortedSolutions( const std::string& levelFile, int column );

} // end of namespace quillo

#endif
