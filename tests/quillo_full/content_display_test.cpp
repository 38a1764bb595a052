// The game's shipped data on a real (virtual) display through the OpenGL
// back end: every sprite, drawing, colour-scheme, camera and brush file of
// the data folder loads through the game's own readers without a warning or
// an error in the log; the files that a level names are there with the
// looks the game plays on them; and the level's pictures, laid out as a
// player sees them (tinted where the game tints them), read as what they
// are. That scene is kept as a PNG under artefacts/ in the build tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "quillo_full/brushfile.h"
#include "quillo_full/camera.h"
#include "quillo_full/cameraanimation.h"
#include "quillo_full/cameraanimator.h"
#include "quillo_full/drawingrasterizer.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/utils/colorcollection.h"
#include "tests/quillo_full/displaytestfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "vorn/gfx/animation/animatedsprite.h"
#include "vorn/gfx/animation/animation.h"
#include "vorn/gfx/animation/framerect.h"
#include "vorn/gfx/brush/brush.h"
#include "vorn/gfx/pixel.h"
#include "vorn/gfx/pngcodec.h"
#include "vorn/gfx/slidersprite.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/log.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

using namespace test;
using vorn::CSmartPtr;
using vorn::CSprite;

// The relative luminance of a colour, for the contrast of one colour on
// another as readers of screens measure it.
double Luminance( double r, double g, double b )
{
	auto linear = []( double c ) {
		c /= 255.0;
		return c <= 0.03928 ? c / 12.92 : std::pow( ( c + 0.055 ) / 1.055, 2.4 );
	};
	return 0.2126 * linear( r ) + 0.7152 * linear( g ) + 0.0722 * linear( b );
}

double Contrast( double lighter, double darker )
{
	return ( lighter + 0.05 ) / ( darker + 0.05 );
}

// The kinds of data file, told by their root element.
const char* const SPRITE_ROOT = "Sprite";
const char* const DRAWING_ROOT = "DrawingData";
const char* const COLOURS_ROOT = "ColorScheme";
const char* const CAMERA_TARGET_ROOT = "CameraTarget";
const char* const CAMERA_ANIMATION_ROOT = "CameraAnimation";
const char* const BRUSH_ROOT = "Brush";

std::string RootOf( const std::string& file )
{
	vorn::CXmlNode* root = vorn::LoadXmlTree( file );
	const std::string name = root ? root->GetName() : std::string();
	vorn::ReleaseXmlNode( root );
	return name;
}

std::string ChildText( const std::string& file, const std::string& child )
{
	std::string text;
	vorn::CXmlNode* root = vorn::LoadXmlTree( file );
	for( int i = 0; root && i < root->GetChildCount(); ++i )
		if( root->GetChild( i )->GetName() == child )
			text = vorn::Trim( root->GetChild( i )->GetContent() );
	vorn::ReleaseXmlNode( root );
	return text;
}

// Every XML file of the data folder, by the kind its root names.
std::map< std::string, std::vector< std::string > > DataFilesByRoot()
{
	std::map< std::string, std::vector< std::string > > files;
	std::error_code error;
	for( const auto& entry : std::filesystem::recursive_directory_iterator( "data", error ) )
	{
		if( !entry.is_regular_file() || entry.path().extension() != ".xml" )
			continue;
		const std::string file = entry.path().generic_string();
		files[ RootOf( file ) ].push_back( file );
	}
	for( auto& kind : files )
		std::sort( kind.second.begin(), kind.second.end() );
	return files;
}

// The log lines of one load that say something went wrong.
std::vector< std::string > Complaints( const vorn::test::CLogCapture& log )
{
	std::vector< std::string > lines;
	for( const auto& line : log.Lines() )
	{
		const bool marked = line.first.find( "[ERROR]" ) != std::string::npos || line.first.find( "[WARNING]" ) != std::string::npos;
		if( line.second == vorn::CLog::LINE_WARNING || line.second == vorn::CLog::LINE_ERROR || marked )
			lines.push_back( line.first );
	}
	return lines;
}

