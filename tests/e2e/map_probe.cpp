// Task type "mapprobe" for the end-to-end test of the island map's moving
// parts: built into a copy of the program, it lays out what the island map
// will: a large picture seen through the mouse-move camera, level rings with
// the hand-drawn lines between them (the wandering line between open levels,
// the hatching towards closed ones), the map ball on the first level, and
// the map hints. A left click on a level rolls the ball there. Its files,
// all written by the test: "data/map_probe/camera.xml" (MouseMoveCamera),
// "data/map_probe/map.xml" (MapData; a level that needs stars, StarAmount
// above 0, is closed), "data/map_probe/hints.xml" (MapHints, started with
// the level "data/levels/map_probe.xml" and 0 stars), the picture
// "data/map_probe/picture.png" and the ball "data/map_probe/ball.png" with
// its shadow "data/map_probe/shadow.png". Its console lines:
//   Report()          logs the camera offset, the ball and where each level
//                     shows on the display
//   HintEvent(code)   passes a map event to the hints
// and it logs when it is ready, where a click sends the ball, when the ball
// arrives and when a hint picture comes and goes.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "quillo_full/camera.h"
#include "quillo_full/drawingrasterizer.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/ui/ballroller.h"
#include "quillo_full/ui/levelmapdata.h"
#include "quillo_full/ui/mappathlines.h"
#include "quillo_full/ui/mousemovecamera.h"
#include "quillo_full/utils/maphints.h"
#include "quillo_full/utils/maptutorial.h"
#include "vorn/applicationfactory.h"
#include "vorn/console.h"
#include "vorn/consoleargs.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/mouseable.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/log.h"
#include "vorn/mouse.h"
#include "vorn/tasks/task.h"
#include "vorn/tasks/taskfactory.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

typedef vorn::CSmartPtr< vorn::CSprite > SpritePtr;

const char* const CAMERA_FILE = "data/map_probe/camera.xml";
const char* const MAP_FILE = "data/map_probe/map.xml";
const char* const HINTS_FILE = "data/map_probe/hints.xml";
const char* const PICTURE_FILE = "data/map_probe/picture.png";
const char* const BALL_FILE = "data/map_probe/ball.png";
const char* const SHADOW_FILE = "data/map_probe/shadow.png";
const char* const PROBE_LEVEL = "data/levels/map_probe.xml";
// Half the side of a level box: a click this close to a level picks it.
const float LEVEL_RADIUS = 29.0f;

void Note( const std::string& text )
{
	vorn::CLog::GetSingleton()->Print( "MapProbe - " + text + "\n" );
}

std::string Number( float value )
{
	char text[ 32 ];
	std::snprintf( text, sizeof( text ), "%.2f", value );
	return text;
}

// The map data: level entries placed at their ids, and the connections.
class CProbeMap
{
public:
	void Serialize( vorn::CXmlSerializer& xml )
	{
		vorn::CXmlNode* node = xml.GetCurrentNode();
		if( node == nullptr || !xml.IsReading() )
			return;
		for( int i = 0; i < node->GetChildCount(); ++i )
		{
			vorn::CXmlNode* child = node->GetChild( i );
			if( child->GetName() == "LevelEntry" )
			{
				CLevelEntry entry;
				vorn::XmlNodeToObject( child, entry );
				if( entry.myId < 0 || entry.myId > 64 )
					continue;
				if( entry.myId >= static_cast< int >( levels.size() ) )
					levels.resize( entry.myId + 1 );
				entry.SetOpen( entry.myStarAmount == 0 );
				levels[ entry.myId ] = entry;
			}
			else if( child->GetName() == "Connection" )
			{
				CLevelConnection connection;
				vorn::XmlNodeToObject( child, connection );
				connections.push_back( connection );
			}
		}
		for( size_t i = 0; i < levels.size(); ++i )
			levels[ i ].myId = static_cast< int >( i );
	}

	std::vector< CLevelEntry > levels;
	std::vector< CLevelConnection > connections;
};

class CTaskMapProbe : public vorn::CTask, public vorn::CMouseableImpl
{
public:
	~CTaskMapProbe() override { Stop(); }

