/*
 * Holds a brush's pictures, stamping values and stroke state, and reads and writes its settings as
 * XML. Reading replaces the pictures, derives the size from them, hands them the mixer and then
 * takes the stamping values. The stroke walk in brushdrawing.cpp uses these settings and keeps its
 * dash counter, leftover distance and angle here between segments.
 */
#include "vorn/gfx/brush/brush.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <map>
#include <sstream>

#include "vorn/gfx/brush/colormixer.h"
#include "vorn/gfx/brush/imagebuffersampling.h"
#include "vorn/gfx/imagebuffer.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {

namespace {

bool ReadFloat(const std::string& text, float& value)
{
	std::istringstream stream( text );
	// The classic locale makes the point the decimal separator whatever the program's global
	// locale is, so brush files read the same everywhere.
	stream.imbue( std::locale::classic() );
	// A failed extraction can set its target to 0, so the number goes into a local first and value
	// is left as it was on failure.
	float read = 0;
	if( !( stream >> read ) )
		return false;
	value = read;
	return true;
}

void ReadFloatAttribute(const CXmlNode* node, const std::string& name, float& value)
{
	if( node->HasAttribute( name ) )
		ReadFloat( AnyToString( node->GetAttribute( name ) ), value );
}

} // end of anonymous namespace

CBrush::CBrush() :
	myScatter( 0, 0 ),
	myAngleJitter( 0 ),
	myStep( 0 ),
	mySpacing( 0 ),
	myDashCounter( 0 ),
	myRotateByVelocity( false ),
	myVelocityAngle( 0 ),
	myMaxTurn( 0.2f ),
	myLeftover( 0 ),
	myMixerType( COLOR_MIXER_QUILLO ),
	myWidth( 20 ),
	myHeight( 20 ),
	myColor( 255, 255, 255, 255 ),
	myStepWarned( false )
{
}

CBrush::~CBrush()
{
	myImages.clear();
	myCurrentImage = nullptr;
}

void CBrush::SetColor(const CColor< unsigned char >& color)
{
	myColor = color;
	if( myColor.a == 0 )
		myColor.a = 255;
}

math::CVector2< int > CBrush::GetSize() const
{
	return math::CVector2< int >( static_cast< int >( myWidth + 0.5f ), static_cast< int >( myHeight + 0.5f ) );
}

math::CVector2< int > CBrush::GetHalfSize() const
{
	// Rounded from the exact half, not from the rounded full size: a width of 21 gives 10.5 and so
	// 11, where halving the integer would give 10.
	return math::CVector2< int >( static_cast< int >( myWidth * 0.5f + 0.5f ), static_cast< int >( myHeight * 0.5f + 0.5f ) );
}

int CBrush::GetRadius() const
{
	const math::CVector2< int > half = GetHalfSize();
	return std::max( half.x, half.y );
}

void CBrush::SetSize(float width, float height)
{
	myWidth = width;
	myHeight = height;
}

void CBrush::AddImage(CBrushImage* image)
{
	if( image == nullptr )
		return;
	image->SetMixer( GetColorMixer( myMixerType ) );
	myImages.push_back( ImagePtr( image ) );
	if( !myCurrentImage.IsValid() )
		myCurrentImage = myImages.front();
}

void CBrush::SelectImage(int index)
{
	if( index >= 0 && index < static_cast< int >( myImages.size() ) )
		myCurrentImage = myImages[ static_cast< std::size_t >( index ) ];
}

// Answers true on the first call and false on later ones, so the caller logs the warning once per
// brush, not once per segment.
bool CBrush::TakeStepWarning()
{
	const bool first = !myStepWarned;
	myStepWarned = true;
	return first;
}

void CBrush::ApplyMixer()
{
	const IColorMixer* mixer = GetColorMixer( myMixerType );
	for( ImagePtr& image : myImages )
		image->SetMixer( mixer );
}