std::string Joined( const std::vector< std::string >& lines )
{
	std::string text;
	for( const std::string& line : lines )
		text += "\n  " + line;
	return text;
}

std::set< std::string > AnimationNames( const CSprite& sprite )
{
	std::set< std::string > names;
	const vorn::CAnimatedSprite* animated = dynamic_cast< const vorn::CAnimatedSprite* >( &sprite );
	for( int i = 0; animated && i < animated->GetAnimationCount(); ++i )
		names.insert( animated->GetAnimation( i )->GetName() );
	return names;
}

class ContentDisplayTest : public CDisplayTest
{
protected:
	void TearDown() override
	{
		sprites.clear();
		ClearBrushCache();
		CDisplayTest::TearDown();
	}

	CSmartPtr< CSprite > Load( const std::string& file )
	{
		CSmartPtr< CSprite > sprite( vorn::CSpriteFactory::GetSingleton()->LoadSprite( file ) );
		sprites.push_back( sprite );
		return sprite;
	}

	// The picture's own size, read from the file.
	static bool PictureSize( const std::string& file, int& w, int& h )
	{
		return vorn::ReadPngSize( file, w, h ) && w > 0 && h > 0;
	}

	// Every frame of every animation shows a part of the picture.
	static void ExpectFramesOnPicture( const std::string& file, const CSprite& sprite )
	{
		const std::string picture = ChildText( file, "ImageFilename" );
		int w = 0;
		int h = 0;
		ASSERT_TRUE( PictureSize( picture, w, h ) ) << file << " shows no picture: " << picture;
		const vorn::CAnimatedSprite* animated = dynamic_cast< const vorn::CAnimatedSprite* >( &sprite );
		if( animated == nullptr )
			return;
		for( int a = 0; a < animated->GetAnimationCount(); ++a )
		{
			const vorn::CAnimation* animation = animated->GetAnimation( a );
			for( int f = 0; f < animation->GetFrameCount(); ++f )
			{
				const vorn::CFrameRect* frame = dynamic_cast< const vorn::CFrameRect* >( animation->GetFrame( f ) );
				if( frame == nullptr )
					continue;
				const vorn::CRect< int >& r = frame->GetRect();
				EXPECT_TRUE( r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h )
					<< file << " animation \"" << animation->GetName() << "\" frame " << f << " lies off its " << w << " x " << h
					<< " picture: " << r.x << " " << r.y << " " << r.w << " " << r.h;
			}
		}
	}

	void CheckSprite( const std::string& file )
	{
		CSmartPtr< CSprite > sprite = Load( file );
		ASSERT_TRUE( sprite.IsValid() ) << file;
		if( sprite->GetType() == vorn::SPRITE_TYPE_SLIDER )
		{
			const vorn::CSliderSprite* slider = static_cast< const vorn::CSliderSprite* >( sprite.Get() );
			EXPECT_TRUE( slider->GetBottomSprite() && slider->GetTopSprite() ) << file << " lacks a part";
			return;
		}
		if( sprite->GetType() == vorn::SPRITE_TYPE_BASE || sprite->GetType() == vorn::SPRITE_TYPE_ANIMATED )
		{
			EXPECT_GT( sprite->GetRect().w, 0 ) << file;
			EXPECT_GT( sprite->GetRect().h, 0 ) << file;
			ExpectFramesOnPicture( file, *sprite );
		}
	}

	void CheckDrawing( const std::string& file )
	{
		CQuilloDrawingDataCollection drawing;
		ASSERT_TRUE( vorn::LoadObjectFromXmlFile( drawing, file, DRAWING_ROOT ) ) << file;
		EXPECT_FALSE( drawing.IsEmpty() ) << file;
		// Drawn with its brush as the thumbnails draw it.
		CSmartPtr< CSprite > sprite = CreateDrawing( &drawing, 1.0f );
		EXPECT_TRUE( sprite.IsValid() ) << file;
	}

