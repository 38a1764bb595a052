/*
 * Plays a queue of pictures named in an XML file, each for its own wait time, then runs a console
 * command. The constructor fills the queue; after that Update does the work, with the front slide
 * as the one on show. A slide's sprite is loaded when the slide first reaches the front and is let
 * go when it is popped. The end of the queue and the Esc key both lead to Finish.
 */
#include "quillo_full/ui/slideshow.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "quillo_full/executeconsolecommand.h"
#include "quillo_full/popuphandler.h"
#include "vorn/gfx/spritefactory.h"
#include "vorn/log.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/utils/filesystem/datafile.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

const char* const EXAMPLE_FOLDER = "temp";
const char* const ROOT_NAME = "SlideShow";

IPopUpWindow* MakeSlideShow( const std::vector< std::string >& texts )
{
	return new CSlideShow( vorn::ui::CDesktopWidget::GetSingleton(), texts.empty() ? std::string() : texts[ 0 ] );
}

// Built with the program's static objects, so a window of this kind can be made by its number; the
// first text is the file name and later texts are ignored.
const CPopUpKindRegistration theSlideShowKind( POPUP_SLIDESHOW, &MakeSlideShow );

// Milliseconds from a file: digits only, as large as they come up to the
// largest time; anything else keeps the value.
void ReadWaitTime( const std::string& text, unsigned int& value )
{
	// Checked first because strtoull itself accepts leading spaces and a minus sign; "-5" is
	// refused here.
	if( text.empty() || text.find_first_not_of( "0123456789" ) != std::string::npos )
	{
		vorn::CLog::GetSingleton()->Error() << "CSlideShow: a wait_time that is no number of milliseconds: "
			<< text << std::endl;
		return;
	}
	// strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
	// look like a new one.
	errno = 0;
	const unsigned long long read = std::strtoull( text.c_str(), nullptr, 10 );
	// Two limits: ERANGE catches what exceeds unsigned long long, the comparison what exceeds
	// unsigned int.
	value = errno == ERANGE || read > UINT_MAX ? UINT_MAX : static_cast< unsigned int >( read );
}

} // namespace

const char* const CSlideShow::EXAMPLE_FILE = "temp/slideshow.xml";

CSlideShow::CSlide::CSlide() :
	myWaitTime( 0 ),
	myIsMade( false )
{
}

CSlideShow::CSlide::~CSlide() = default;

void CSlideShow::CSlide::Serialize( vorn::CXmlSerializer& xml )
{
	if( xml.IsWriting() )
	{
		xml.WriteAttribute( "filename", myFileName );
		xml.WriteAttribute( "wait_time", myWaitTime );
		return;
	}
	const vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;
	if( node->HasAttribute( "filename" ) )
		myFileName = node->GetAttribute( "filename" ).ToString();
	if( node->HasAttribute( "wait_time" ) )
		ReadWaitTime( node->GetAttribute( "wait_time" ).ToString(), myWaitTime );
}

CSlideShow::CSlideShow( vorn::ui::CWidget* parent, const std::string& fileName ) :
	IPopUpWindow( Position( 0, 0 ), Position( 0, 0 ) ),
	vorn::ui::CWidget( parent, vorn::CRect< int >( 0, 0, 1024, 768 ), false, "slideshow", "" ),
	mySpriteAdapterOfShow( SPRITE_Z_OFFSET, true ),
	myIsFinished( false ),
	mySlideTimer( *vorn::CGlobalAppTimer::GetSingleton() )
{
	SetSpriteAdapter( &mySpriteAdapterOfShow );
	// One blank slide gives the example file a Slide element to show. Reading a file clears it; if
	// none is read, it stays with a wait of 0, and the show ends once the timer has passed 0.
	mySlides.push_back( std::unique_ptr< CSlide >( new CSlide ) );

	// An example of the file's form for whoever writes slide shows.
	if( vorn::CFileSystemUtils::PathExists( EXAMPLE_FOLDER ) )
		vorn::SaveObjectToXmlFile( *this, EXAMPLE_FILE, ROOT_NAME );

	// The file follows the data folder's rule; a refused name is logged and
	// read as a missing file.
	const std::string checked = vorn::NormalizeDataFileName( fileName );
	if( checked.empty() )
		vorn::CLog::GetSingleton()->Error() << "CSlideShow: not a file of the game's data: " << fileName << std::endl;
	else
		vorn::LoadObjectFromXmlFile( *this, checked, ROOT_NAME );
}

CSlideShow::~CSlideShow()
{
	Clear();
}

void CSlideShow::Serialize( vorn::CXmlSerializer& xml )
{
	if( xml.IsWriting() )
	{
		xml.WriteChildValue( myCommandAtEnd, "CommandAtEnd" );
		for( const std::unique_ptr< CSlide >& slide : mySlides )
			xml.WriteChildObject( *slide, "Slide" );
		return;
	}

	xml.ReadChildValue( myCommandAtEnd, "CommandAtEnd" );
	Clear();
	vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		vorn::CXmlNode* child = node->GetChild( i );
		if( child == nullptr || child->GetName() != "Slide" )
			continue;
		std::unique_ptr< CSlide > slide( new CSlide );
		vorn::XmlNodeToObject( child, *slide );
		mySlides.push_back( std::move( slide ) );
	}
}

void CSlideShow::Clear()
{
	mySlides.clear();
	mySlideTimer.Reset();
	myIsFinished = false;
}

void CSlideShow::Update()
{
	if( mySlides.empty() )
	{
		myIsFinished = true;
		return;
	}

	// At most one slide goes per call, and the overshoot is dropped: a slide of 1000 ms found at
	// 1030 leaves, and the next starts from 0.
	if( mySlideTimer.GetTime() > mySlides.front()->myWaitTime )
	{
		mySlides.pop_front();
		mySlideTimer.Reset();
		if( mySlides.empty() )
		{
			Finish();
			return;
		}
	}

	CSlide& first = *mySlides.front();
	if( !first.myIsMade )
	{
		// Set before the load, so a file that fails is tried once and not again at each update.
		first.myIsMade = true;
		// A refused or missing file shows nothing; the slide's time runs.
		const std::string checked = vorn::CheckDataFileName( first.myFileName, std::string(), "CSlideShow" );
		if( !checked.empty() )
		{
			vorn::CLog::GetSingleton()->Debug() << "Slide show: " << checked << std::endl;
			first.mySprite = vorn::CSmartPtr< vorn::CSprite >( vorn::CSpriteFactory::GetSingleton()->LoadSprite( checked ) );
			if( first.mySprite.IsValid() )
				first.mySprite->SetUseCamera( false );
			ApplyZ();
		}
	}
}

void CSlideShow::ApplyZ()
{
	if( !mySlides.empty() )
		mySpriteAdapterOfShow.SetZ( mySlides.front()->mySprite, GetZ() );
}

void CSlideShow::OnEscPressed()
{
	// After the end Esc does nothing, which keeps the command from running a second time.
	if( !myIsFinished )
		Finish();
}

void CSlideShow::Finish()
{
	mySlides.clear();
	// The line may close or replace this window; the handler holds it until
	// its step is over, and nothing of it is touched after.
	myIsFinished = true;
	// Copied to a local, so the text being run does not depend on the member while the command
	// works.
	const std::string command = myCommandAtEnd;
	ExecuteConsoleCommand( command );
}

} // end of namespace quillo
