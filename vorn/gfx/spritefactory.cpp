#include "vorn/gfx/spritefactory.h"

#include "vorn/gfx/animation/animatedsprite.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/gfx/slidersprite.h"
#include "vorn/gfx/spritecollection.h"
#include "vorn/log.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {

namespace {

// Sprite files name other sprite files (parts of sliders, members of
// collections, backdrops of texts); a file that names itself, directly or
// round about, must not recurse without end.
const int MAX_SPRITE_NESTING = 16;
int ourNesting = 0;

// A file that names itself several times, or a chain of files that each
// name the next several times, multiplies at every level; the sprites made
// for one outermost read are counted, and past the limit the rest stay
// empty.
const int MAX_SPRITES_PER_READ = 4096;
int ourSpritesInRead = 0;

} // end of anonymous namespace

int SpriteTypeFromName(const std::string& name)
{
	for( int type = SPRITE_TYPE_BASE; type <= SPRITE_TYPE_COLLECTION; ++type )
	{
		if( SpriteTypeToName( type ) == name )
			return type;
	}
	return SPRITE_TYPE_BASE;
}

CSprite* CSpriteFactory::CreateSprite(int type)
{
	switch( type )
	{
	case SPRITE_TYPE_BASE: return new CSprite;
	case SPRITE_TYPE_LAYER: return new CSpriteLayer;
	case SPRITE_TYPE_SCREENLAYER: return CScreenLayer::GetSingleton();
	case SPRITE_TYPE_ANIMATED: return new CAnimatedSprite;
	case SPRITE_TYPE_SLIDER: return new CSliderSprite;
	case SPRITE_TYPE_COLLECTION: return new CSpriteCollection;
	default: break;
	}
	std::map< int, SpriteMaker >::const_iterator maker = myMakers.find( type );
	return maker == myMakers.end() ? nullptr : maker->second();
}

void CSpriteFactory::RegisterSpriteKind(int type, SpriteMaker maker)
{
	if( maker != nullptr )
		myMakers[ type ] = maker;
}

CSprite* CSpriteFactory::LoadSpriteFromImage(const std::string& file)
{
	CSprite* sprite = new CSprite( Gfx::LoadImage( file, Gfx::ColorKey() ) );
	sprite->SetParent( CScreenLayer::GetSingleton() );
	sprite->SetName( file );
	return sprite;
}

CSprite* CSpriteFactory::CreateSpriteFromXml(CXmlNode* element)
{
	int type = SPRITE_TYPE_BASE;
	if( element && element->HasAttribute( "type" ) )
		type = SpriteTypeFromName( CAnyContainerCast< std::string >( element->GetAttribute( "type" ) ) );

	if( ourNesting == 0 )
		ourSpritesInRead = 0;
	++ourSpritesInRead;

	CSprite* sprite = nullptr;
	if( ourSpritesInRead > MAX_SPRITES_PER_READ )
	{
		if( ourSpritesInRead == MAX_SPRITES_PER_READ + 1 )
			CLog::GetSingleton()->Warning() << "CSpriteFactory::CreateSpriteFromXml() - sprite files make more than " << MAX_SPRITES_PER_READ << " sprites, making empty sprites instead" << std::endl;
		sprite = new CSprite;
		element = nullptr;
		type = SPRITE_TYPE_BASE;
	}
	else if( ourNesting >= MAX_SPRITE_NESTING )
	{
		CLog::GetSingleton()->Warning() << "CSpriteFactory::CreateSpriteFromXml() - sprite files nest more than " << MAX_SPRITE_NESTING << " deep, making an empty sprite instead" << std::endl;
		sprite = new CSprite;
		element = nullptr;
		type = SPRITE_TYPE_BASE;
	}
	else if( type == SPRITE_TYPE_SCREENLAYER )
	{
		// The caller would hold the screen layer under a counted handle and
		// delete it with the handle.
		CLog::GetSingleton()->Warning() << "CSpriteFactory::CreateSpriteFromXml() - a sprite file cannot give the screen layer, making an empty sprite instead" << std::endl;
		sprite = new CSprite;
		element = nullptr;
		type = SPRITE_TYPE_BASE;
	}
	else
	{
		sprite = CreateSprite( type );
	}

	if( sprite == nullptr )
	{
		CLog::GetSingleton()->Warning() << "CSpriteFactory::CreateSpriteFromXml() - cannot make a sprite of type \"" << SpriteTypeToName( type ) << "\", making an empty sprite instead" << std::endl;
		sprite = new CSprite;
		element = nullptr;
		type = SPRITE_TYPE_BASE;
	}

	int sizeX = -1;
	int sizeY = -1;
	if( element )
	{
		CXmlSerializer xml( element, CXmlSerializer::MODE_READ );
		++ourNesting;
		sprite->Serialize( xml );
		--ourNesting;
		if( const CXmlNode* resize = xml.GetChild( "Resize" ) )
		{
			if( resize->HasAttribute( "size_x" ) )
				sizeX = CAnyContainerToInt( resize->GetAttribute( "size_x" ) );
			if( resize->HasAttribute( "size_y" ) )
				sizeY = CAnyContainerToInt( resize->GetAttribute( "size_y" ) );
		}
	}

	if( sizeX != -1 && sizeY != -1 )
		sprite->Resize( sizeX, sizeY );

	if( type != SPRITE_TYPE_SLIDER && type != SPRITE_TYPE_COLLECTION )
		sprite->SetParent( CScreenLayer::GetSingleton() );
	return sprite;
}

CSprite* CSpriteFactory::LoadSpriteFromXml(const std::string& file)
{
	CXmlNode* root = LoadXmlTree( file );
	CSprite* sprite = CreateSpriteFromXml( root );
	if( sprite )
		sprite->SetName( file );
	ReleaseXmlNode( root );
	return sprite;
}

CSprite* CSpriteFactory::LoadSprite(const std::string& file)
{
	if( file.size() >= 3 && file.compare( file.size() - 3, 3, "xml" ) == 0 )
		return LoadSpriteFromXml( file );
	return LoadSpriteFromImage( file );
}

} // end of namespace vorn