	// The hand-drawn colours of a colour scheme stand out on the levels' paper: a
	// contrast of 3 or more against the sheet's mean colour.
	void CheckHandDrawnColoursOnPaper( const std::string& file )
	{
		vorn::CPngImage paper;
		ASSERT_TRUE( vorn::ReadPngFile( "data/gfx/paper_01.png", paper ) );
		double r = 0, g = 0, b = 0;
		for( size_t i = 0; i + 3 < paper.rgba.size(); i += 4 )
		{
			r += paper.rgba[ i ];
			g += paper.rgba[ i + 1 ];
			b += paper.rgba[ i + 2 ];
		}
		const double count = paper.rgba.size() / 4.0;
		const double sheet = Luminance( r / count, g / count, b / count );
		CColorCollection colours;
		ASSERT_TRUE( vorn::LoadObjectFromXmlFile( colours, file, COLOURS_ROOT ) ) << file;
		for( const Color& c : colours.GetColors() )
			EXPECT_GE( Contrast( sheet, Luminance( c.r, c.g, c.b ) ), 3.0 ) << file << ": " << int( c.r ) << " " << int( c.g ) << " " << int( c.b ) << " hardly shows on the paper";
	}

	void CheckColours( const std::string& file )
	{
		CColorCollection colours;
		ASSERT_TRUE( vorn::LoadObjectFromXmlFile( colours, file, COLOURS_ROOT ) ) << file;
		const std::vector< Color >& list = colours.GetColors();
		EXPECT_GE( list.size(), 3u ) << file;
		EXPECT_LE( list.size(), 6u ) << file;
		for( const Color& c : list )
		{
			EXPECT_EQ( 255, c.a ) << file;
			// A hand-drawn colour must show on light paper.
			EXPECT_LT( 0.299 * c.r + 0.587 * c.g + 0.114 * c.b, 170.0 ) << file << ": too light on paper";
		}
		std::set< std::vector< int > > distinct;
		for( const Color& c : list )
			distinct.insert( { c.r, c.g, c.b } );
		EXPECT_EQ( list.size(), distinct.size() ) << file << " names a colour twice";
	}

	void CheckCameraTarget( const std::string& file )
	{
		CCameraTarget target;
		target.zoom = -1;
		ASSERT_TRUE( LoadCameraTargetFile( target, file, CAMERA_TARGET_ROOT ) ) << file;
		EXPECT_TRUE( target.zoom > 0.25f && target.zoom < 4.0f ) << file << " zoom " << target.zoom;
		EXPECT_TRUE( std::fabs( target.angle ) < 3.2f ) << file;
		EXPECT_TRUE( std::isfinite( target.offset.x ) && std::isfinite( target.offset.y ) ) << file;
	}

	void CheckCameraAnimation( const std::string& file )
	{
		CCameraAnimator animator;
		const CCameraAnimation* animation = animator.LoadAnimation( file );
		ASSERT_NE( nullptr, animation ) << file;
		EXPECT_GT( animation->GetStepCount(), 0u ) << file;
	}

	void CheckBrush( const std::string& file )
	{
		vorn::CBrush brush;
		EXPECT_TRUE( LoadBrushFromFile( brush, file ) ) << file;
		EXPECT_FALSE( brush.IsEmpty() ) << file;
	}
};

