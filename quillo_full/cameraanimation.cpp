/*
 * Plays timed moves of the camera's zoom, angle and offset and converts them to and from XML. A
 * frame's milliseconds go from the queue to its front step and on to every updater in that step,
 * which turns them into a progress value, blends start and target by it and sets the result on the
 * camera. Begin has to come before a step's first Update, because that is when the start values
 * are taken. Ownership runs the same way down: the queue deletes its steps, a step its updaters.
 */
#include "quillo_full/cameraanimation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "quillo_full/camera.h"
#include "quillo_full/numericfilter.h"
#include "vorn/utils/containers/anycontainer/anycontainerxml.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

// Indexed by the CAMERA_ANIM_ codes, so the order has to follow the enum; both lookups below rely
// on it.
const char* const TYPE_NAMES[] = { "none", "scale", "angle", "offset" };

// Half a turn and a whole turn, as the angle updater has always compared
// and corrected them.
const float HALF_TURN = 3.1415925f;
const float WHOLE_TURN = 6.283185f;

// Nothing limits t here: from 1 to 3, t 0.5 gives 2 and an overshooting t of 1.25 gives 3.5.
template< class T >
T Between( const T& start, const T& target, float t )
{
	return start + ( target - start ) * t;
}

} // end of anonymous namespace

const char* CameraAnimTypeToName( int type )
{
	if( type >= CAMERA_ANIM_SCALE && type <= CAMERA_ANIM_OFFSET )
		return TYPE_NAMES[ type ];
	return type == CAMERA_ANIM_NONE ? TYPE_NAMES[ 0 ] : "";
}

int CameraAnimNameToType( const char* name )
{
	for( int type = CAMERA_ANIM_SCALE; type <= CAMERA_ANIM_OFFSET; ++type )
		if( std::strcmp( name, TYPE_NAMES[ type ] ) == 0 )
			return type;
	return CAMERA_ANIM_NONE;
}

//-----------------------------------------------------------------------------

CCameraAnimationBasics::CCameraAnimationBasics() :
	myLength( 0 ),
	myElapsed( 0 ),
	myFinished( false ),
	myFilter( nullptr ),
	myAllowExtras( true )
{
}

float CCameraAnimationBasics::Progress( unsigned int ms )
{
	// Held at the largest count rather than wrapping to the start.
	myElapsed = ms > std::numeric_limits< unsigned int >::max() - myElapsed ? std::numeric_limits< unsigned int >::max() : myElapsed + ms;
	float t;
	// A length of 0 is tested first, so there is no division by zero and such an updater ends on
	// its first update. With a length of 400, an elapsed 100 gives 0.25, and 400 or more gives 1.
	if( myLength == 0 || static_cast< float >( myElapsed ) / static_cast< float >( myLength ) >= 1 )
	{
		myFinished = true;
		t = 1;
	}
	else
	{
		t = static_cast< float >( myElapsed ) / static_cast< float >( myLength );
	}
	// The curve is applied to the final 1 as well, so the last value set follows from whatever the
	// filter answers for 1.
	if( myFilter != nullptr )
		t = myFilter->Filter( t, false );
	return myAllowExtras ? t : std::clamp( t, 0.0f, 1.0f );
}

void CCameraAnimationBasics::Serialize( vorn::CXmlSerializer& xml )
{
	vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;
	// The easing curve, the time run and the start value are not written, so a half-played
	// animation reads back as one at its beginning.
	if( xml.IsWriting() )
	{
		xml.WriteAttribute( "type", std::string( CameraAnimTypeToName( GetType() ) ) );
		xml.WriteAttribute( "length", myLength );
		xml.WriteAttribute( "allow_extras", myAllowExtras );
		SerializeTarget( xml );
		return;
	}

	// A file animation starts afresh and is linear.
	myLength = node->HasAttribute( "length" ) ? vorn::CAnyContainerToUInt( node->GetAttribute( "length" ) ) : 0;
	myAllowExtras = node->HasAttribute( "allow_extras" ) ? vorn::CAnyContainerToBool( node->GetAttribute( "allow_extras" ) ) : true;
	myElapsed = 0;
	myFinished = false;
	myFilter = nullptr;
	SerializeTarget( xml );
}

//-----------------------------------------------------------------------------

void CCameraAnimScale::Update( unsigned int ms, CCamera* camera )
{
	// Progress runs even without a camera, so time passes and the updater still finishes.
	const float value = Between( myStart, myTarget, Progress( ms ) );
	if( camera != nullptr )
		camera->SetScale( value );
}

void CCameraAnimScale::Begin( CCamera* camera )
{
	if( camera != nullptr )
		myStart = camera->GetScale();
}

void CCameraAnimScale::SerializeTarget( vorn::CXmlSerializer& xml )
{
	if( xml.IsWriting() )
		xml.WriteChildValue( myTarget, "Target" );
	else
		xml.ReadChildValue( myTarget, "Target" );
}

void CCameraAnimAngle::Update( unsigned int ms, CCamera* camera )
{
	const float value = Between( myStart, myTarget, Progress( ms ) );
	if( camera != nullptr )
		camera->SetAngle( value );
}

void CCameraAnimAngle::Begin( CCamera* camera )
{
	if( camera == nullptr )
		return;
	// Example: start 6.0 and target 0.5 are 5.5 apart, so the start becomes about -0.283 and the
	// turn covers 0.783 instead of 5.5.
	myStart = camera->GetAngle();
	// One correction only; angles are not otherwise normalised.
	if( std::fabs( myTarget - myStart ) > HALF_TURN )
		myStart += myStart < myTarget ? WHOLE_TURN : -WHOLE_TURN;
}