void CBrush::Serialize(CXmlSerializer& xml)
{
	CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;

	if( xml.IsReading() )
	{
		if( node->HasAttribute( "type" ) )
			myMixerType = ColorMixerNameToType( AnyToString( node->GetAttribute( "type" ) ) );

		// Both the list and the current picture are dropped, since the current one is a separate
		// handle and would otherwise keep a picture of the old list in use.
		myImages.clear();
		myCurrentImage = nullptr;
		int widest = 0;
		int tallest = 0;
		// A file named again is the same picture again: it is loaded once,
		// and the brush holds one more handle to it rather than a copy of
		// its pixels per entry.
		std::map< std::string, ImagePtr > pictureOfFile;
		for( int i = 0; i < node->GetChildCount(); ++i )
		{
			const CXmlNode* child = node->GetChild( i );
			if( child == nullptr || child->GetName() != "BrushImage" )
				continue;
			const std::string file = child->HasAttribute( "image_file" ) ? AnyToString( child->GetAttribute( "image_file" ) ) : "";
			const std::map< std::string, ImagePtr >::const_iterator known = pictureOfFile.find( file );
			// A repeated file still adds an entry, which counts when a picture is chosen by random
			// index: files a, b, a load two pictures but give three entries, two of them a.
			if( known != pictureOfFile.end() )
			{
				myImages.push_back( known->second );
				continue;
			}
			CBrushImage* image = new CBrushImage;
			image->SetImage( LoadImageBuffer( file ) );
			widest = std::max( widest, image->GetWidth() );
			tallest = std::max( tallest, image->GetHeight() );
			myImages.push_back( ImagePtr( image ) );
			pictureOfFile.emplace( file, myImages.back() );
		}

		// The diagonal of the largest picture, so that every turned picture
		// fits.
		const float diagonal = std::sqrt( static_cast< float >( widest ) * widest + static_cast< float >( tallest ) * tallest );
		// The largest width and height may come from different pictures: 30 by 10 and 20 by 40
		// give the diagonal of 30 by 40, which is 50. Without pictures both sizes are 0 here.
		myWidth = diagonal;
		myHeight = diagonal;
		if( !myImages.empty() )
			myCurrentImage = myImages.front();
		// Pictures made in the loop went into the list without a mixer, so this has to follow both
		// the loop and the reading of the type.
		ApplyMixer();

		if( const CXmlNode* scatter = xml.GetChild( "ScatterVector" ) )
		{
			ReadFloatAttribute( scatter, "x", myScatter.x );
			ReadFloatAttribute( scatter, "y", myScatter.y );
		}
		xml.ReadChildValue( myAngleJitter, "AngleJitter" );
		xml.ReadChildValue( myStep, "Repeat" );
		xml.ReadChildValue( mySpacing, "Spacing" );
		xml.ReadChildValue( myRotateByVelocity, "RotateBasedOnVelocity" );

		// The scatter widens the area a stamp can cover. It is added to the diagonal just
		// assigned, so reading again does not pile it up: a diagonal of 50 and a scatter x of 5
		// give a width of 55 each time.
		myWidth += myScatter.x;
		myHeight += myScatter.y;
		// Clears what an earlier stroke left behind. An angle of 0 also tells the stroke walk to
		// take over the first direction of travel at once instead of turning toward it by limited
		// steps.
		myDashCounter = 0;
		myLeftover = 0;
		myVelocityAngle = 0;
	}
	else
	{
		xml.WriteAttribute( "type", ColorMixerTypeToName( myMixerType ) );
		for( const ImagePtr& image : myImages )
		{
			xml.StartNode( "BrushImage" );
			// Writes the name held by the picture's source, which reading passes to
			// LoadImageBuffer again. A picture without a source still gets its element, only
			// without the attribute.
			if( image.IsValid() && image->GetSource() )
				xml.WriteAttribute( "image_file", image->GetSource()->name );
			xml.EndNode( "BrushImage" );
		}
		xml.StartNode( "ScatterVector" );
		xml.WriteAttribute( "x", myScatter.x );
		xml.WriteAttribute( "y", myScatter.y );
		xml.EndNode( "ScatterVector" );
		xml.WriteChildValue( myAngleJitter, "AngleJitter" );
		xml.WriteChildValue( myStep, "Repeat" );
		xml.WriteChildValue( mySpacing, "Spacing" );
		xml.WriteChildValue( myRotateByVelocity, "RotateBasedOnVelocity" );
	}
}

CBrush* NewBrushFromFile(const std::string& file)
{
	CBrush* brush = new CBrush;
	// The load result is not looked at: the brush is returned either way, so callers tell a brush
	// without pictures by IsEmpty rather than by a null pointer.
	LoadObjectFromXmlFile( *brush, file, "Brush" );
	return brush;
}

} // end of namespace vorn