TEST_F(ContentDisplayTest, EveryDataFileLoadsWithoutAComplaint)
{
	ASSERT_TRUE( std::filesystem::is_directory( "data" ) ) << "the tests run in the repository's folder";
	const std::map< std::string, std::vector< std::string > > files = DataFilesByRoot();
	int checked = 0;
	for( const auto& kind : files )
	{
		for( const std::string& file : kind.second )
		{
			vorn::test::CLogCapture log;
			if( kind.first == SPRITE_ROOT )
				CheckSprite( file );
			else if( kind.first == DRAWING_ROOT )
				CheckDrawing( file );
			else if( kind.first == COLOURS_ROOT )
			{
				CheckColours( file );
				CheckHandDrawnColoursOnPaper( file );
			}
			else if( kind.first == CAMERA_TARGET_ROOT )
				CheckCameraTarget( file );
			else if( kind.first == CAMERA_ANIMATION_ROOT )
				CheckCameraAnimation( file );
			else if( kind.first == BRUSH_ROOT )
				CheckBrush( file );
			else
				continue;
			++checked;
			const std::vector< std::string > complaints = Complaints( log );
			EXPECT_TRUE( complaints.empty() ) << file << " logged:" << Joined( complaints );
		}
		sprites.clear();
	}
	// An empty or unreadable file has no root and lands under "".
	EXPECT_EQ( 0u, files.count( "" ) ) << "unreadable: " << Joined( files.count( "" ) ? files.at( "" ) : std::vector< std::string >() );
	EXPECT_GT( checked, 40 );
}

// The files a level names, with the looks the game plays on them.
TEST_F(ContentDisplayTest, TheFilesALevelNamesAreThere)
{
	struct SSprite
	{
		std::string file;
		std::set< std::string > looks;
	};
	const std::set< std::string > pinLooks{ "normal", "on_drag" };
	const std::set< std::string > starLooks{ "default", "highlight" };
	const std::set< std::string > pointerLooks{ "default", "mouse_down", "mouse_up" };
	std::vector< SSprite > wanted{
		{ "data/gfx/the_ball.xml", starLooks },
		{ "data/gfx/collectable.xml", starLooks },
		{ "data/gfx/single_axis_pin_01.xml", pinLooks },
		{ "data/gfx/cross_pin_01.xml", pinLooks },
	};
	for( int i = 0; i <= 4; ++i )
		wanted.push_back( { "data/gfx/game_pin_0" + std::to_string( i ) + ".xml", {} } );
	for( int i = 1; i <= 5; ++i )
		wanted.push_back( { "data/gfx/pin_0" + std::to_string( i ) + ".xml", pinLooks } );
	for( const char* pointer : { "draw", "color", "kickball", "cantkickball", "arrow", "rope", "rope_color" } )
		wanted.push_back( { std::string( "data/gfx/cursor_" ) + pointer + ".xml", pointerLooks } );

	for( const SSprite& sprite : wanted )
	{
		ASSERT_EQ( SPRITE_ROOT, RootOf( sprite.file ) ) << sprite.file;
		CSmartPtr< CSprite > loaded = Load( sprite.file );
		const std::set< std::string > names = AnimationNames( *loaded );
		for( const std::string& look : sprite.looks )
			EXPECT_EQ( 1u, names.count( look ) ) << sprite.file << " has no look \"" << look << "\"";
	}

	CSmartPtr< CSprite > bar = Load( "data/gfx/ballkick_bar.xml" );
	ASSERT_EQ( vorn::SPRITE_TYPE_SLIDER, bar->GetType() );
	// The bar runs down over the screen, not off it.
	const vorn::CRect< int > place = static_cast< const vorn::CSliderSprite* >( bar.Get() )->GetBottomRect();
	EXPECT_TRUE( place.x >= 0 && place.y >= 0 && place.x + place.w <= 1024 && place.y + place.h <= 768 );

	// Rope pieces show a window of 40 pixels of their picture.
	for( int i = 1; i <= 5; ++i )
	{
		int w = 0;
		int h = 0;
		ASSERT_TRUE( PictureSize( "data/gfx/rope_piece_0" + std::to_string( i ) + ".png", w, h ) ) << i;
		EXPECT_GE( w, 40 ) << i;
	}
	std::vector< std::string > pictures{ "data/gfx/rope_highlight.png", "data/gfx/zetor.png" };
	for( int i = 0; i <= 7; ++i )
		pictures.push_back( "data/gfx/title_fader_0" + std::to_string( i ) + ".png" );
	for( int i = 1; i <= 5; ++i )
	{
		pictures.push_back( "data/gfx/smoke_0" + std::to_string( i ) + ".png" );
		pictures.push_back( "data/gfx/spark_0" + std::to_string( i ) + ".png" );
	}
	for( const std::string& picture : pictures )
	{
		int w = 0;
		int h = 0;
		EXPECT_TRUE( PictureSize( picture, w, h ) ) << picture;
	}

	for( const char* drawing : { "data/gfx/drawing_thestar.xml", "data/gfx/drawing_theball.xml" } )
		EXPECT_EQ( DRAWING_ROOT, RootOf( drawing ) ) << drawing;
	for( const char* colours : { "data/gfx/game_colors.xml", "data/editor/editor_colors.xml" } )
		EXPECT_EQ( COLOURS_ROOT, RootOf( colours ) ) << colours;
	for( const char* camera : { "data/gfx/mainmenu_camera_start.xml", "data/gfx/mainmenu_camera_ani.xml", "data/editor/camera_editor.xml",
		     "data/editor/camera_playable.xml" } )
		EXPECT_EQ( CAMERA_TARGET_ROOT, RootOf( camera ) ) << camera;

	std::vector< std::string > sounds{ "data/sfx/star_pick.wav", "data/sfx/menu_click.wav" };
	for( int i = 2; i <= 7; ++i )
		sounds.push_back( "data/sfx/hit_00" + std::to_string( i ) + ".wav" );
	for( const std::string& sound : sounds )
		EXPECT_TRUE( std::filesystem::is_regular_file( sound ) ) << sound;
}

