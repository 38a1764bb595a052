/*
 * Reads background elements from level XML and switches them between shown and hidden, at the
 * first pin or at a script's call. The list owns the elements and passes calls on to them. An
 * element keeps its data (mode, file name, drawings) apart from the sprites made from it, so one
 * that starts hidden can wait until FadeIn builds its sprites. The hidden flag makes a repeated
 * FadeIn or FadeOut do nothing.
 */
#include "quillo_full/backgroundelement.h"

#include "quillo_full/deathtoasprite.h"
#include "quillo_full/drawingrasterizer.h"
#include "quillo_full/leveldrawingcheck.h"
#include "quillo_full/levelsprite.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/quillodrawingdata.h"
#include "quillo_full/slowdrawer.h"
#include "vorn/gfx/animation/externalanimator.h"
#include "vorn/gfx/animation/spritemaskers.h"
#include "vorn/utils/filesystem/datafile.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

// Indexed by the BACKGROUND_ codes, so the order must match the enum; level XML stores these
// names.
const char* const MODE_NAMES[] = { "show_always", "show_after_userpin", "hide_after_userpin", "hidden" };
const int MODE_COUNT = 4;

// Elements fade over a second; a faded-out sprite goes a little after its
// fade has ended.
const unsigned int FADE_TIME = 1000;
const unsigned int RELEASE_TIME = 1150;
// The progressive drawing's time when progressive drawing ends.
const unsigned int DEFAULT_SLOW_DRAWING_TIME = 2000;

void FadeAlpha( vorn::CSprite* sprite, unsigned char target )
{
	// The animator ends with the sprite, whenever that goes.
	new vorn::CExternalAnimator( new vorn::CSpriteSetAlphaUpdator( sprite, target, 1 ), FADE_TIME, "t", true );
}

// The sprite goes to DeleteSpriteLater for 1150 ms, 150 more than the fade takes, while the member
// is emptied at once. An element shown again in the meantime thus gets a new sprite of its own.
void FadeOutAndRelease( vorn::CSmartPtr< vorn::CSprite >& sprite )
{
	if( !sprite.IsValid() )
		return;
	FadeAlpha( sprite.Get(), 0 );
	DeleteSpriteLater( sprite, RELEASE_TIME );
	sprite = nullptr;
}

} // end of anonymous namespace

const char* BackgroundModeToName( int mode )
{
	return mode >= 0 && mode < MODE_COUNT ? MODE_NAMES[ mode ] : "";
}

int BackgroundModeFromName( const std::string& name )
{
	for( int mode = 0; mode < MODE_COUNT; ++mode )
		if( name == MODE_NAMES[ mode ] )
			return mode;
	return BACKGROUND_SHOW_ALWAYS;
}

//-----------------------------------------------------------------------------

CBackgroundDrawingDataImage::CBackgroundDrawingDataImage() :
	myMode( BACKGROUND_SHOW_ALWAYS ),
	myPinHandled( false ),
	myHidden( true ),
	myDrawings( nullptr )
{
}

CBackgroundDrawingDataImage::~CBackgroundDrawingDataImage()
{
	delete myDrawings;
}

// Brings the element back to hidden with no pin handled, ready for another read. The id, the mode
// and the file name stay as they are.
void CBackgroundDrawingDataImage::Reset()
{
	delete myDrawings;
	myDrawings = nullptr;
	myDrawingSprite = nullptr;
	myFileSprite = nullptr;
	myPinHandled = false;
	myHidden = true;
}

bool CBackgroundDrawingDataImage::HasDrawings() const
{
	return myDrawings != nullptr && !myDrawings->GetDrawings().empty();
}

void CBackgroundDrawingDataImage::OnUserPinPlaced()
{
	if( myPinHandled )
		return;
	// Set whatever the mode, so the first pin uses up the element's one reaction; a script can
	// still show or hide it afterwards.
	myPinHandled = true;
	if( myMode == BACKGROUND_SHOW_AFTER_USERPIN )
		FadeIn();
	else if( myMode == BACKGROUND_HIDE_AFTER_USERPIN )
		FadeOut();
}

void CBackgroundDrawingDataImage::FadeIn()
{
	if( !myHidden )
		return;
	// Set before loading and whatever comes of it: an element with neither picture nor drawings
	// counts as shown too.
	myHidden = false;
	if( !myFileName.empty() )
		myFileSprite = LoadLevelSprite( myFileName, "CBackgroundDrawingDataImage::FadeIn" );
	if( HasDrawings() )
	{
		const unsigned int time = GameplayOptions().drawingAnimationDuration;
		// Slow drawing is a setting outside this element, so it is set just for this CreateDrawing
		// and switched off after it, or drawings made later elsewhere would be affected. A
		// duration of 0 leaves it off.
		SetDrawSlowly( time != 0, time );
		myDrawingSprite = CreateDrawing( myDrawings, 1 );
		SetDrawSlowly( false, DEFAULT_SLOW_DRAWING_TIME );
	}
	if( myFileSprite.IsValid() )
	{
		// A picture just loaded shows at full strength; it starts clear so
		// that it fades in rather than appearing at once.
		myFileSprite->SetAlpha( 0 );
		FadeAlpha( myFileSprite.Get(), 255 );
	}
}

