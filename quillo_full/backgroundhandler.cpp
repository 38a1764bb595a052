#include "quillo_full/backgroundhandler.h"

#include "quillo_full/backgroundelement.h"
#include "quillo_full/drawingrasterizer.h"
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
	myBackgroundSprite = nullptr;
	delete myElements;
	myElements = new CBackgroundElementList;
	myExtraSprites.clear();
}

void CBackgroundHandler::Serialize( vorn::CXmlSerializer& xml )
{
	if( xml.GetCurrentNode() == nullptr )
		return;
	if( xml.IsWriting() )
	{
		xml.WriteChildObject( *Drawings(), "BackgroundDrawingData" );
		const std::string file = myBackgroundSprite.IsValid() ? myBackgroundSprite->GetName() : std::string();
		xml.WriteChildValue( file, "BackgroundFile" );
		xml.WriteChildObject( *myElements, "BackgroundHandler" );
		return;
	}

	Clear();
	std::string file;
	xml.ReadChildObject( *Drawings(), "BackgroundDrawingData" );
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