// Where each pointer's picture puts the pointer (the negated offset of its
// sprite from the pointer): something is drawn there.
TEST_F(ContentDisplayTest, EachPointerIsDrawnAtThePointersPlace)
{
	struct SPointer
	{
		const char* picture;
		int x, y;
	};
	const SPointer pointers[] = {
		{ "data/gfx/cursor_draw.png", 1, 70 },
		{ "data/gfx/cursor_kickball.png", 9, 10 },
		{ "data/gfx/cursor_cantkickball.png", 10, 15 },
		{ "data/gfx/cursor_arrow.png", 1, 1 },
		{ "data/gfx/cursor_rope.png", 6, 10 },
	};
	for( const SPointer& pointer : pointers )
	{
		vorn::CPngImage image;
		ASSERT_TRUE( vorn::ReadPngFile( pointer.picture, image ) ) << pointer.picture;
		int strongest = 0;
		for( int y = std::max( 0, pointer.y - 2 ); y <= std::min( image.height - 1, pointer.y + 2 ); ++y )
			for( int x = std::max( 0, pointer.x - 2 ); x <= std::min( image.width - 1, pointer.x + 2 ); ++x )
				strongest = std::max( strongest, int( image.rgba[ ( static_cast< size_t >( y ) * image.width + x ) * 4 + 3 ] ) );
		EXPECT_GT( strongest, 160 ) << pointer.picture << " shows nothing near " << pointer.x << ", " << pointer.y;
	}
}

// The pictures the game tints are light and grey, so that the tint shows
// as itself.
TEST_F(ContentDisplayTest, TintedPicturesAreLightAndNeutral)
{
	std::vector< std::string > tinted{ "data/gfx/game_pin_00.png", "data/gfx/game_pin_04.png", "data/gfx/cursor_color.png",
		"data/gfx/cursor_rope_color.png" };
	for( int i = 1; i <= 5; ++i )
		tinted.push_back( "data/gfx/rope_piece_0" + std::to_string( i ) + ".png" );
	for( const std::string& picture : tinted )
	{
		vorn::CPngImage image;
		ASSERT_TRUE( vorn::ReadPngFile( picture, image ) ) << picture;
		std::vector< int > lightness;
		int colourful = 0;
		for( size_t p = 0; p + 3 < image.rgba.size(); p += 4 )
		{
			const unsigned char* c = &image.rgba[ p ];
			if( c[ 3 ] < 250 )
				continue;
			lightness.push_back( std::max( { c[ 0 ], c[ 1 ], c[ 2 ] } ) );
			if( std::max( { c[ 0 ], c[ 1 ], c[ 2 ] } ) - std::min( { c[ 0 ], c[ 1 ], c[ 2 ] } ) > 24 )
				++colourful;
		}
		ASSERT_FALSE( lightness.empty() ) << picture;
		std::sort( lightness.begin(), lightness.end() );
		// The lighter half carries the tint.
		EXPECT_GE( lightness[ lightness.size() * 3 / 4 ], 200 ) << picture;
		EXPECT_LT( colourful * 20, static_cast< int >( lightness.size() ) ) << picture << " has colour of its own";
	}
}

