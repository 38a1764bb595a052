/*
 * Holds the list of map hints and owns at most one running tutorial, to which it forwards steps
 * and events. Start picks the hint from the list that Serialize has read, so reading has to come
 * first.
 */
#include "quillo_full/utils/maphints.h"

#include "quillo_full/utils/maptutorial.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

CMapHints::CMapHints()
	: myTutorial( nullptr )
{
}

CMapHints::~CMapHints()
{
	Stop();
}

void CMapHints::Serialize( vorn::CXmlSerializer& xml )
{
	vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;
	if( xml.IsWriting() )
	{
		for( const MapHint& hint : myHints )
			xml.WriteChildObject( hint, "MapHint" );
		return;
	}
	myHints.clear();
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		vorn::CXmlNode* child = node->GetChild( i );
		if( child == nullptr || child->GetName() != "MapHint" )
			continue;
		MapHint hint;
		vorn::XmlNodeToObject( child, hint );
		myHints.push_back( hint );
	}
}

void CMapHints::Start( const std::string& levelFile, int starCount )
{
	for( const MapHint& hint : myHints )
	{
		if( !hint.Matches( levelFile, starCount ) )
			continue;
		CMapTutorial* tutorial = new CMapTutorial;
		delete myTutorial;
		myTutorial = tutorial;
		// The tutorial works on its own copy of the hint, so reading the list again does not
		// disturb it.
		myTutorial->Start( hint );
		return;
	}
}

void CMapHints::Update()
{
	if( myTutorial )
		myTutorial->Update();
}

void CMapHints::OnEvent( int event )
{
	if( myTutorial )
		myTutorial->OnEvent( event );
}

void CMapHints::Stop()
{
	delete myTutorial;
	// Null makes Update and OnEvent do nothing and lets Stop be called again, as the destructor
	// does.
	myTutorial = nullptr;
}

} // end of namespace quillo
