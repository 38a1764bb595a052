#include "quillo_full/utils/colorcollection.h"

#include <algorithm>

#include "vorn/utils/random/random.h"
#include "vorn/utils/xml/xmlserializer.h"
#include "vorn/utils/xml/xmlvaluerange.h"

namespace quillo {

namespace {

Color OpaqueBlack()
{
	return Color( 0, 0, 0, 255 );
}

// The index within 0 .. count: an index set from outside the list must not
// step off it, and one past the end steps back to the last colour.
int Limited( int current, int count )
{
	return std::clamp( current, 0, count );
}

} // end of anonymous namespace

void CColorCollection::Serialize( vorn::CXmlSerializer& xml )
{
	if( xml.IsWriting() )
	{
		xml.WriteChildValue( myCurrent, "CurrentColor" );
		for( const Color& color : myColors )
			xml.WriteChildObject( color, "Color" );
		return;
	}

	vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;
	myColors.clear();
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		vorn::CXmlNode* child = node->GetChild( i );
		if( child->GetName() != "Color" )
			continue;
		Color color = OpaqueBlack();
		ReadCheckedColor( xml, child, color );
		myColors.push_back( color );
	}
	// The game writes the index of one of the colours written with it; the
	// index held stays within the new list.
	const int last = std::max( static_cast< int >( myColors.size() ) - 1, 0 );
	vorn::ReadRangedChildValue( xml, myCurrent, "CurrentColor", vorn::CValueRange< int >{ 0, last } );
	myCurrent = std::clamp( myCurrent, 0, last );
}

Color CColorCollection::NextColor()
{
	if( myColors.empty() )
		return OpaqueBlack();
	const int count = static_cast< int >( myColors.size() );
	myCurrent = ( Limited( myCurrent, count ) + 1 ) % count;
	return myColors[ static_cast< std::size_t >( myCurrent ) ];
}

Color CColorCollection::PrevColor()
{
	if( myColors.empty() )
		return OpaqueBlack();
	const int count = static_cast< int >( myColors.size() );
	myCurrent = Limited( myCurrent, count ) - 1;
	if( myCurrent < 0 )
		myCurrent += count;
	return myColors[ static_cast< std::size_t >( myCurrent ) ];
}

Color CColorCollection::RandomColor()
{
	if( myColors.empty() )
		return OpaqueBlack();
	myCurrent = vorn::RandomInt( 0, static_cast< int >( myColors.size() ) - 1 );
	return myColors[ static_cast< std::size_t >( myCurrent ) ];
}

Color CColorCollection::GetCurrentColor() const
{
	if( myCurrent >= 0 && myCurrent < static_cast< int >( myColors.size() ) )
		return myColors[ static_cast< std::size_t >( myCurrent ) ];
	return OpaqueBlack();
}

} // end of namespace quillo
