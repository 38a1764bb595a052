#include "vorn/gfx/screenlayerimmediatemode.h"

#include <algorithm>

#include "vorn/gfx/gfx.h"

namespace vorn {

CScreenLayerImmediateMode::CScreenLayerImmediateMode() :
	myRedrawNeeded( false ),
	myScreen( Gfx::GetScreen() ),
	myScreenSprite( new CScreenSprite( Gfx::GetScreen() ) )
{
}

CScreenLayerImmediateMode::~CScreenLayerImmediateMode()
{
	delete myScreenSprite;
}

void CScreenLayerImmediateMode::AddSprite(CSprite* sprite)
{
	if( sprite == nullptr )
		return;
	myRedrawNeeded = true;
	std::list< CSprite* >::iterator i = mySprites.begin();
	while( i != mySprites.end() && ( *i )->GetZ() < sprite->GetZ() )
		++i;
	mySprites.insert( i, sprite );
}

void CScreenLayerImmediateMode::RemoveSprite(CSprite* sprite)
{
	myRedrawNeeded = true;
	std::list< CSprite* >::iterator found = std::find( mySprites.begin(), mySprites.end(), sprite );
	if( found != mySprites.end() )
		mySprites.erase( found );
	// A destroyed hidden sprite must not stay behind in the hidden list.
	found = std::find( myHiddenSprites.begin(), myHiddenSprites.end(), sprite );
	if( found != myHiddenSprites.end() )
		myHiddenSprites.erase( found );
}

void CScreenLayerImmediateMode::SortSprites()
{
	myRedrawNeeded = true;
	mySprites.sort( []( const CSprite* a, const CSprite* b ) { return a->GetZ() < b->GetZ(); } );
}

void CScreenLayerImmediateMode::HideSprite(CSprite* sprite)
{
	myRedrawNeeded = true;
	std::list< CSprite* >::iterator found = std::find( mySprites.begin(), mySprites.end(), sprite );
	if( found != mySprites.end() )
		mySprites.erase( found );
	myHiddenSprites.push_back( sprite );
}

void CScreenLayerImmediateMode::ShowSprite(CSprite* sprite)
{
	std::list< CSprite* >::iterator found = std::find( myHiddenSprites.begin(), myHiddenSprites.end(), sprite );
	if( found == myHiddenSprites.end() )
		return;
	myHiddenSprites.erase( found );
	AddSprite( sprite );
}

bool CScreenLayerImmediateMode::DrawAll(CSprite* target)
{
	if( mySprites.empty() )
		return false;
	for( std::list< CSprite* >::reverse_iterator i = mySprites.rbegin(); i != mySprites.rend(); ++i )
		( *i )->Draw( target );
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
	std::list< CSprite* > sprites;
	sprites.swap( mySprites );
	for( CSprite* sprite : sprites )
		sprite->SetParent( nullptr );
	for( CSprite* sprite : myHiddenSprites )
		sprite->ForgetLayer( layer );
	myHiddenSprites.clear();
}

} // end of namespace vorn
