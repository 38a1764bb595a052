#include "vorn/gfx/screenlayerimmediatemode.h"

#include "vorn/gfx/gfx.h"

namespace vorn {

namespace {

// How many sprites ahead of the one drawing their objects and pictures are
// fetched: far enough for a fetch from memory to arrive in time.
const size_t SPRITE_FETCH_AHEAD = 8;
const size_t PICTURE_FETCH_AHEAD = 4;

} // namespace

CScreenLayerImmediateMode::CScreenLayerImmediateMode() :
	myRedrawNeeded( false ),
	myDrawOrderStale( true ),
	myScreen( Gfx::GetScreen() ),
	myScreenSprite( new CScreenSprite( Gfx::GetScreen() ) )
{
}

CScreenLayerImmediateMode::~CScreenLayerImmediateMode()
{
	delete myScreenSprite;
}

bool CScreenLayerImmediateMode::Take(CSprite* sprite, SpriteList& list, SpritePlaces& places)
{
	const SpritePlaces::iterator place = places.find( sprite );
	if( place == places.end() )
		return false;
	list.erase( place->second );
	places.erase( place );
	return true;
}

void CScreenLayerImmediateMode::Insert(CSprite* sprite)
{
	// Shown sprites stand in order of depth, a new one after those of its
	// own depth.
	SpriteList::iterator i = mySprites.begin();
	while( i != mySprites.end() && ( *i )->GetZ() < sprite->GetZ() )
		++i;
	myPlaces[ sprite ] = mySprites.insert( i, sprite );
	myDrawOrderStale = true;
}

void CScreenLayerImmediateMode::AddSprite(CSprite* sprite)
{
	if( sprite == nullptr )
		return;
	myRedrawNeeded = true;
	// A sprite is drawn once however often it is added.
	Take( sprite, mySprites, myPlaces );
	Insert( sprite );
}

void CScreenLayerImmediateMode::RemoveSprite(CSprite* sprite)
{
	myRedrawNeeded = true;
	myDrawOrderStale = true;
	Take( sprite, mySprites, myPlaces );
	// A destroyed hidden sprite must not stay behind in the hidden list.
	Take( sprite, myHiddenSprites, myHiddenPlaces );
}

void CScreenLayerImmediateMode::SortSprites()
{
	myRedrawNeeded = true;
	myDrawOrderStale = true;
	// Sorting moves the list's nodes, so the places stay valid.
	mySprites.sort( []( const CSprite* a, const CSprite* b ) { return a->GetZ() < b->GetZ(); } );
}

void CScreenLayerImmediateMode::HideSprite(CSprite* sprite)
{
	myRedrawNeeded = true;
	myDrawOrderStale = true;
	Take( sprite, mySprites, myPlaces );
	if( myHiddenPlaces.count( sprite ) == 0 )
		myHiddenPlaces[ sprite ] = myHiddenSprites.insert( myHiddenSprites.end(), sprite );
}

void CScreenLayerImmediateMode::ShowSprite(CSprite* sprite)
{
	if( !Take( sprite, myHiddenSprites, myHiddenPlaces ) )
		return;
	AddSprite( sprite );
}

bool CScreenLayerImmediateMode::DrawAll(CSprite* target)
{
	if( mySprites.empty() )
		return false;
	if( myDrawOrderStale )
	{
		myDrawOrder.assign( mySprites.rbegin(), mySprites.rend() );
		myDrawOrderStale = false;
	}
	const size_t count = myDrawOrder.size();
	// The first sprites that stay put are marked to the screen as such.
	bool staying = target == myScreenSprite;
	for( size_t i = 0; i < count; ++i )
	{
		if( staying && !myDrawOrder[ i ]->StaysPut() )
		{
			staying = false;
			if( i > 0 )
				myScreen->EndStaticLayers();
		}
		if( i + SPRITE_FETCH_AHEAD < count )
		{
			// What a draw reads of a sprite lies in its first two lines.
			const char* ahead = reinterpret_cast< const char* >( myDrawOrder[ i + SPRITE_FETCH_AHEAD ] );
			__builtin_prefetch( ahead );
			__builtin_prefetch( ahead + 64 );
		}
		if( i + PICTURE_FETCH_AHEAD < count )
		{
			CSprite* ahead = myDrawOrder[ i + PICTURE_FETCH_AHEAD ];
			__builtin_prefetch( ahead->GetImageOf( ahead ) );
		}
		myDrawOrder[ i ]->Draw( target );
	}
	if( staying )
		myScreen->EndStaticLayers();
	myScreen->AddDirtyRect( myScreen->GetRect() );
	return true;
}

void CScreenLayerImmediateMode::Update()
{
	myScreen = Gfx::GetScreen();
	const CRect< int > screenRect = myScreen->GetRect();
	if( myScreenSprite->GetRect() != screenRect || myScreenSprite->GetImageOf( myScreenSprite ) != myScreen )
	{
		myScreenSprite->Retarget( myScreen );
		myRedrawNeeded = true;
	}
	if( myRedrawNeeded )
		DrawAll( myScreenSprite );
}

void CScreenLayerImmediateMode::DetachSprites(CSpriteLayer* layer)
{
	SpriteList sprites;
	sprites.swap( mySprites );
	myPlaces.clear();
	myDrawOrderStale = true;
	for( CSprite* sprite : sprites )
		sprite->SetParent( nullptr );
	SpriteList hidden;
	hidden.swap( myHiddenSprites );
	myHiddenPlaces.clear();
	for( CSprite* sprite : hidden )
		sprite->ForgetLayer( layer );
}

} // end of namespace vorn