	using vorn::CTask::Init;
	bool Init() override
	{
		vorn::Gfx::SetCamera( CCamera::GetSingleton()->GetTransformer() );
		vorn::CSpriteFactory* factory = vorn::CSpriteFactory::GetSingleton();

		myPicture = factory->LoadSprite( PICTURE_FILE );
		myPicture->SetZ( 1000 );
		myPicture->MoveTo( 0, 0 );

		vorn::LoadObjectFromXmlFile( myMap, MAP_FILE, "MapData" );
		DrawMap();

		myBall = factory->LoadSprite( BALL_FILE );
		myBall->SetZ( 50 );
		myShadow = factory->LoadSprite( SHADOW_FILE );
		myShadow->SetZ( 60 );
		myRoller.reset( new CBallRoller( myBall, myShadow ) );
		myRoller->SetMapData( myMap.levels, myMap.connections, 0 );

		myCamera.reset( new CMouseMoveCamera );
		vorn::LoadObjectFromXmlFile( *myCamera, CAMERA_FILE, "MouseMoveCamera" );
		myCamera->SetActive( true );
		myCamera->SetOffset( myCamera->GetOffsetFor( myRoller->GetPosition() ) );

		vorn::LoadObjectFromXmlFile( myHints, HINTS_FILE, "MapHints" );
		myHints.Start( PROBE_LEVEL, 0 );

		vorn::CMouse::GetSingleton()->AddGlobalMouseable( this );
		myConsole = vorn::CApplicationFactory::GetSingleton()->CreateConsole();
		myConsole->RegisterCommand( "Report", &myReport );
		myConsole->RegisterCommand( "HintEvent", &myHintEvent );
		Note( "ready with " + std::to_string( myMap.levels.size() ) + " levels, " + std::to_string( myMap.connections.size() ) + " connections" );
		return true;
	}

	void Update() override
	{
		if( !myRoller )
			return;
		myCamera->Update();
		myRoller->Update();
		if( myRoller->IsArrived() && !myArrivalTold )
		{
			Note( "arrived at " + std::to_string( myRoller->GetCurrentLevel() ) );
			myArrivalTold = true;
		}
		myHints.Update();
		const CMapTutorial* hint = myHints.GetRunningTutorial();
		const bool shown = hint && hint->GetPicture().IsValid();
		if( shown != myHintShown )
			Note( shown ? "hint picture shown" : "hint page ended" );
		myHintShown = shown;
	}

	void OnKill() override { Stop(); }

	bool HandleConsoleCommand( const std::string& line ) override
	{
		if( myConsole )
			myConsole->Execute( line, false );
		return true;
	}

	void OnMouseMove( int x, int y ) override
	{
		myPointer = CIntPoint( x, y );
	}

	void OnMouseButtonDown( int button ) override
	{
		if( button != 1 || !myRoller )
			return;
		const CFloatPoint scene = CCamera::GetSingleton()->DisplayToScreen( myPointer );
		for( const CLevelEntry& level : myMap.levels )
		{
			const float dx = scene.x - level.myGfxPosition.x;
			const float dy = scene.y - level.myGfxPosition.y;
			if( std::fabs( dx ) > LEVEL_RADIUS || std::fabs( dy ) > LEVEL_RADIUS )
				continue;
			myRoller->Reset();
			myArrivalTold = false;
			if( myRoller->MoveTo( level.myId ) )
				Note( "rolling to " + std::to_string( level.myId ) + " via" + RouteText() );
			else
				Note( "no route to " + std::to_string( level.myId ) );
			return;
		}
	}

private:
	// Level rings, and a line for every connection: the wandering line where
	// the ball may roll, the hatching towards a closed level.
	void DrawMap()
	{
		const Color walkable( 96, 62, 34, 255 );
		const Color closed( 10, 140, 10, 255 );
		for( const CLevelConnection& connection : myMap.connections )
		{
			const int count = static_cast< int >( myMap.levels.size() );
			if( connection.myFirst < 0 || connection.myFirst >= count || connection.mySecond < 0 || connection.mySecond >= count )
				continue;
			const CLevelEntry& a = myMap.levels[ connection.myFirst ];
			const CLevelEntry& b = myMap.levels[ connection.mySecond ];
			const bool open = a.IsOpen() && b.IsOpen();
			const PointList points = open ? MakeWanderingLine( a.myGfxPosition, b.myGfxPosition ) : MakeHatchedLine( a.myGfxPosition, b.myGfxPosition );
			AddDrawing( points, open ? walkable : closed );
		}
		for( const CLevelEntry& level : myMap.levels )
		{
			PointList ring;
			for( int i = 0; i <= 40; ++i )
			{
				const float angle = i * 6.2831853f / 40;
				ring.push_back( Vec2f( level.myGfxPosition.x + 27.5f * std::cos( angle ), level.myGfxPosition.y + 27.5f * std::sin( angle ) ) );
			}
			AddDrawing( ring, level.IsOpen() ? Color( 40, 140, 60, 255 ) : Color( 150, 50, 40, 255 ) );
		}
	}