void CBackgroundDrawingDataImage::FadeOut()
{
	if( myHidden )
		return;
	myHidden = true;
	FadeOutAndRelease( myFileSprite );
	FadeOutAndRelease( myDrawingSprite );
	// HasDrawings is false from here on, which makes a later FadeIn skip CreateDrawing, and
	// writing the element puts out an empty collection.
	delete myDrawings;
	myDrawings = nullptr;
}

void CBackgroundDrawingDataImage::Serialize( vorn::CXmlSerializer& xml )
{
	vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;

	if( xml.IsWriting() )
	{
		xml.WriteAttribute( "id", myId );
		xml.WriteAttribute( "type", std::string( BackgroundModeToName( myMode ) ) );
		if( myDrawings != nullptr )
			xml.WriteChildObject( *myDrawings, "BackgroundDrawingData" );
		else
			xml.WriteChildObject( CQuilloDrawingDataCollection(), "BackgroundDrawingData" );
		xml.WriteChildValue( myFileName, "BackgroundFile" );
		return;
	}

	Reset();
	myDrawings = new CQuilloDrawingDataCollection;
	if( node->HasAttribute( "id" ) )
		myId = vorn::AnyToString( node->GetAttribute( "id" ) );
	if( node->HasAttribute( "type" ) )
		myMode = BackgroundModeFromName( vorn::AnyToString( node->GetAttribute( "type" ) ) );
	xml.ReadChildObject( *myDrawings, "BackgroundDrawingData" );
	// Has to come before CreateDrawing, here or in a later FadeIn, which draws whatever the
	// collection still holds.
	DropDamagedLevelDrawings( *myDrawings );
	xml.ReadChildValue( myFileName, "BackgroundFile" );

	// Modes 1 and 3 keep their file name and drawings but stay hidden until FadeIn makes the
	// sprites. Clearing the hidden flag for the others matters to mode 2: FadeOut ignores a hidden
	// element, so the first pin would do nothing.
	if( myMode == BACKGROUND_SHOW_ALWAYS || myMode == BACKGROUND_HIDE_AFTER_USERPIN )
	{
		myFileSprite = LoadLevelSprite( myFileName, "CBackgroundDrawingDataImage::Serialize" );
		if( HasDrawings() )
			myDrawingSprite = CreateDrawing( myDrawings, 1 );
		myHidden = false;
	}
}

//-----------------------------------------------------------------------------

CBackgroundElementList::~CBackgroundElementList()
{
	Clear();
}

void CBackgroundElementList::Clear()
{
	for( CBackgroundDrawingDataImage* element : myElements )
		delete element;
	myElements.clear();
}

// With duplicate ids the earliest added wins, so ShowElement and HideElement never reach the later
// ones, though OnUserPinPlaced does.
CBackgroundDrawingDataImage* CBackgroundElementList::Find( const std::string& id ) const
{
	for( CBackgroundDrawingDataImage* element : myElements )
		if( element->GetId() == id )
			return element;
	return nullptr;
}

void CBackgroundElementList::AddElement( const std::string& file, const std::string& id )
{
	CBackgroundDrawingDataImage* element = new CBackgroundDrawingDataImage;
	// Level scripts name these files; only files of the data folder are read.
	const std::string checked = vorn::CheckDataFileName( file, std::string(), "CBackgroundElementList::AddElement" );
	if( !checked.empty() )
		vorn::LoadObjectFromDataFile( *element, checked, "BackgroundData" );
	// Comes after the load, since reading may set the id from the file's own attribute.
	element->SetId( id );
	myElements.push_back( element );
}

void CBackgroundElementList::HideElement( const std::string& id )
{
	if( CBackgroundDrawingDataImage* element = Find( id ) )
		element->FadeOut();
}

void CBackgroundElementList::ShowElement( const std::string& id )
{
	if( CBackgroundDrawingDataImage* element = Find( id ) )
		element->FadeIn();
}

void CBackgroundElementList::OnUserPinPlaced()
{
	for( CBackgroundDrawingDataImage* element : myElements )
		element->OnUserPinPlaced();
}

void CBackgroundElementList::Serialize( vorn::CXmlSerializer& xml )
{
	vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;
	if( xml.IsWriting() )
	{
		// An element read from a file of its own is written in full.
		for( const CBackgroundDrawingDataImage* element : myElements )
			xml.WriteChildObject( *element, "BackgroundElement" );
		return;
	}

	Clear();
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		vorn::CXmlNode* child = node->GetChild( i );
		if( child->GetName() == "BackgroundElement" )
		{
			CBackgroundDrawingDataImage* element = new CBackgroundDrawingDataImage;
			vorn::XmlNodeToObject( child, *element );
			myElements.push_back( element );
		}
		else if( child->GetName() == "ExternalBackgroundElement" )
		{
			const std::string file = child->HasAttribute( "filename" ) ? vorn::AnyToString( child->GetAttribute( "filename" ) ) : std::string();
			const std::string id = child->HasAttribute( "id" ) ? vorn::AnyToString( child->GetAttribute( "id" ) ) : std::string();
			AddElement( file, id );
		}
	}
}

} // end of namespace quillo
