/*
 * Reads pages from an XML file, shows them in order and can write them back. Load runs Serialize
 * on the root element, which builds the list through TutorialPage::Serialize. From then on the
 * front of the list is the current page: Update shows it and watches its timeout, OnEvent matches
 * game events against its trigger, and both end in NextStep, which removes it. The tutorial is
 * finished once the list is empty; when no page was loaded, it takes one step of Update to report
 * that.
 */
#include "quillo_full/tutorialgeneric.h"

#include "vorn/utils/containers/anycontainer/anycontainer.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {
namespace {

// The pages of a file fade in and out at every update.
const int FADE_INTERVAL = 1;

const char* const ROOT_NAME = "TutorialGeneric";
const char* const PAGE_NAME = "TutorialPage";

const vorn::CAnyContainer* Attribute( vorn::CXmlSerializer& xml, const char* name )
{
	vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr || !node->HasAttribute( name ) )
		return nullptr;
	return &node->GetAttribute( name );
}

} // end of anonymous namespace

void TutorialPage::Serialize( vorn::CXmlSerializer& xml )
{
	if( xml.GetCurrentNode() == nullptr )
		return;
	if( xml.IsWriting() )
	{
		xml.WriteAttribute( "image_filename", vorn::CAnyContainer( imageFilename ) );
		// A code without a name is written as an empty string, which reads back as
		// EVENT_DRAW_NONE.
		xml.WriteAttribute( "event_trigger", vorn::CAnyContainer( TutorialEventName( eventTrigger ) ) );
		xml.WriteAttribute( "timeout", vorn::CAnyContainer( timeout ) );
		xml.WriteAttribute( "use_timeout", vorn::CAnyContainer( useTimeout ) );
		return;
	}
	if( const vorn::CAnyContainer* value = Attribute( xml, "image_filename" ) )
		imageFilename = value->ToString();
	if( const vorn::CAnyContainer* value = Attribute( xml, "event_trigger" ) )
		eventTrigger = TutorialEventFromName( value->ToString() );
	if( const vorn::CAnyContainer* value = Attribute( xml, "timeout" ) )
		timeout = vorn::CAnyContainerToUInt( *value );
	if( const vorn::CAnyContainer* value = Attribute( xml, "use_timeout" ) )
		useTimeout = vorn::CAnyContainerToBool( *value );
}

CTutorialGeneric::CTutorialGeneric()
	: myClock( *vorn::CGlobalAppTimer::GetSingleton() )
	, myElapsed( 0 )
	, myIsFinished( false )
	, myAdvancePending( false )
{
}

CTutorialGeneric::~CTutorialGeneric()
{
}

void CTutorialGeneric::Serialize( vorn::CXmlSerializer& xml )
{
	vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;
	if( xml.IsWriting() )
	{
		for( const TutorialPage& page : myPages )
			xml.WriteChildObject( page, PAGE_NAME );
		return;
	}
	myPages.clear();
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		vorn::CXmlNode* child = node->GetChild( i );
		if( child == nullptr || child->GetName() != PAGE_NAME )
			continue;
		// A fresh page for each child, so a missing attribute gives the default and not the last
		// page's value.
		TutorialPage page;
		vorn::XmlNodeToObject( child, page );
		myPages.push_back( page );
	}
}

void CTutorialGeneric::Load(const std::string& file)
{
	myPages.clear();
	// Any root element will do; an unreadable file has been logged by the
	// reader and leaves no pages.
	vorn::LoadObjectFromXmlFile( *this, file, ROOT_NAME );
}

bool CTutorialGeneric::Save(const std::string& file) const
{
	return vorn::SaveObjectToXmlFile( *this, file, ROOT_NAME );
}

void CTutorialGeneric::Update()
{
	if( myClock.GetDelta() < tutorialpage::STEP_MS )
		return;
	myElapsed += tutorialpage::STEP_MS;
	myClock.UpdateDelta();

	if( myPages.empty() )
	{
		myIsFinished = true;
		return;
	}

	// NextStep removes this element, so page must not be read after the call below.
	const TutorialPage& page = myPages.front();
	if( !myPageSprite.IsValid() && myElapsed > tutorialpage::SHOW_AFTER_MS )
		myPageSprite = tutorialpage::Show( page.imageFilename, FADE_INTERVAL );

	// The timeout must be passed, not just reached: 5000 fires at 5010 in steps of 15. One of 1000
	// is true as soon as the page shows at 2010, but NextStep holds it until 3510.
	const bool timedOut = myPageSprite.IsValid() && page.useTimeout && page.timeout < static_cast< unsigned int >( myElapsed );
	if( ( myAdvancePending && myElapsed > tutorialpage::MINIMUM_SHOWN_MS ) || timedOut )
		NextStep();
}

void CTutorialGeneric::NextStep()
{
	myAdvancePending = false;
	if( !myPageSprite.IsValid() )
		return;
	if( myElapsed <= tutorialpage::MINIMUM_SHOWN_MS )
	{
		myAdvancePending = true;
		return;
	}
	tutorialpage::SendAway( myPageSprite, FADE_INTERVAL );
	myElapsed = 0;
	if( !myPages.empty() )
		myPages.pop_front();
	if( myPages.empty() )
		myIsFinished = true;
}

void CTutorialGeneric::OnEvent(int code)
{
	// One event moves at most one page, even when the next waits for the same code.
	if( !myPages.empty() && myPages.front().eventTrigger == code )
		NextStep();
}

} // end of namespace quillo
