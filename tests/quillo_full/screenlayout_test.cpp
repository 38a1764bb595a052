// The layout of the screens a player reads, computed from the widgets'
// rectangles and from where the repository's pictures put their ink inside
// them: every button lies inside its box and the screen, no two buttons
// overlap, and nothing covers what a player must read.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillo_full/camera.h"
#include "quillo_full/cameraanimator.h"
#include "quillo_full/ingamefiledialogs.h"
#include "quillo_full/mainmenuwidget.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/registerbox.h"
#include "quillo_full/texthelpers.h"
#include "quillo_full/ui/levelsolutionswidget.h"
#include "quillo_full/utils/levelstats.h"
#include "quillo_full/utils/quillolevellist.h"
#include "quillo_full/utils/solutionmanager.h"
#include "tests/quillo_full/gameplaytestfixture.h"
#include "tests/quillo_full/utils/progressfolders.h"
#include "vorn/gfx/font/font.h"
#include "vorn/gfx/pngcodec.h"
#include "vorn/gfx/textsprite.h"
#include "vorn/ui/buttonwidget.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

typedef vorn::CRect< int > Rect;

const Rect SCREEN( 0, 0, 1024, 768 );

std::string Describe( const Rect& r )
{
	return "(" + std::to_string( r.x ) + ", " + std::to_string( r.y ) + ", " + std::to_string( r.w ) + ", " + std::to_string( r.h ) + ")";
}

bool Inside( const Rect& inner, const Rect& outer )
{
	return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
}

