/*
 * Keeps a level's background as a loaded picture, one sprite drawn from a collection of drawings,
 * and a list of elements to which pin and script calls are forwarded. Reading fills the data first
 * and makes the handler's own two sprites afterwards. Drawings added with a sprite of their own
 * join the same collection but are also noted in a second, non-owning list, which decides what the
 * erasing questions and a redraw take into account.
 */
#include "quillo_full/backgroundhandler.h"

#include <algorithm>

#include "quillo_full/backgroundelement.h"
#include "quillo_full/drawingrasterizer.h"
#include "quillo_full/leveldrawingcheck.h"
#include "quillo_full/levelsprite.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/quillodrawingdata.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

const int DRAWN_BACKGROUND_DEPTH = 105;

} // end of anonymous namespace

CBackgroundHandler::CBackgroundHandler() :
	myDrawings( nullptr ),
	myElements( new CBackgroundElementList )
{
}

CBackgroundHandler::~CBackgroundHandler()
{
	// Clear leaves a fresh element list behind, so that one is deleted as well.
	Clear();
	delete myElements;
}

CQuilloDrawingDataCollection* CBackgroundHandler::Drawings()
{
	if( myDrawings == nullptr )
		myDrawings = new CQuilloDrawingDataCollection;
	return myDrawings;
}

void CBackgroundHandler::Clear()
{
	delete myDrawings;
	myDrawings = nullptr;
	myDrawnBackgroundSprite = nullptr;
	// These point into the collection just deleted, so they must go with it; a stale address could
	// match a new drawing and keep it out of the drawn background.
	myDrawingsWithSprites.clear();
	myBackgroundSprite = nullptr;
	delete myElements;
	// Replaced rather than left null: the forwarding methods and GetElements use the list without
	// a test.
	myElements = new CBackgroundElementList;
	myExtraSprites.clear();
}

void CBackgroundHandler::Serialize( vorn::CXmlSerializer& xml )
{
	if( xml.GetCurrentNode() == nullptr )
		return;
	if( xml.IsWriting() )
	{
		// Drawings() creates an empty collection when there is none, so there is an object to
		// write. Which drawings had sprites of their own is not written; after reading, all of
		// them belong to the drawn background.
		xml.WriteChildObject( *Drawings(), "BackgroundDrawingData" );
		const std::string file = myBackgroundSprite.IsValid() ? myBackgroundSprite->GetName() : std::string();
		xml.WriteChildValue( file, "BackgroundFile" );
		xml.WriteChildObject( *myElements, "BackgroundHandler" );
		return;
	}

	Clear();
	std::string file;
	xml.ReadChildObject( *Drawings(), "BackgroundDrawingData" );
	DropDamagedLevelDrawings( *Drawings() );
	xml.ReadChildValue( file, "BackgroundFile" );
	xml.ReadChildObject( *myElements, "BackgroundHandler" );

	myBackgroundSprite = LoadLevelSprite( file, "CBackgroundHandler::Serialize" );
	if( myBackgroundSprite.IsValid() )
		myBackgroundSprite->SetStaysPut( true );
	if( !myDrawings->GetDrawings().empty() )
		myDrawnBackgroundSprite = CreateDrawing( myDrawings, 1 );
	if( myDrawnBackgroundSprite.IsValid() )
		myDrawnBackgroundSprite->SetStaysPut( true );
}

void CBackgroundHandler::AddBackgroundDrawing( CQuilloDrawingData* drawing, const vorn::CSmartPtr< vorn::CSprite >& sprite )
{
	if( sprite.IsValid() )
	{
		myExtraSprites.push_back( sprite );
		myDrawingsWithSprites.push_back( drawing );
	}
	else if( !myDrawnBackgroundSprite.IsValid() )
	{
		const COptionsGameplay& options = GameplayOptions();
		vorn::CSprite* surface = new vorn::CSprite( vorn::Gfx::NewBuffer( options.screenWidth, options.screenHeight ) );
		surface->SetParent( vorn::CScreenLayer::GetSingleton() );
		surface->MoveTo( 0, 0 );
		surface->SetZ( DRAWN_BACKGROUND_DEPTH );
		surface->SetStaysPut( true );
		myDrawnBackgroundSprite = surface;
	}
	if( drawing != nullptr )
		Drawings()->GetDrawings().push_back( drawing );
}

bool CBackgroundHandler::IsInDrawnBackground( const CQuilloDrawingData* drawing ) const
{
	return std::find( myDrawingsWithSprites.begin(), myDrawingsWithSprites.end(), drawing ) == myDrawingsWithSprites.end();
}

// With one drawing that must stay and one that may go, this answers false while
// HoldsErasableInDrawnBackground answers true. With no drawings it is the other way round.
// Drawings with sprites of their own count in neither.
bool CBackgroundHandler::IsDrawnBackgroundErasable() const
{
	if( myDrawings == nullptr )
		return true;
	const std::vector< CQuilloDrawingData* >& drawings = myDrawings->GetDrawings();
	return std::all_of( drawings.begin(), drawings.end(),
		[ this ]( const CQuilloDrawingData* drawing ) { return !IsInDrawnBackground( drawing ) || IsWhollyErasable( drawing ); } );
}

bool CBackgroundHandler::HoldsErasableInDrawnBackground() const
{
	if( myDrawings == nullptr )
		return false;
	// Reading and adding keep single drawings only: a collection read is
	// taken apart into its members.
	const std::vector< CQuilloDrawingData* >& drawings = myDrawings->GetDrawings();
	return std::any_of( drawings.begin(), drawings.end(),
		[ this ]( const CQuilloDrawingData* drawing ) { return IsInDrawnBackground( drawing ) && drawing->IsErasable(); } );
}

void CBackgroundHandler::RedrawDrawnBackground()
{
	if( myDrawings == nullptr || !myDrawnBackgroundSprite.IsValid() )
		return;
	// The drawings that show in sprites of their own stay out, or they
	// would show twice. The picture refers to the members without owning
	// them.
	CQuilloDrawingDataCollection shown;
	shown.SetMoveByOffset( myDrawings->GetMoveByOffset() );
	for( CQuilloDrawingData* drawing : myDrawings->GetDrawings() )
	{
		if( IsInDrawnBackground( drawing ) )
			shown.GetDrawings().push_back( drawing );
	}
	const vorn::CSmartPtr< vorn::CSprite > old = myDrawnBackgroundSprite;
	// With nothing left to show the sprite becomes null, and later redraws return early until
	// AddBackgroundDrawing makes a new surface or a level is read.
	myDrawnBackgroundSprite = shown.GetDrawings().empty() ? vorn::CSmartPtr< vorn::CSprite >() : CreateDrawing( &shown, 1 );
	// Emptied before the local collection is destroyed, so that its destructor finds none of the
	// borrowed drawings, which the handler still needs.
	shown.GetDrawings().clear();
	if( myDrawnBackgroundSprite.IsValid() )
	{
		myDrawnBackgroundSprite->SetZ( old->GetZ() );
		myDrawnBackgroundSprite->SetStaysPut( true );
	}
}

void CBackgroundHandler::OnUserPinPlaced()
{
	myElements->OnUserPinPlaced();
}

void CBackgroundHandler::AddElement( const std::string& file, const std::string& id )
{
	myElements->AddElement( file, id );
}

void CBackgroundHandler::HideElement( const std::string& id )
{
	myElements->HideElement( id );
}

void CBackgroundHandler::ShowElement( const std::string& id )
{
	myElements->ShowElement( id );
}

} // end of namespace quillo
