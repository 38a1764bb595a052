/*
 * Turns a value into the places of a track and of a bar or knob. SetValue and MoveTo change the
 * value or the rectangles and then call UpdateSlider, the step that lays out both parts. Calls for
 * depth, alpha, animation and camera are passed on to the parts, either of which may be null.
 * Reading from XML replaces both parts and ends in the same UpdateSlider.
 */
#include "vorn/gfx/slidersprite.h"

#include <cstdint>

#include "vorn/gfx/rectxml.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/utils/math/mathutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {

namespace {

// Rectangles read from files may lie anywhere; sums of their numbers stay
// within int.
int SaturatedSum(std::int64_t a, std::int64_t b, std::int64_t c = 0)
{
	const std::int64_t sum = a + b + c;
	if( sum > INT32_MAX )
		return INT32_MAX;
	if( sum < INT32_MIN )
		return INT32_MIN;
	return static_cast< int >( sum );
}

} // end of anonymous namespace

CSliderSprite::CSliderSprite() :
	CSprite(),
	myTopSprite( nullptr ),
	myBottomSprite( nullptr ),
	myTopRect( 0, 0, 0, 0 ),
	myBottomRect( 0, 0, 0, 0 ),
	myValue( 1.0f ),
	myResizeRect( true )
{
}

CSliderSprite::~CSliderSprite()
{
	delete myTopSprite;
	delete myBottomSprite;
}

void CSliderSprite::SetTopSprite(CSprite* sprite)
{
	// Setting the same sprite again must do nothing, or the delete below would free the sprite
	// about to be kept. A new part is not placed here: it moves into its rectangle at the next
	// UpdateSlider.
	if( sprite == myTopSprite )
		return;
	delete myTopSprite;
	myTopSprite = sprite;
}

void CSliderSprite::SetBottomSprite(CSprite* sprite)
{
	if( sprite == myBottomSprite )
		return;
	delete myBottomSprite;
	myBottomSprite = sprite;
}

void CSliderSprite::SetValue(float value)
{
	if( value < 0.0f )
		value = 0.0f;
	else if( value > 1.0f )
		value = 1.0f;
	// Not a number stays out, as any comparison with it fails.
	if( !( value >= 0.0f ) || value == myValue )
		return;
	myValue = value;
	UpdateSlider();
}

void CSliderSprite::UpdateSlider()
{
	if( myTopSprite )
	{
		// Value 0.25 with a TopRect 200 wide gives a share of 50. A bar becomes 50 wide; a knob 16
		// wide in a TopRect at x 10 goes to 10 + 50 - 8 = 52.
		const int share = math::TruncateToInt( myValue * static_cast< float >( myTopRect.w ) );
		if( myResizeRect )
		{
			myTopSprite->SetRect( CRect< int >( myTopRect.x, myTopRect.y, share, myTopRect.h ) );
		}
		else
		{
			const int half = math::TruncateToInt( -0.5f * static_cast< float >( myTopSprite->GetRect().w ) );
			myTopSprite->MoveTo( SaturatedSum( myTopRect.x, share, half ), myTopRect.y );
		}
	}
	if( myBottomSprite )
		myBottomSprite->SetRect( myBottomRect );
}

void CSliderSprite::SetZ(int z)
{
	// The parts stay one step apart: z 50 gives the track 50 and the top sprite 49.
	if( myBottomSprite )
		myBottomSprite->SetZ( z );
	if( myTopSprite )
		myTopSprite->SetZ( z - 1 );
}

void CSliderSprite::SetAlpha(int alpha)
{
	myAlpha = static_cast< unsigned char >( alpha & 0xFF );
	if( myBottomSprite )
		myBottomSprite->SetAlpha( alpha );
	if( myTopSprite )
		myTopSprite->SetAlpha( alpha );
}

void CSliderSprite::MoveTo(int x, int y)
{
	if( myBottomSprite == nullptr )
		return;
	// The difference of two ints can need 33 bits, so it is taken in 64. The top rectangle shifts
	// by the same distance and so keeps its place relative to the track.
	const std::int64_t dx = static_cast< std::int64_t >( x ) - myBottomRect.x;
	const std::int64_t dy = static_cast< std::int64_t >( y ) - myBottomRect.y;
	myBottomRect.x = x;
	myBottomRect.y = y;
	if( myTopSprite )
	{
		myTopRect.x = SaturatedSum( myTopRect.x, dx );
		myTopRect.y = SaturatedSum( myTopRect.y, dy );
	}
	UpdateSlider();
}

void CSliderSprite::PlayAnimation(const std::string& name)
{
	if( myBottomSprite )
		myBottomSprite->PlayAnimation( name );
	if( myTopSprite )
		myTopSprite->PlayAnimation( name );
}

void CSliderSprite::SetUseCamera(bool useCamera)
{
	if( myBottomSprite )
		myBottomSprite->SetUseCamera( useCamera );
	if( myTopSprite )
		myTopSprite->SetUseCamera( useCamera );
}

void CSliderSprite::Serialize(CXmlSerializer& xml)
{
	CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;

	if( xml.IsWriting() )
	{
		// The sprite factory needs the kind to read the element back.
		xml.WriteAttribute( "type", CAnyContainer( SpriteTypeToName( GetType() ) ) );
		xml.WriteAttribute( "resize_rect", CAnyContainer( std::string( myResizeRect ? "1" : "0" ) ) );
		WriteRectElement( xml, "BottomRect", myBottomRect );
		WriteRectElement( xml, "TopRect", myTopRect );
		xml.WriteChildValue( myTopSprite ? myTopSprite->GetName() : std::string(), "TopSprite" );
		xml.WriteChildValue( myBottomSprite ? myBottomSprite->GetName() : std::string(), "BottomSprite" );
		xml.WriteChildValue( myValue, "Value" );
		return;
	}

	// Without the attribute the present mode stays.
	if( node->HasAttribute( "resize_rect" ) )
		myResizeRect = CAnyContainerToBool( node->GetAttribute( "resize_rect" ) );
	ReadRectElement( xml, "BottomRect", myBottomRect );
	ReadRectElement( xml, "TopRect", myTopRect );
	std::string topFile;
	std::string bottomFile;
	xml.ReadChildValue( topFile, "TopSprite" );
	xml.ReadChildValue( bottomFile, "BottomSprite" );
	xml.ReadChildValue( myValue, "Value" );

	// The old parts are deleted through the setters first, because the loads below assign the
	// pointers directly and would otherwise leak them.
	SetTopSprite( nullptr );
	SetBottomSprite( nullptr );
	// An empty name is a missing part, not a sprite without a picture.
	if( !bottomFile.empty() )
		myBottomSprite = CSpriteFactory::GetSingleton()->LoadSprite( bottomFile );
	if( !topFile.empty() )
		myTopSprite = CSpriteFactory::GetSingleton()->LoadSprite( topFile );
	if( myBottomSprite )
		myBottomSprite->SetRect( myBottomRect );
	UpdateSlider();
}

} // end of namespace vorn