// The level's pictures on paper as a player sees them, kept as
// artefacts/content_scene.png: the ball reads red, the stars gold, and the
// tinted player pins, ropes and pointer show the drawing colours.
TEST_F(ContentDisplayTest, TheLevelsPicturesReadOnPaper)
{
	UseLevelCamera();
	LayPaper();

	CColorCollection colours;
	ASSERT_TRUE( vorn::LoadObjectFromXmlFile( colours, "data/gfx/game_colors.xml", COLOURS_ROOT ) );
	const std::vector< Color >& handDrawnColours = colours.GetColors();
	ASSERT_GE( handDrawnColours.size(), 3u );

	auto place = [&]( const std::string& file, int x, int y ) {
		CSmartPtr< CSprite > sprite = Load( file );
		sprite->SetCenterPos( x, y );
		return sprite;
	};
	auto tint = [&]( const CSmartPtr< CSprite >& sprite, const Color& colour ) {
		sprite->GetImageOf( sprite.Get() )->SetProperty( vorn::PIXEL_PROPERTY_COLOR, vorn::CAnyContainer( colour ) );
	};

	// A hand-drawn ground for everything to stand on.
	PointList ground;
	for( int x = 60; x <= 960; x += 6 )
		ground.push_back( Vec2f( float( x ), 600.0f + 14.0f * std::sin( x * 0.011f ) ) );
	CQuilloDrawingData groundDrawing( ground, Color( 84, 62, 46, 255 ), Vec2i( 500, 600 ) );
	sprites.push_back( CreateDrawing( &groundDrawing, 1.0f ) );

	place( "data/gfx/the_ball.xml", 160, 540 );
	const CSmartPtr< CSprite > highlighted = place( "data/gfx/the_ball.xml", 240, 540 );
	highlighted->PlayAnimation( "highlight" );
	for( int i = 0; i < 3; ++i )
		place( "data/gfx/collectable.xml", 360 + 80 * i, 380 - 30 * i );

	// Player pins in each hand-drawn colour, and the single-axis pin's red pin
	// over its cross mark.
	for( size_t i = 0; i < handDrawnColours.size(); ++i )
		tint( place( "data/gfx/game_pin_00.xml", 600 + 40 * int( i ), 460 ), handDrawnColours[ i ] );
	place( "data/gfx/cross_pin_01.xml", 640, 530 );
	tint( place( "data/gfx/game_pin_04.xml", 640, 530 ), Color( 190, 25, 24, 255 ) );
	place( "data/gfx/single_axis_pin_01.xml", 700, 530 );
	for( int i = 1; i <= 5; ++i )
		place( "data/gfx/pin_0" + std::to_string( i ) + ".xml", 740 + 36 * i, 530 );
	for( int i = 1; i <= 3; ++i )
		place( "data/gfx/game_pin_0" + std::to_string( i ) + ".xml", 780 + 36 * i, 470 );

	// A rope hanging in a curve: pieces show 40-pixel windows of the five
	// pictures, stretched a little and turned along the curve.
	for( int i = 0; i < 12; ++i )
	{
		const float x0 = 80.0f + 32.0f * i;
		const float x1 = x0 + 32.0f;
		const float t0 = i / 12.0f;
		const float t1 = ( i + 1 ) / 12.0f;
		const float y0 = 200.0f + 320.0f * t0 * ( 1.0f - t0 );
		const float y1 = 200.0f + 320.0f * t1 * ( 1.0f - t1 );
		CSmartPtr< CSprite > piece = Load( "data/gfx/rope_piece_0" + std::to_string( 1 + i % 5 ) + ".png" );
		piece->SetImageRect( vorn::CRect< int >( ( 17 * i ) % 80, 0, 40, piece->GetRect().h ) );
		piece->Resize( static_cast< int >( std::hypot( x1 - x0, y1 - y0 ) + 6.0f ), piece->GetRect().h );
		piece->SetRotation( std::atan2( y1 - y0, x1 - x0 ) );
		piece->SetCenterPos( static_cast< int >( ( x0 + x1 ) / 2.0f ), static_cast< int >( ( y0 + y1 ) / 2.0f ) );
		tint( piece, handDrawnColours[ 0 ] );
	}
	place( "data/gfx/rope_highlight.png", 96, 201 );

	// The pointers, the colour parts over the pencil and the rope tinted.
	place( "data/gfx/cursor_draw.xml", 560, 120 );
	tint( place( "data/gfx/cursor_color.xml", 560, 120 ), handDrawnColours[ 1 ] );
	place( "data/gfx/cursor_rope.xml", 640, 120 );
	tint( place( "data/gfx/cursor_rope_color.xml", 640, 120 ), handDrawnColours[ 2 ] );
	place( "data/gfx/cursor_kickball.xml", 700, 120 );
	place( "data/gfx/cursor_cantkickball.xml", 750, 120 );
	place( "data/gfx/cursor_arrow.xml", 790, 120 );
	Load( "data/gfx/ballkick_bar.xml" );

	// The thumbnails' drawings of the star and the ball.
	const std::pair< const char*, float > drawings[] = { { "data/gfx/drawing_thestar.xml", 860.0f }, { "data/gfx/drawing_theball.xml", 940.0f } };
	for( const auto& drawn : drawings )
	{
		CQuilloDrawingDataCollection drawing;
		ASSERT_TRUE( vorn::LoadObjectFromXmlFile( drawing, drawn.first, DRAWING_ROOT ) );
		const Vec2f topLeft = drawing.GetTopLeft();
		drawing.MoveBy( Vec2f( drawn.second - topLeft.x, 300.0f - topLeft.y ) );
		sprites.push_back( CreateDrawing( &drawing, 1.0f ) );
	}

	ShowFrames();
	SaveArtefact( "content_scene.png" );

	// The ball is red, a star gold, a player pin its hand-drawn colour.
	const SRgb ball = shown.At( 152, 548 );
	EXPECT_TRUE( ball.r > 150 && ball.g < 110 && ball.b < 100 ) << ball.r << " " << ball.g << " " << ball.b;
	const SRgb star = shown.At( 360, 382 );
	EXPECT_TRUE( star.r > 220 && star.g > 150 && star.b < 120 ) << star.r << " " << star.g << " " << star.b;
	for( size_t i = 0; i < handDrawnColours.size(); ++i )
	{
		// The shaded lower side of the head, clear of its glint.
		const SRgb pin = shown.At( 600 + 40 * int( i ) + 2, 463 );
		const int strongest = std::max( { handDrawnColours[ i ].r, handDrawnColours[ i ].g, handDrawnColours[ i ].b } );
		const int channel = strongest == handDrawnColours[ i ].r ? pin.r : strongest == handDrawnColours[ i ].g ? pin.g : pin.b;
		EXPECT_GE( channel, std::max( { pin.r, pin.g, pin.b } ) ) << "pin " << i << ": " << pin.r << " " << pin.g << " " << pin.b;
		EXPECT_GT( PaperDistance( pin ), 60 ) << "pin " << i;
	}
}

} // namespace
} // namespace quillo
