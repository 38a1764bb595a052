/*
 * Converts frame kinds to and from their names and builds frames from XML. CreateFrameFromXml
 * picks the kind from the type attribute, has the factory make an empty frame and lets that frame
 * read itself. A rect frame's Serialize calls back into it for the wrapped frame, so nested frames
 * are built by recursion. Two static objects register the makers during static initialisation.
 */
#include "vorn/gfx/animation/frame.h"

#include "vorn/gfx/animation/framefactory.h"
#include "vorn/gfx/animation/framerect.h"
#include "vorn/gfx/animation/framesound.h"
#include "vorn/log.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {

std::string IFrame::TypeToName(frame_type type)
{
	switch( type )
	{
	case frame_rect: return "frame_rect";
	case frame_sound: return "frame_sound";
	default: return "";
	}
}

IFrame::frame_type IFrame::NameToType(const std::string& name)
{
	return name == "frame_sound" ? frame_sound : frame_rect;
}

namespace {

const int MAX_WRAPPED_DEPTH = 32;
// Counts the CreateFrameFromXml calls now in progress, across the recursion through Serialize. At
// 32 the next call returns null, so the outermost 32 frames are kept and the innermost of them has
// nothing wrapped.
int ourReadDepth = 0;

} // end of anonymous namespace

IFrame* CreateFrameFromXml(CXmlNode* element)
{
	if( element == nullptr || !element->HasAttribute( "type" ) )
		return nullptr;
	if( ourReadDepth >= MAX_WRAPPED_DEPTH )
	{
		CLog::GetSingleton()->Warning() << "CreateFrameFromXml() - frames are wrapped more than " << MAX_WRAPPED_DEPTH << " deep, the deeper ones are left out" << std::endl;
		return nullptr;
	}

	const IFrame::frame_type type = IFrame::NameToType( AnyToString( element->GetAttribute( "type" ) ) );
	IFrame* frame = CFrameFactory::GetSingleton()->Create( type );
	if( frame == nullptr )
		return nullptr;
	++ourReadDepth;
	XmlNodeToObject( element, *frame );
	--ourReadDepth;
	return frame;
}

namespace {

// Both kinds are known before main runs, so readers always get a frame.
struct CFrameRectRegistration
{
	CFrameRectRegistration() { CFrameFactory::GetSingleton()->Register( IFrame::frame_rect, new CFrameFactory::CTemplateMaker< CFrameRect > ); }
} ourFrameRectRegistration;

struct CFrameSoundRegistration
{
	CFrameSoundRegistration() { CFrameFactory::GetSingleton()->Register( IFrame::frame_sound, new CFrameFactory::CTemplateMaker< CFrameSound > ); }
} ourFrameSoundRegistration;

} // end of anonymous namespace

} // end of namespace vorn