bool Overlap( const Rect& a, const Rect& b )
{
	return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

const vorn::CXmlNode* Child( const vorn::CXmlNode* node, const std::string& name )
{
	for( int i = 0; node && i < node->GetChildCount(); ++i )
	{
		if( node->GetChild( i )->GetName() == name )
			return node->GetChild( i );
	}
	return nullptr;
}

int Number( const vorn::CXmlNode* node, const char* attribute )
{
	return node && node->HasAttribute( attribute ) ? std::stoi( node->GetAttribute( attribute ).ToString() ) : 0;
}

// The picture a sprite file shows at rest: a PNG file of the repository and
// the part of it that is shown (empty: the whole picture).
struct SPicture
{
	std::string image;
	Rect part;
};

SPicture PictureOf( const std::string& file )
{
	SPicture picture;
	if( file.size() > 4 && file.compare( file.size() - 4, 4, ".png" ) == 0 )
	{
		picture.image = file;
		return picture;
	}
	vorn::CXmlNode* root = vorn::LoadXmlTree( file );
	if( !root )
		return picture;
	if( const vorn::CXmlNode* backdrop = Child( root, "BackdropFile" ) )
		picture = PictureOf( backdrop->GetContent() );
	else if( const vorn::CXmlNode* image = Child( root, "ImageFilename" ) )
	{
		picture.image = image->GetContent();
		const vorn::CXmlNode* current = Child( root, "CurrentAnimation" );
		for( int i = 0; i < root->GetChildCount(); ++i )
		{
			const vorn::CXmlNode* animation = root->GetChild( i );
			if( animation->GetName() != "Animation" || !current || animation->GetAttribute( "name" ).ToString() != current->GetContent() )
				continue;
			const vorn::CXmlNode* rect = Child( Child( animation, "Frame" ), "Rect" );
			picture.part = Rect( Number( rect, "x" ), Number( rect, "y" ), Number( rect, "w" ), Number( rect, "h" ) );
		}
	}
	vorn::ReleaseXmlNode( root );
	return picture;
}

// Where a widget's picture, stretched over the rectangle, puts its ink (the
// pixels that are not nearly clear); the rectangle itself when the sprite
// file shows no picture.
Rect InkOf( const Rect& rect, const std::string& spriteFile )
{
	const SPicture picture = PictureOf( spriteFile );
	vorn::CPngImage image;
	if( picture.image.empty() || !vorn::ReadPngFile( picture.image, image ) )
		return rect;
	const Rect part = picture.part.w > 0 ? picture.part : Rect( 0, 0, image.width, image.height );
	int left = part.w, top = part.h, right = -1, bottom = -1;
	for( int y = 0; y < part.h; ++y )
	{
		for( int x = 0; x < part.w; ++x )
		{
			if( image.rgba[ ( static_cast< size_t >( part.y + y ) * image.width + part.x + x ) * 4 + 3 ] <= 40 )
				continue;
			left = std::min( left, x );
			right = std::max( right, x );
			top = std::min( top, y );
			bottom = std::max( bottom, y );
		}
	}
	if( right < 0 )
		return Rect( rect.x, rect.y, 0, 0 );
	const float sx = static_cast< float >( rect.w ) / part.w;
	const float sy = static_cast< float >( rect.h ) / part.h;
	const int x0 = rect.x + static_cast< int >( left * sx );
	const int y0 = rect.y + static_cast< int >( top * sy );
	return Rect( x0, y0, rect.x + static_cast< int >( ( right + 1 ) * sx + 0.999f ) - x0, rect.y + static_cast< int >( ( bottom + 1 ) * sy + 0.999f ) - y0 );
}

Rect InkOf( const vorn::ui::CWidget* widget )
{
	return InkOf( widget->GetRect(), widget->GetSprite().IsValid() ? widget->GetSprite()->GetName() : std::string() );
}

// A sprite button drawn without the camera: where its sprite file places it.
Rect InkOfSpriteButton( const std::string& spriteFile )
{
	vorn::CXmlNode* root = vorn::LoadXmlTree( spriteFile );
	const vorn::CXmlNode* rect = Child( root, "ImageRect" );
	const Rect placed( Number( rect, "x" ), Number( rect, "y" ), Number( rect, "w" ), Number( rect, "h" ) );
	vorn::ReleaseXmlNode( root );
	return InkOf( placed, spriteFile );
}

// Every pair of the named rectangles apart, and each within the screen.
void ExpectApartAndOnScreen( const std::vector< std::pair< std::string, Rect > >& named )
{
	for( size_t i = 0; i < named.size(); ++i )
	{
		EXPECT_TRUE( Inside( named[ i ].second, SCREEN ) ) << named[ i ].first << " " << Describe( named[ i ].second ) << " leaves the screen";
		for( size_t j = i + 1; j < named.size(); ++j )
			EXPECT_FALSE( Overlap( named[ i ].second, named[ j ].second ) )
				<< named[ i ].first << " " << Describe( named[ i ].second ) << " overlaps " << named[ j ].first << " " << Describe( named[ j ].second );
	}
}

// The repository's menu and pop-up pictures and fonts, each picture known
// to the in-memory back end at its own size.
class ScreenLayoutTest : public test::CGameplayTest
{
protected:
	void SetUp() override
	{
		folders.Enter();
		test::CGameplayTest::SetUp();
		const std::filesystem::path repository = folders.StartFolder();
		for( const char* linked : { "data/gfx/ui", "data/fonts", "data/locales", "data/sfx" } )
		{
			std::filesystem::create_directory_symlink( repository / linked, linked );
			for( const auto& entry : std::filesystem::directory_iterator( repository / linked ) )
			{
				vorn::CPngImage image;
				if( entry.path().extension() == ".png" && vorn::ReadPngFileTexts( entry.path().string(), image ) )
					factory->AddImage( std::string( linked ) + "/" + entry.path().filename().string(), image.width, image.height );
			}
		}
		vorn::ui::CDesktopWidget::GetSingleton()->Resize( 1024, 768 );
		vorn::ui::CDesktopWidget::GetSingleton()->SetKeepChildrenInside( false );
		CQuilloLevelList::Delete();
	}

	void TearDown() override
	{
		if( vorn::ui::CDesktopWidget::HasSingleton() )
			delete vorn::ui::CDesktopWidget::GetSingleton();
		CQuilloLevelList::Delete();
		CSolutionManager::GetSingleton()->Clear();
		test::CGameplayTest::TearDown();
		folders.Leave();
	}

	static vorn::ui::CWidget* Desktop() { return vorn::ui::CDesktopWidget::GetSingleton(); }

	test::CProgressFolders folders;
};

TEST_F(ScreenLayoutTest, TheMainMenusButtonsStayApartOnTheScreen)
{
	CMainMenuWidget menu( Desktop(), Rect( 261, 250, 522, 505 ), "mainmenu_window", false );
	menu.BuildMainMenu( true );
	std::vector< std::pair< std::string, Rect > > buttons;
	for( const auto& named : std::vector< std::pair< const char*, vorn::ui::CWidget* > >{ { "Continue", menu.GetContinueButton() },
		{ "New game", menu.GetNewGameButton() }, { "Level editor", menu.GetLevelEditorButton() }, { "Options", menu.GetOptionsButton() },
		{ "Load level", menu.GetLoadLevelButton() }, { "Quit", menu.GetQuitButton() } } )
	{
		ASSERT_NE( nullptr, named.second ) << named.first;
		buttons.push_back( { named.first, named.second->GetRect() } );
	}
	// The sprite buttons beside the menu.
	buttons.push_back( { "Shared levels", InkOfSpriteButton( "data/gfx/ui/main_menu_playground.xml" ) } );
	buttons.push_back( { "Log in", InkOfSpriteButton( "data/gfx/ui/main_menu_login.xml" ) } );
	ExpectApartAndOnScreen( buttons );
}

TEST_F(ScreenLayoutTest, EveryPauseMenusRowsLieOnItsSheetApart)
{
	// A player with a star of a listed level gets every row.
	CQuilloLevelList::GetSingleton()->AddLevel( "data/levels/a.xml" );
	CQuilloLevelList::GetSingleton()->GetStarManager().CollectStar( "data/levels/a.xml", 0 );
	typedef void ( CMainMenuWidget::*Builder )();
	const std::vector< std::pair< const char*, Builder > > menus = { { "level", &CMainMenuWidget::BuildGamePauseMenu },
		{ "playback", &CMainMenuWidget::BuildPlaybackPauseMenu }, { "map", &CMainMenuWidget::BuildMapPauseMenu },
		{ "editor", &CMainMenuWidget::BuildEditorPauseMenu } };
	for( const auto& built : menus )
	{
		SCOPED_TRACE( built.first );
		CMainMenuWidget menu( Desktop(), Rect( 274, 119, 475, 529 ), "mainmenu Window", true );
		( menu.*built.second )();
		// Where the menu has slid to its place.
		menu.SetPosition( 274, 119 );
		ASSERT_FALSE( menu.GetDecorations().empty() );
		const Rect sheet = InkOf( menu.GetDecorations().front() );
		ASSERT_GT( sheet.w, 0 );
		std::vector< std::pair< std::string, Rect > > rows;
		for( vorn::ui::CWidget* button : std::vector< vorn::ui::CWidget* >{ menu.GetContinueButton(), menu.GetRestartButton(),
			menu.GetLoadLevelButton(), menu.GetSaveButton(), menu.GetUploadButton(), menu.GetOptionsButton(), menu.GetClearMapsButton(),
			menu.GetQuitButton() } )
		{
			if( !button )
				continue;
			const Rect ink = InkOf( button );
			const std::string name = button->GetSprite().IsValid() ? button->GetSprite()->GetText() + " " + button->GetSprite()->GetName() : "?";
			EXPECT_TRUE( Inside( ink, sheet ) ) << name << " " << Describe( ink ) << " sticks out of the sheet " << Describe( sheet );
			rows.push_back( { name, ink } );
		}
		EXPECT_GE( rows.size(), 4u );
		ExpectApartAndOnScreen( rows );
	}
}

TEST_F(ScreenLayoutTest, TheEditorsFileDialogCoversThePauseMenuAndItsTitle)
{
	CMainMenuWidget menu( Desktop(), Rect( 274, 119, 475, 529 ), "mainmenu Window", true );
	menu.BuildEditorPauseMenu();
	menu.SetPosition( 274, 119 );
	std::filesystem::create_directories( "levels" );
	for( CFileDialogWindow::EKind kind : { CFileDialogWindow::KIND_OPEN, CFileDialogWindow::KIND_SAVE, CFileDialogWindow::KIND_QUESTION } )
	{
		SCOPED_TRACE( kind );
		CFileDialogWindow dialog( nullptr, kind, "levels", "My Level" );
		const vorn::ui::CWidget* card = nullptr;
		for( const vorn::ui::CWidget* piece : dialog.GetChildren() )
		{
			if( piece->GetSprite().IsValid() && piece->GetSprite()->GetName() == "data/gfx/ui/upload_background.xml" )
				card = piece;
		}
		ASSERT_NE( nullptr, card );
		const Rect paper = InkOf( card );
		for( const vorn::ui::CWidget* decoration : menu.GetDecorations() )
			EXPECT_TRUE( Inside( InkOf( decoration ), paper ) ) << decoration->GetSprite()->GetName() << " " << Describe( InkOf( decoration ) )
				<< " shows beside the dialog " << Describe( paper );
		for( const vorn::ui::CWidget* piece : dialog.GetChildren() )
		{
			if( piece != card )
			{
				EXPECT_TRUE( Inside( piece->GetRect(), paper ) ) << Describe( piece->GetRect() ) << " off the dialog " << Describe( paper );
			}
		}
	}
}

TEST_F(ScreenLayoutTest, TheWelcomeOffersSignUpBoxEndsWithinTheScreen)
{
	CRegisterBox box( Desktop(), IPopUpWindow::Position( 543, 371 ), true );
	box.MoveTo( IPopUpWindow::Position( 543, 371 ) );
	const Rect paper = InkOf( &box );
	EXPECT_TRUE( Inside( paper, SCREEN ) ) << "the box's paper " << Describe( paper );
	// The buttons sit on the paper's lower edge, where the box's own
	// rectangles put them; across, everything lies on the paper.
	for( const vorn::ui::CWidget* child : box.GetChildren() )
	{
		const Rect ink = InkOf( child );
		EXPECT_TRUE( Inside( ink, SCREEN ) ) << child->GetName() << " " << Describe( ink );
		EXPECT_TRUE( ink.x >= paper.x && ink.x + ink.w <= paper.x + paper.w ) << child->GetName() << " " << Describe( ink ) << " off the paper " << Describe( paper );
	}
}

// The table of the solutions of "data/levels/a.xml" as the window shows it
// at rest, each record given its time (and its place in the store, which
// keeps one solution per playback file).
std::unique_ptr< CLevelSolutionsWidget > SolutionsTable( vorn::ui::CWidget* desktop, const std::vector< unsigned int >& times )
{
	for( std::size_t i = 0; i < times.size(); ++i )
	{
		CLevelStats stats;
		stats.myLevelFilename = "data/levels/a.xml";
		stats.myPlaybackFile = "a_" + std::to_string( i + 1 ) + ".xml";
		stats.myTime = times[ i ];
		stats.myDrawnObjects = 12;
		CSolutionManager::GetSingleton()->AddSolution( stats.myLevelFilename, stats );
	}
	std::unique_ptr< CLevelSolutionsWidget > window( new CLevelSolutionsWidget( desktop, "data/levels/a.xml", nullptr ) );
	window->MoveTo( IPopUpWindow::Position( 270, 60 ) );
	window->OnShowSolutionsTab();
	window->Update();
	window->MoveTo( IPopUpWindow::Position( 270, 60 ) );
	return window;
}

// The time of the table's row is the solution's in the play-time format,
// and it shows whole in its column of the grid, clear of both of its lines.
void ExpectTimeInItsColumn( const CSolutionsListView& table, std::size_t row )
{
	ASSERT_LT( row, table.shownSolutions.size() );
	ASSERT_GT( table.cells.size(), 6 * row + 1 );
	ASSERT_GE( table.headers.size(), 2u );
	const Rect grid = InkOf( table.tableBackground );
	const int columnEnd = table.headers[ 1 ]->GetRect().x;
	vorn::CTextSprite* time = dynamic_cast< vorn::CTextSprite* >( table.cells[ 6 * row + 1 ].Get() );
	ASSERT_NE( nullptr, time );
	ASSERT_NE( nullptr, time->GetFont() );
	EXPECT_EQ( FormatPlayTime( table.shownSolutions[ row ].myTime ), time->GetText() );
	// A text wider than its field is not drawn at all.
	EXPECT_TRUE( time->ShowsWhole( time->GetText() ) ) << "'" << time->GetText() << "' is not drawn in its field";
	const int width = time->GetFont()->GetTextWidth( time->GetText() );
	const Rect field = time->GetFontRect();
	const int left = time->GetX() + field.x + ( field.w - width ) / 2;
	EXPECT_GE( left, grid.x + 3 ) << "'" << time->GetText() << "' starts on the grid's left edge " << grid.x;
	EXPECT_LE( left + width, columnEnd - 2 ) << "'" << time->GetText() << "' runs into the next column at " << columnEnd;
}

TEST_F(ScreenLayoutTest, TheSolutionsTablesTextsFitTheirColumns)
{
	const std::unique_ptr< CLevelSolutionsWidget > window = SolutionsTable( Desktop(), { 34180 } );
	CSolutionsListView* table = window->GetListView();
	ASSERT_NE( nullptr, table );
	ASSERT_EQ( 5u, table->headers.size() );

	// Each header's word lies on its tab.
	for( const vorn::ui::CModifiedButtonWidget* header : table->headers )
	{
		const vorn::CTextSprite* text = dynamic_cast< const vorn::CTextSprite* >( header->GetSprite().Get() );
		ASSERT_NE( nullptr, text );
		ASSERT_NE( nullptr, text->GetFont() );
		const Rect tab = InkOf( header );
		const int width = text->GetFont()->GetTextWidth( text->GetText() );
		EXPECT_LE( width + 6, tab.w ) << "'" << text->GetText() << "' " << width << " pixels on a tab " << Describe( tab );
	}

	ASSERT_EQ( 1u, table->shownSolutions.size() );
	EXPECT_EQ( 34180u, table->shownSolutions[ 0 ].myTime );
	ExpectTimeInItsColumn( *table, 0 );
}

// Every digit in every place of a time under 100 minutes, and the widest
// such time: each shows in the column. One digit a pixel wider than the
// others makes every time that holds it too wide for its field, which then
// draws nothing.
TEST_F(ScreenLayoutTest, EveryTimeUnderAHundredMinutesShowsInItsColumn)
{
	struct Case { unsigned int ms; const char* text; };
	const Case cases[] = {
		{ 0, "00:00:00" },
		{ 11 * 60000 + 11000 + 110, "11:11:11" },
		{ 22 * 60000 + 22000 + 220, "22:22:22" },
		{ 33 * 60000 + 33000 + 330, "33:33:33" },
		{ 44 * 60000 + 44000 + 440, "44:44:44" },
		{ 55 * 60000 + 55000 + 550, "55:55:55" },
		{ 66 * 60000 + 56000 + 660, "66:56:66" },
		{ 77 * 60000 + 57000 + 770, "77:57:77" },
		{ 88 * 60000 + 58000 + 880, "88:58:88" },
		{ 99 * 60000 + 59000 + 990, "99:59:99" },
		{ 19990, "00:19:99" },
	};
	std::vector< unsigned int > times;
	for( const Case& c : cases )
	{
		ASSERT_EQ( c.text, FormatPlayTime( c.ms ) );
		times.push_back( c.ms );
	}
	const std::unique_ptr< CLevelSolutionsWidget > window = SolutionsTable( Desktop(), times );
	CSolutionsListView* table = window->GetListView();
	ASSERT_NE( nullptr, table );
	ASSERT_EQ( times.size(), table->shownSolutions.size() );
	for( std::size_t row = 0; row < times.size(); ++row )
		ExpectTimeInItsColumn( *table, row );
}

// A sprite file's place in the scene, its depth and its picture, read from
// the repository.
struct SPlacedPicture
{
	float rect[ 4 ] = { 0, 0, 0, 0 };
	int z = 0;
	vorn::CPngImage image;
};

SPlacedPicture PlacedPicture( const std::filesystem::path& repository, const std::string& spriteFile )
{
	SPlacedPicture placed;
	vorn::CXmlNode* root = vorn::LoadXmlTree( ( repository / spriteFile ).string() );
	const vorn::CXmlNode* rect = Child( root, "ImageRect" );
	const int values[ 4 ] = { Number( rect, "x" ), Number( rect, "y" ), Number( rect, "w" ), Number( rect, "h" ) };
	for( int i = 0; i < 4; ++i )
		placed.rect[ i ] = static_cast< float >( values[ i ] );
	if( const vorn::CXmlNode* z = Child( root, "Z" ) )
		placed.z = std::stoi( z->GetContent() );
	if( const vorn::CXmlNode* image = Child( root, "ImageFilename" ) )
		vorn::ReadPngFile( ( repository / image->GetContent() ).string(), placed.image );
	vorn::ReleaseXmlNode( root );
	return placed;
}

// In the editor the level lies on a desk: where the camera's zoomed-out view
// shows no paper, the desk's wood covers every pixel (no black bars, and
// nothing the level draws past its paper, its hills and ground, shows), and
// the paper itself is clear of it; in test play's view no desk shows at all.
TEST_F(ScreenLayoutTest, TheEditorsDeskFillsTheScreenAroundTheLevelsPaper)
{
	const std::filesystem::path repository = folders.StartFolder();
	const SPlacedPicture desk = PlacedPicture( repository, "data/gfx/editor/editor_background.xml" );
	const SPlacedPicture paper = PlacedPicture( repository, "data/gfx/paper_01.xml" );
	ASSERT_GT( desk.image.width, 0 );
	ASSERT_EQ( 4u * desk.image.width * desk.image.height, desk.image.rgba.size() );

	// In front of the level (its paper, its ball and stars, its drawings at
	// depth 105 and more), behind the toolbars lying on it.
	for( const char* level : { "data/gfx/paper_01.xml", "data/gfx/the_ball.xml", "data/gfx/collectable.xml", "data/gfx/forcearrow.xml" } )
		EXPECT_LT( desk.z, PlacedPicture( repository, level ).z ) << level;
	EXPECT_LT( desk.z, 105 );
	for( const char* toolbar : { "data/gfx/editor/editor_basic_background.xml", "data/gfx/editor/editor_drawing_background.xml",
		     "data/gfx/editor/editor_advanced_background.xml", "data/gfx/editor/editor_play_background.xml" } )
		EXPECT_GT( desk.z, PlacedPicture( repository, toolbar ).z ) << toolbar;

	CCamera* camera = CCamera::GetSingleton();
	for( const char* view : { "data/editor/camera_editor.xml", "data/editor/camera_playable.xml" } )
	{
		SCOPED_TRACE( view );
		CCameraTarget target;
		ASSERT_TRUE( LoadCameraTargetFile( target, ( repository / view ).string(), "CameraTarget" ) );
		camera->SetAngle( target.angle );
		camera->SetScale( target.zoom );
		camera->SetOffset( target.offset );
		const vorn::STransformedRect onDesk = camera->GetTransformer()->TransformRect( desk.rect, 0.0f );
		const vorn::STransformedRect onPaper = camera->GetTransformer()->TransformRect( paper.rect, 0.0f );
		const bool editing = target.zoom < 1.0f;
		int bare = 0, covered = 0, deskShown = 0;
		std::string first;
		for( int y = 0; y < SCREEN.h; ++y )
		{
			for( int x = 0; x < SCREEN.w; ++x )
			{
				const float cx = x + 0.5f, cy = y + 0.5f;
				const bool onThePaper = cx >= onPaper.x && cx < onPaper.x + onPaper.w && cy >= onPaper.y && cy < onPaper.y + onPaper.h;
				const int px = static_cast< int >( std::floor( ( cx - onDesk.x ) / onDesk.w * desk.image.width ) );
				const int py = static_cast< int >( std::floor( ( cy - onDesk.y ) / onDesk.h * desk.image.height ) );
				int alpha = 0;
				if( px >= 0 && py >= 0 && px < desk.image.width && py < desk.image.height )
					alpha = desk.image.rgba[ ( static_cast< size_t >( py ) * desk.image.width + px ) * 4 + 3 ];
				deskShown += alpha > 0;
				if( !onThePaper && alpha < 255 && bare++ == 0 )
					first = "(" + std::to_string( x ) + ", " + std::to_string( y ) + ")";
				covered += onThePaper && alpha > 0;
			}
		}
		EXPECT_EQ( 0, bare ) << "pixels beside the paper without the desk, the first at " << first;
		EXPECT_EQ( 0, covered ) << "pixels of the paper under the desk";
		if( editing )
			EXPECT_GT( deskShown, 0 );
		else
			EXPECT_EQ( 0, deskShown ) << "desk pixels over the level in test play";
	}
	ResetCameraView();
}

} // namespace
} // namespace quillo