void CCameraAnimAngle::SerializeTarget( vorn::CXmlSerializer& xml )
{
	if( xml.IsWriting() )
		xml.WriteChildValue( myTarget, "Target" );
	else
		xml.ReadChildValue( myTarget, "Target" );
}

void CCameraAnimOffset::Update( unsigned int ms, CCamera* camera )
{
	const float t = Progress( ms );
	const Point value( Between( myStart.x, myTarget.x, t ), Between( myStart.y, myTarget.y, t ) );
	if( camera != nullptr )
		camera->SetOffset( value );
}

void CCameraAnimOffset::Begin( CCamera* camera )
{
	if( camera != nullptr )
		myStart = camera->GetOffset();
}

void CCameraAnimOffset::SerializeTarget( vorn::CXmlSerializer& xml )
{
	if( xml.IsWriting() )
	{
		xml.StartNode( "Target" );
		vorn::XmlWritePoint( &xml, myTarget );
		xml.EndNode( "Target" );
		return;
	}
	// A second serializer is opened on the Target node so that the point is read from there;
	// without that node the present target stays.
	if( vorn::CXmlNode* target = xml.GetChild( "Target" ) )
	{
		vorn::CXmlSerializer child( target, vorn::CXmlSerializer::MODE_READ );
		vorn::XmlReadPoint( &child, myTarget );
	}
}

ICameraAnimationUpdator* NewCameraAnimationUpdator( int type )
{
	switch( type )
	{
	case CAMERA_ANIM_SCALE:
		return new CCameraAnimScale;
	case CAMERA_ANIM_ANGLE:
		return new CCameraAnimAngle;
	case CAMERA_ANIM_OFFSET:
		return new CCameraAnimOffset;
	default:
		return nullptr;
	}
}

//-----------------------------------------------------------------------------

CCameraAnimationStep::~CCameraAnimationStep()
{
	for( ICameraAnimationUpdator* updator : myUpdators )
		delete updator;
}

void CCameraAnimationStep::Begin( CCamera* camera )
{
	for( ICameraAnimationUpdator* updator : myUpdators )
		updator->Begin( camera );
}

void CCameraAnimationStep::Update( unsigned int ms, CCamera* camera )
{
	std::size_t i = 0;
	while( i < myUpdators.size() )
	{
		myUpdators[ i ]->Update( ms, camera );
		if( !myUpdators[ i ]->IsFinished() )
		{
			++i;
			continue;
		}
		// The last updater takes the finished one's place and is updated in
		// this same pass.
		delete myUpdators[ i ];
		// If the finished one is itself the last, this copies the pointer onto itself and the pop
		// removes it. The order of the updaters is not kept.
		myUpdators[ i ] = myUpdators.back();
		myUpdators.pop_back();
	}
}

void CCameraAnimationStep::Serialize( vorn::CXmlSerializer& xml )
{
	vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;
	if( xml.IsWriting() )
	{
		for( ICameraAnimationUpdator* updator : myUpdators )
			xml.WriteChildObject( *updator, "Translate" );
		return;
	}
	// Updaters read here are added to those already held; nothing is cleared first.
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		vorn::CXmlNode* child = node->GetChild( i );
		if( child->GetName() != "Translate" || !child->HasAttribute( "type" ) )
			continue;
		// The type has to be known before the object exists, as it picks the class. An unknown
		// name becomes 0, gets no updater and is skipped, so the step's other updaters still load.
		ICameraAnimationUpdator* updator = NewCameraAnimationUpdator( CameraAnimNameToType( vorn::AnyToString( child->GetAttribute( "type" ) ).c_str() ) );
		if( updator == nullptr )
			continue;
		vorn::XmlNodeToObject( child, *updator );
		myUpdators.push_back( updator );
	}
}

//-----------------------------------------------------------------------------

CCameraAnimation::~CCameraAnimation()
{
	Clear();
}

void CCameraAnimation::Clear()
{
	for( CCameraAnimationStep* step : mySteps )
		delete step;
	mySteps.clear();
}

void CCameraAnimation::Update( unsigned int ms, CCamera* camera )
{
	if( mySteps.empty() )
		return;
	CCameraAnimationStep* front = mySteps.front();
	if( myBeginNeeded )
	{
		front->Begin( camera );
		myBeginNeeded = false;
	}
	front->Update( ms, camera );
	// A step that holds nothing is dropped here too, at the cost of one update. When updates of 40
	// ms play a step of 100 ms, it ends at 120 and the extra 20 are lost.
	if( front->IsEmpty() )
	{
		// The next step begins on the next update; the rest of this
		// update's time is not carried over.
		delete front;
		mySteps.pop_front();
		myBeginNeeded = true;
	}
}

void CCameraAnimation::Serialize( vorn::CXmlSerializer& xml )
{
	vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;
	if( xml.IsWriting() )
	{
		for( CCameraAnimationStep* step : mySteps )
			xml.WriteChildObject( *step, "Animation" );
		return;
	}
	Clear();
	// After a half-played queue the flag would still be false, and the first new step would run
	// without its Begin.
	myBeginNeeded = true;
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		vorn::CXmlNode* child = node->GetChild( i );
		if( child->GetName() != "Animation" )
			continue;
		CCameraAnimationStep* step = new CCameraAnimationStep;
		vorn::XmlNodeToObject( child, *step );
		mySteps.push_back( step );
	}
}

} // end of namespace quillo
