#include "quillo_full/playbackplayer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "quillo_full/drawingrasterizer.h"
#include "quillo_full/executeconsolecommand.h"
#include "quillo_full/leveltext.h"
#include "quillo_full/mousecontroller.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/slowdrawer.h"
#include "quillo_full/solutionchecksum.h"
#include "vorn/log.h"
#include "vorn/utils/random/random.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/filesystem/readablefile.h"
#include "vorn/utils/filesystem/userfolders.h"
#include "vorn/utils/string/stringutils.h"
#include "vorn/utils/xml/xmlhandler.h"
#include "vorn/utils/xml/xmlparser.h"
#include "vorn/utils/xml/xmlserializer.h"
#include "vorn/utils/xml/xmlstreamhandler.h"

namespace quillo {

const char* const CPlaybackPlayer::VERSION = "1.2.0";

namespace {

const char* const LEVEL_DATA_START = "<LevelData>";
const char* const LEVEL_DATA_END = "</LevelData>";

// The writer of saved solutions: the engine's indented form, except that
// the level text in "LevelData" goes into the file as it is, unescaped, so
// that readers can take the lines between the marker lines as the level.
class CSolutionWriter : public vorn::CXmlStreamHandler
{
public:
	void WriteStartElement(const std::string& name, const vorn::CXmlAttributeMap& attributes, std::ostream& stream) override
	{
		vorn::CXmlStreamHandler::WriteStartElement( name, attributes, stream );
		myLastStarted = name;
		++myDepth;
	}

	void WriteEndElement(const std::string& name, std::ostream& stream) override
	{
		myLastStarted.clear();
		--myDepth;
		vorn::CXmlStreamHandler::WriteEndElement( name, stream );
	}

