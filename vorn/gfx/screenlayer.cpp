/*
 * Keeps a strategy installed at all times, so that the layer's calls can be forwarded without a
 * null check.
 */
#include "vorn/gfx/screenlayer.h"

namespace vorn {

CScreenLayer::CScreenLayer() : myStrategy( new CScreenLayerNull )
{
}

CScreenLayer::~CScreenLayer()
{
	myStrategy->DetachSprites( this );
	delete myStrategy;
	myStrategy = nullptr;
}

void CScreenLayer::SetStrategy(IScreenLayer* strategy)
{
	if( strategy == nullptr )
		strategy = new CScreenLayerNull;
	// Installing the current strategy again must not delete it.
	if( strategy != myStrategy )
		delete myStrategy;
	myStrategy = strategy;
}

} // end of namespace vorn
