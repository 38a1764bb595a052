/*
 * Passes calls such as moving, turning and fading on to a list of member sprites. Each entry pairs
 * a shared handle with an offset, set when the member is added or read from XML, and MoveTo
 * rebuilds the member's centre from it. Serialize writes the members below the collection's own
 * XML node and gets them back through CSpriteFactory.
 */
#include "vorn/gfx/spritecollection.h"

#include "vorn/gfx/rectxml.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/log.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {

namespace {

const float DEGREES_PER_RADIAN = 57.29578f;

} // end of anonymous namespace

CSpriteCollection::CSpriteCollection() :
	CSprite()
{
}

CSpriteCollection::~CSpriteCollection()
{
	myEntries.clear();
}

void CSpriteCollection::AddSprite(const CSmartPtr< CSprite >& sprite)
{
	if( !sprite.IsValid() )
		return;
	SpriteEntry entry;
	entry.sprite = sprite;
	// The offset is taken from where both stand now: with the collection at (100, 50) and the
	// member's centre at (130, 40) it is (30, -10), and MoveTo( 200, 50 ) then puts that centre at
	// (230, 40).
	const math::CVector2< float > centre = sprite->GetCenterPos();
	entry.offset = math::CVector2< float >( centre.x - static_cast< float >( GetX() ), centre.y - static_cast< float >( GetY() ) );
	myEntries.push_back( entry );
}

void CSpriteCollection::RemoveSprite(const CSmartPtr< CSprite >& sprite)
{
	// Read once, since the handle passed in may itself lie in myEntries, which the loop
	// overwrites.
	CSprite* member = sprite.Get();
	for( std::size_t i = 0; i < myEntries.size(); )
	{
		if( myEntries[ i ].sprite.Get() == member )
		{
			// i does not advance after a removal, so the entry moved into the gap is tested too.
			if( i + 1 != myEntries.size() )
				myEntries[ i ] = myEntries.back();
			myEntries.pop_back();
		}
		else
		{
			++i;
		}
	}
}

void CSpriteCollection::SetInLayer(bool inLayer)
{
	for( SpriteEntry& entry : myEntries )
		if( entry.sprite.IsValid() )
			entry.sprite->SetInLayer( inLayer );
}

void CSpriteCollection::SetRotation(float radians)
{
	for( SpriteEntry& entry : myEntries )
		if( entry.sprite.IsValid() )
			entry.sprite->SetRotation( radians );
	// A quarter turn, about 1.5708 radians, is stored as 270 degrees.
	myRotationDegrees = 360.0f - radians * DEGREES_PER_RADIAN;
}

void CSpriteCollection::SetAlpha(int alpha)
{
	for( SpriteEntry& entry : myEntries )
		if( entry.sprite.IsValid() )
			entry.sprite->SetAlpha( alpha );
}

void CSpriteCollection::MoveTo(int x, int y)
{
	if( x == GetX() && y == GetY() )
		return;
	// Centres come from the stored offset, not from adding the step moved, so rounding does not
	// build up over many moves.
	for( SpriteEntry& entry : myEntries )
	{
		if( entry.sprite.IsValid() )
			entry.sprite->SetCenterPos( math::CVector2< float >( static_cast< float >( x ) + entry.offset.x, static_cast< float >( y ) + entry.offset.y ) );
	}
	myRect.x = x;
	myRect.y = y;
}

void CSpriteCollection::PlayAnimation(const std::string& name)
{
	for( SpriteEntry& entry : myEntries )
		if( entry.sprite.IsValid() )
			entry.sprite->PlayAnimation( name );
}

void CSpriteCollection::SetUseCamera(bool useCamera)
{
	for( SpriteEntry& entry : myEntries )
		if( entry.sprite.IsValid() )
			entry.sprite->SetUseCamera( useCamera );
}

void CSpriteCollection::Serialize(CXmlSerializer& xml)
{
	CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;

	if( xml.IsWriting() )
	{
		// CSpriteFactory reads this name to choose the class to create.
		xml.WriteAttribute( "type", CAnyContainer( SpriteTypeToName( GetType() ) ) );
		for( SpriteEntry& entry : myEntries )
		{
			if( !entry.sprite.IsValid() )
				continue;
			xml.StartNode( "SpriteEntry" );
			xml.GetCurrentNode()->AddChild( ObjectToXmlNode( *entry.sprite, "Sprite" ) );
			// Holds the offset from the collection, not a screen position.
			WriteFloatPointElement( xml, "CenterPos", entry.offset.x, entry.offset.y );
			xml.EndNode( "SpriteEntry" );
		}
		return;
	}

	myEntries.clear();
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		CXmlNode* entryNode = node->GetChild( i );
		if( entryNode == nullptr || entryNode->GetName() != "SpriteEntry" )
			continue;

		SpriteEntry entry;
		// If an entry names several sprites, the last one read is kept.
		for( int j = 0; j < entryNode->GetChildCount(); ++j )
		{
			CXmlNode* child = entryNode->GetChild( j );
			if( child == nullptr )
				continue;
			if( child->GetName() == "Sprite" )
			{
				// A member that is itself a collection leads back into this method, one nesting
				// level deeper.
				entry.sprite = CSpriteFactory::GetSingleton()->CreateSpriteFromXml( child );
			}
			else if( child->GetName() == "SpriteFile" )
			{
				entry.sprite = CSpriteFactory::GetSingleton()->LoadSprite( child->GetContent() );
			}
			else if( child->GetName() == "CenterPos" )
			{
				if( child->HasAttribute( "x" ) )
					entry.offset.x = CAnyContainerToFloat( child->GetAttribute( "x" ) );
				if( child->HasAttribute( "y" ) )
					entry.offset.y = CAnyContainerToFloat( child->GetAttribute( "y" ) );
			}
		}

		// Every forwarding operation needs a member.
		if( !entry.sprite.IsValid() )
		{
			CLog::GetSingleton()->Warning() << "CSpriteCollection::Serialize() - a \"SpriteEntry\" without \"Sprite\" or \"SpriteFile\" is left out" << std::endl;
			continue;
		}
		myEntries.push_back( entry );
	}
}

} // end of namespace vorn