	void AddDrawing( const PointList& points, const Color& color )
	{
		if( points.size() < 2 )
			return;
		CQuilloDrawingData drawing( points, color, Vec2i( 0, 0 ) );
		SpritePtr sprite = CreateDrawing( &drawing, 1.0f );
		if( sprite.IsValid() )
			myDrawings.push_back( sprite );
	}

	std::string RouteText() const
	{
		std::string text;
		for( int level : myRoller->GetRoute() )
			text += " " + std::to_string( level );
		return text;
	}

	// Where a map point is drawn: (p - centre) x zoom + offset, as the
	// camera transforms sprites (no turn on the map).
	static CFloatPoint Shown( const CFloatPoint& p )
	{
		const CCamera* camera = CCamera::GetSingleton();
		const CFloatPoint offset = camera->GetOffset();
		const float zoom = camera->GetScale();
		return CFloatPoint( zoom * ( p.x - 512 ) + offset.x, zoom * ( p.y - 384 ) + offset.y );
	}

	void Report()
	{
		const CFloatPoint offset = CCamera::GetSingleton()->GetOffset();
		Note( "camera offset " + Number( offset.x ) + " " + Number( offset.y ) );
		const CFloatPoint ball = myRoller->GetPosition();
		const CFloatPoint shown = Shown( ball );
		Note( "ball at " + Number( ball.x ) + " " + Number( ball.y ) + " shown at " + Number( shown.x ) + " " + Number( shown.y )
			+ " level " + std::to_string( myRoller->GetCurrentLevel() ) );
		for( const CLevelEntry& level : myMap.levels )
		{
			const CFloatPoint at = Shown( CFloatPoint( static_cast< float >( level.myGfxPosition.x ), static_cast< float >( level.myGfxPosition.y ) ) );
			Note( "level " + std::to_string( level.myId ) + " shown at " + Number( at.x ) + " " + Number( at.y ) + ( level.IsOpen() ? " open" : " closed" ) );
		}
		Note( "report done" );
	}

	void Stop()
	{
		if( vorn::CMouse::HasSingleton() )
			vorn::CMouse::GetSingleton()->RemoveGlobalMouseable( this );
		delete myConsole;
		myConsole = nullptr;
		myHints.Stop();
		myCamera.reset();
		myRoller.reset();
		myBall = nullptr;
		myShadow = nullptr;
		myDrawings.clear();
		myPicture = nullptr;
	}

	class CReportCommand : public vorn::CConsoleCommand
	{
	public:
		explicit CReportCommand( CTaskMapProbe* owner ) : myOwner( owner ) {}
		std::string Execute() override
		{
			myOwner->Report();
			return std::string();
		}
		std::string Execute( const vorn::CConsoleArgs* ) override { return Execute(); }

	private:
		CTaskMapProbe* myOwner;
	};

	class CHintEventCommand : public vorn::CConsoleCommand
	{
	public:
		explicit CHintEventCommand( CTaskMapProbe* owner ) : myOwner( owner ) {}
		std::string Execute() override { return "Error - HintEvent( code ) requires one parameter."; }
		std::string Execute( const vorn::CConsoleArgs* args ) override
		{
			if( args == nullptr || args->Count() < 1 )
				return Execute();
			myOwner->myHints.OnEvent( static_cast< int >( args->GetNumber( 0 ) ) );
			return std::string();
		}

	private:
		CTaskMapProbe* myOwner;
	};

	CProbeMap myMap;
	SpritePtr myPicture;
	SpritePtr myBall;
	SpritePtr myShadow;
	std::vector< SpritePtr > myDrawings;
	std::unique_ptr< CBallRoller > myRoller;
	std::unique_ptr< CMouseMoveCamera > myCamera;
	CMapHints myHints;
	CIntPoint myPointer;
	bool myArrivalTold = false;
	bool myHintShown = false;
	vorn::CConsole* myConsole = nullptr;
	CReportCommand myReport{ this };
	CHintEventCommand myHintEvent{ this };
};

vorn::CTaskRegistration< CTaskMapProbe > ourRegistration( "mapprobe" );

} // namespace
} // namespace quillo
