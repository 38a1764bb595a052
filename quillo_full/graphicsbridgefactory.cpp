/*
 * Makes graphics bridges and attaches them to bodies; the factory takes the same path as direct
 * callers, with an empty sprite pointer.
 */
#include "quillo_full/graphicsbridgefactory.h"

#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"

namespace quillo {

CQuilloGraphicsBridge* CreateGraphicsBridge(b2PhysBody* body, const CSpritePtr& sprite)
{
	CQuilloGraphicsBridge* bridge = new CQuilloGraphicsBridge( sprite );
	bridge->SetShapeKind( -1 );
	bridge->SetBody( body );
	return bridge;
}

void SetBridge(b2PhysBody* body, CQuilloGraphicsBridge* bridge)
{
	// User data is untyped, so whoever reads it back must cast to IGraphicsBridge, the type stored
	// here.
	if( body )
		body->m_userData = static_cast< IGraphicsBridge* >( bridge );
}

IGraphicsBridge* CQuilloGraphicsBridgeFactory::CreateBridge(b2PhysBody* body)
{
	return CreateGraphicsBridge( body, CSpritePtr() );
}

} // end of namespace quillo