	void WriteCharacters(const std::string& text, std::ostream& stream) override
	{
		if( myLastStarted != "LevelData" || text.empty() )
		{
			vorn::CXmlStreamHandler::WriteCharacters( text, stream );
			return;
		}
		stream << std::string( 2 * static_cast< size_t >( myDepth ), ' ' ) << text << '\n';
	}

private:
	std::string myLastStarted;
	int myDepth = 0;
};

// A whole file that may come from outside, as its lines; false when it
// cannot be opened, read through or is too large, which one log line says,
// naming the file as what it is to the game.
bool ReadLines(const std::string& file, const char* what, long long maxBytes, std::vector< std::string >& lines)
{
	lines.clear();
	const vorn::readablefile::COpenFile opened = vorn::readablefile::OpenOnce( file );
	std::string bytes;
	const int error = opened.IsOpen() ? vorn::readablefile::ReadRest( opened, bytes, maxBytes ) : opened.error;
	if( error != 0 )
	{
		const std::string why = opened.IsOpen() && error == EFBIG ? "is larger than " + std::to_string( maxBytes ) + " bytes"
			: vorn::readablefile::NotReadReason( opened, error );
		vorn::CLog::GetSingleton()->Error() << what << " " << file << " " << why << ", it is not read" << std::endl;
		return false;
	}
	const char* at = bytes.data();
	const char* const end = at + bytes.size();
	while( at < end )
	{
		const char* lineEnd = at;
		while( lineEnd < end && *lineEnd != '\n' )
			++lineEnd;
		const char* textEnd = lineEnd;
		if( textEnd > at && textEnd[ -1 ] == '\r' )
			--textEnd;
		lines.emplace_back( at, textEnd );
		at = lineEnd < end ? lineEnd + 1 : end;
	}
	return true;
}

// The attribute's number, clamped to the type's range; a missing attribute
// or one that holds no number leaves the value.
template< class T >
void ReadNumberAttribute(const vorn::CXmlNode* node, const char* name, T& value)
{
	if( !node || !node->HasAttribute( name ) )
		return;
	const std::string text = vorn::AnyToString( node->GetAttribute( name ) );
	char* end = nullptr;
	const long long read = std::strtoll( text.c_str(), &end, 10 );
	if( end == text.c_str() )
		return;
	const long long low = std::numeric_limits< T >::min();
	const long long high = static_cast< long long >( std::numeric_limits< T >::max() );
	value = static_cast< T >( read < low ? low : ( read > high ? high : read ) );
}

// The value cut toward zero and held to the range of int (0 for NaN).
int SaturatedInt(double value)
{
	if( !( value == value ) )
		return 0;
	if( value <= static_cast< double >( INT_MIN ) )
		return INT_MIN;
	if( value >= static_cast< double >( INT_MAX ) )
		return INT_MAX;
	return static_cast< int >( value );
}

// The element of the text, owned by the caller; null when it holds none.
vorn::CXmlNode* ParseXmlText(const std::string& text)
{
	vorn::CXmlHandler handler;
	vorn::CXmlParser parser;
	parser.SetHandler( &handler );
	parser.ParseString( text );
	return handler.GetRootNode();
}

// Whether the text's element ends in it; an empty text holds no level and
// passes.
bool IsWholeXmlText(const std::string& text)
{
	if( text.empty() )
		return true;
	vorn::CXmlHandler handler;
	vorn::CXmlParser parser;
	parser.SetHandler( &handler );
	parser.ParseString( text );
	return handler.IsRootClosed();
}

// A saved solution file taken apart: the XML text around the level, and the
// level text between LEVEL_DATA_START and LEVEL_DATA_END.
struct CSolutionFileParts
{
	std::string xmlText;
	std::string levelText;
	// False (logged) for a level cut off before its end mark or inside its
	// element: the part before the cut would build half a level, without
	// its ball, say.
	bool levelWhole = true;
	// False (logged) as well for a file cut off after its level, inside its
	// actions: a replay of the actions before the cut would end the
	// solution half way, as if it were all.
	bool whole = true;
	// False (logged) for a file that could not be read: nothing of it is
	// known, neither whole nor cut, nor its checksum.
	bool read = true;
};

CSolutionFileParts ReadSolutionFileParts(const std::string& file)
{
	CSolutionFileParts parts;
	std::vector< std::string > lines;
	if( !ReadLines( file, "The solution", MAX_SOLUTION_FILE_BYTES, lines ) )
	{
		parts.read = false;
		parts.levelWhole = false;
		parts.whole = false;
		return parts;
	}

	std::string levelLines;
	bool inLevelData = false;
	for( const std::string& line : lines )
	{
		if( !inLevelData && line.find( LEVEL_DATA_START ) != std::string::npos )
		{
			inLevelData = true;
			continue;
		}
		if( inLevelData && line.find( LEVEL_DATA_END ) != std::string::npos )
		{
			inLevelData = false;
			continue;
		}
		if( inLevelData )
		{
			levelLines += line;
			levelLines += '\n';
		}
		else
		{
			parts.xmlText += line;
		}
	}
	// The rule the level text was made with at saving, so that the checksum
	// compares like with like: the text of an XML level is one line, the
	// lines of a level picture's text were written as they are.
	parts.levelText = JoinTrimmedLines( levelLines, true );
	// The line break the writer puts after the text is not the level's.
	if( !parts.levelText.empty() && parts.levelText.back() == '\n' )
		parts.levelText.pop_back();

	parts.levelWhole = !inLevelData && IsWholeXmlText( parts.levelText );
	if( !parts.levelWhole )
		vorn::CLog::GetSingleton()->Error() << "Solution " << file << ": its level is cut off, it is not played" << std::endl;
	parts.whole = parts.levelWhole && IsWholeXmlText( parts.xmlText );
	if( parts.levelWhole && !parts.whole )
		vorn::CLog::GetSingleton()->Error() << "Solution " << file << ": its actions are cut off, it is not played" << std::endl;
	return parts;
}

} // end of anonymous namespace

CPlaybackPlayer::CPlaybackPlayer() :
	myChecksumValid( false ),
	myController( nullptr ),
	myNextPreviewStep( 0 ),
	myPreviewActive( false )
{
}

CPlaybackPlayer::~CPlaybackPlayer()
{
	// The sprite before the drawing it is drawn from.
	myPreviewSprite = vorn::CSmartPtr< vorn::CSprite >();
}

void CPlaybackPlayer::SetMouseController(IMouseControllerCommands* controller)
{
	IPlayback::SetMouseController( controller );
	myController = dynamic_cast< CMouseController* >( controller );
}

void CPlaybackPlayer::Tick()
{
	++myTime;
	if( myActions.empty() )
		return;

	if( !myPreviewActive && myNextPreviewStep < myTime && myActions.front().action == CPlaybackAction::ACTION_STROKE )
		StartPreview();

	while( !myActions.empty() && myActions.front().time <= myTime )
	{
		CPlaybackAction action = std::move( myActions.front() );
		myActions.pop_front();
		PerformAction( action );
	}
}

void CPlaybackPlayer::StartPreview()
{
	const CPlaybackAction& front = myActions.front();
	if( front.path )
	{
		const CMousePath::Vec2 size = front.path->GetRectMax() - front.path->GetRectMin();
		if( size.x < MIN_PREVIEW_SIZE && size.y < MIN_PREVIEW_SIZE )
		{
			myNextPreviewStep += 1000;
			return;
		}
	}
	myPreviewActive = true;
	// A stroke due in this step shows at once.
	const unsigned int steps = front.time > myTime ? front.time - myTime : 0;
	const unsigned int duration = static_cast< unsigned int >( static_cast< double >( steps ) * 16.666666 );
	myPreviewSprite = vorn::CSmartPtr< vorn::CSprite >();
	myPreviewDrawing.reset( CreateDrawingFromPath( front.path.get(), front.color ) );
	myPreviewSprite = CreateSlowDrawing( myPreviewDrawing.get(), duration );
}

void CPlaybackPlayer::EndPreview()
{
	myPreviewActive = false;
	myPreviewSprite = vorn::CSmartPtr< vorn::CSprite >();
	myPreviewDrawing.reset();
}

void CPlaybackPlayer::PerformAction(CPlaybackAction& action)
{
	if( !myController )
		return;

	switch( action.action )
	{
	case CPlaybackAction::ACTION_RIGHT_CLICK:
	case CPlaybackAction::ACTION_LEFT_CLICK:
	{
		const int button = action.action == CPlaybackAction::ACTION_LEFT_CLICK ? CMouseController::BUTTON_LEFT : CMouseController::BUTTON_RIGHT;
		myController->OnMouseMoveClamped( CFloatPoint( static_cast< float >( action.position.x ), static_cast< float >( action.position.y ) ) );
		myController->OnMouseButtonDown( button );
		myController->OnMouseButtonUp( button );
		break;
	}
	case CPlaybackAction::ACTION_STROKE:
		// Stroke finishing needs a path: a stroke without one is skipped.
		if( action.path )
		{
			if( action.color.a != 0 )
				myController->SetDrawColor( action.color );
			myController->FinishStrokeFromPath( action.path.get(), myPreviewSprite );
		}
		break;
	case CPlaybackAction::ACTION_NEXT_LEVEL:
		ExecuteConsoleCommand( "Game::LoadNextLevel()" );
		break;
	case CPlaybackAction::ACTION_RESET:
		ExecuteConsoleCommand( "Game::Reset()" );
		break;
	default:
		break;
	}

	EndPreview();
	// The next stroke's preview starts a random 2 to 120 steps later.
	myNextPreviewStep = myTime + static_cast< unsigned int >( vorn::RandomInt( 2, 120 ) );
}

void CPlaybackPlayer::Reset()
{
	IPlayback::Reset();
	myChecksumValid = false;
	myNextPreviewStep = 0;
	EndPreview();
}

vorn::CXmlNode* CPlaybackPlayer::GetLevelXml()
{
	if( myLevelText.empty() )
		return nullptr;
	return ParseXmlText( myLevelText );
}

void CPlaybackPlayer::Load(const std::string& file)
{
	// Exactly these lower-case endings: "XML" in capitals loads nothing.
	if( file.size() < 3 )
		return;
	const std::string ending = file.substr( file.size() - 3 );
	if( ending == "tmp" )
		LoadRawRecording( file );
	else if( ending == "xml" )
		LoadSolutionFile( file );
}

void CPlaybackPlayer::LoadRawRecording(const std::string& file)
{
	myActions.clear();
	std::vector< std::string > lines;
	if( !ReadLines( file, "The recording", MAX_RAW_RECORDING_BYTES, lines ) || lines.empty() || lines[ 0 ].empty() )
		return;

	myLevelFile = ParseRawLevelLine( lines[ 0 ] );
	for( size_t i = 1; i < lines.size(); ++i )
	{
		CRawActionLine line;
		if( !ParseRawActionLine( lines[ i ], line ) )
			break;
		CPlaybackAction action;
		action.action = line.action;
		action.time = line.time;
		action.position = line.position;
		action.color = line.color;
		if( !line.pathFile.empty() )
		{
			std::unique_ptr< CMousePath > path( new CMousePath );
			vorn::LoadObjectFromXmlFile( *path, line.pathFile, "MousePath" );
			// A path file that is missing or empty leaves the stroke
			// without a path, as in a saved solution.
			if( !path->IsEmpty() )
				action.path = std::move( path );
		}
		myActions.push_back( std::move( action ) );
	}
	// Stable: actions of one step keep their file order.
	myActions.sort( []( const CPlaybackAction& a, const CPlaybackAction& b ) { return a.time < b.time; } );

	// The replay runs on the level the recording was made on.
	myLevelText = ReadLevelText( myLevelFile );
}

void CPlaybackPlayer::LoadSolutionFile(const std::string& file)
{
	const CSolutionFileParts parts = ReadSolutionFileParts( file );
	myLevelText = parts.levelText;
	if( !parts.read )
	{
		myActions.clear();
		myChecksumValid = false;
		return;
	}

	if( vorn::CXmlNode* root = ParseXmlText( parts.xmlText ) )
	{
		vorn::XmlNodeToObject( root, *this );
		// The statistics enter the checksum; the serializer leaves them.
		vorn::CXmlSerializer reader( root, vorn::CXmlSerializer::MODE_READ );
		if( const vorn::CXmlNode* statsNode = reader.GetChild( "LevelStats" ) )
		{
			CLevelStats stats;
			ReadLevelStatsXml( statsNode, stats );
			SetStats( stats );
		}
		vorn::ReleaseXmlNode( root );
	}
	CheckChecksum();

	if( !parts.whole )
	{
		myLevelText.clear();
		myActions.clear();
	}
}

void CPlaybackPlayer::CheckChecksum()
{
	// The data inside the stored checksum against the same data computed
	// from what was read: comparing with a fresh checksum could never match,
	// since every checksum is salted anew.
	const std::string stored = ExtractChecksumData( myChecksum );
	// Solutions saved before the line breaks of a level picture's text were
	// kept covered its lines joined without them.
	myChecksumValid = !stored.empty() &&
		( stored == GetChecksumData( *this ) || stored == GetChecksumData( *this, JoinedWithoutBreaks( myLevelText ) ) );
	if( !myChecksumValid )
		vorn::CLog::GetSingleton()->Error() << "Solution, checksum mismatch" << std::endl;
}

bool CPlaybackPlayer::SaveSolutionFile(const std::string& file)
{
	// A player that has its level text keeps it: the level file may have
	// changed or gone since the solution was made.
	if( myLevelText.empty() )
		myLevelText = ReadLevelText( myLevelFile );
	myChecksum = CreateChecksum( GetChecksumData( *this ) );

	vorn::CXmlNode* root = vorn::ObjectToXmlNode( *this, "Playback" );
	// Written beside the file and renamed over it, so that a save cut off
	// (a full disk, the program killed) leaves the old file whole, or none.
	bool written = false;
	if( root )
	{
		std::ostringstream text;
		CSolutionWriter writer;
		writer.WriteNode( root, text );
		written = vorn::userfolders::ReplaceFile( file, text.str() );
	}
	vorn::ReleaseXmlNode( root );
	if( !written )
		vorn::CLog::GetSingleton()->Error() << "Unable to write solution file: " << file << std::endl;
	return written;
}

void CPlaybackPlayer::Serialize(vorn::CXmlSerializer& xml)
{
	if( xml.IsWriting() )
	{
		xml.WriteAttribute( "version", vorn::CAnyContainer( std::string( VERSION ) ) );
		xml.WriteChildValue( myLevelFile, "Level" );
		if( myStats )
			AddLevelStatsElement( xml, "LevelStats", *myStats );
		if( vorn::CXmlNode* current = xml.GetCurrentNode() )
		{
			vorn::CXmlNode* data = vorn::CXmlNode::Create();
			data->SetName( "LevelData" );
			data->SetContent( myLevelText + "\n" );
			current->AddChild( data );
		}
		xml.WriteChildValue( myChecksum, "Checksum" );
		for( CPlaybackAction& action : myActions )
		{
			xml.StartNode( "PlaybackData" );
			SerializeAction( xml, action );
			xml.EndNode( "PlaybackData" );
		}
		return;
	}

	// Every version is read alike.
	xml.ReadChildValue( myLevelFile, "Level" );
	xml.ReadChildValue( myChecksum, "Checksum" );
	myActions.clear();
	vorn::CXmlNode* current = xml.GetCurrentNode();
	if( !current )
		return;
	for( int i = 0; i < current->GetChildCount(); ++i )
	{
		vorn::CXmlNode* child = current->GetChild( i );
		if( !child || child->GetName() != "PlaybackData" )
			continue;
		CPlaybackAction action;
		vorn::CXmlSerializer reader( child, vorn::CXmlSerializer::MODE_READ );
		SerializeAction( reader, action );
		myActions.push_back( std::move( action ) );
	}
}

void CPlaybackPlayer::SerializeAction(vorn::CXmlSerializer& xml, CPlaybackAction& action)
{
	if( xml.IsWriting() )
	{
		xml.WriteAttribute( "time", vorn::CAnyContainer( action.time ) );
		xml.WriteAttribute( "action", vorn::CAnyContainer( action.action ) );
		xml.StartNode( "Position" );
		xml.WriteAttribute( "x", vorn::CAnyContainer( action.position.x ) );
		xml.WriteAttribute( "y", vorn::CAnyContainer( action.position.y ) );
		xml.EndNode( "Position" );
		if( action.path )
			xml.WriteChildObject( *action.path, "MousePath" );
		xml.WriteChildObject( action.color, "Color" );
		return;
	}

	const vorn::CXmlNode* node = xml.GetCurrentNode();
	ReadNumberAttribute( node, "time", action.time );
	ReadNumberAttribute( node, "action", action.action );
	if( const vorn::CXmlNode* position = xml.GetChild( "Position" ) )
	{
		ReadNumberAttribute( position, "x", action.position.x );
		ReadNumberAttribute( position, "y", action.position.y );
	}
	if( xml.HasChild( "MousePath" ) )
	{
		std::unique_ptr< CMousePath > path( new CMousePath );
		xml.ReadChildObject( *path, "MousePath" );
		if( !path->IsEmpty() )
			action.path = std::move( path );
	}
	if( xml.HasChild( "Color" ) )
		xml.ReadChildObject( action.color, "Color" );
}

CQuilloDrawingData* CreateDrawingFromPath(const CMousePath* path, const Color& color)
{
	if( !path )
		return nullptr;
	const CMousePath::Vec2& low = path->GetRectMin();
	const CMousePath::Vec2& high = path->GetRectMax();
	// Worked out in double and held to the range of int: a file may give
	// any finite corners.
	const Vec2i centre( SaturatedInt( low.x + ( static_cast< double >( high.x ) - low.x ) * 0.5 ),
		SaturatedInt( low.y + ( static_cast< double >( high.y ) - low.y ) * 0.5 ) );
	return new CQuilloDrawingData( path->GetPathPoints(), color, centre );
}

vorn::CSmartPtr< vorn::CSprite > CreateSlowDrawing(CQuilloDrawingData* drawing, unsigned int durationMs)
{
	if( !drawing )
		return vorn::CSmartPtr< vorn::CSprite >();
	SetDrawSlowly( true, durationMs );
	vorn::CSmartPtr< vorn::CSprite > sprite = CreateDrawing( drawing, 1.0f );
	SetDrawSlowly( false, 0 );
	return sprite;
}

std::string GetChecksumData(const CPlaybackPlayer& player)
{
	return GetChecksumData( player, player.GetLevelText() );
}

std::string GetChecksumData(const CPlaybackPlayer& player, const std::string& levelText)
{
	std::ostringstream data;
	data << player.GetLevelFile() << vorn::CFileSystemUtils::ChecksumString( levelText, 32 );
	if( const CLevelStats* stats = player.GetStats() )
	{
		data << stats->myTime << stats->myDrawnObjects << stats->myDrawnRopes << stats->myClickedBall
			<< stats->myDrawnPins << stats->myErasedObjects << stats->myDrawingUnderTheBall;
	}
	for( const CPlaybackAction& action : player.GetActions() )
		data << action.action << action.time;
	return data.str();
}

bool IsSolutionWhole(const std::string& file)
{
	return ReadSolutionFileParts( file ).whole;
}

} // end of namespace quillo
