#include "quillo_full/collectable.h"

namespace quillo {

namespace {

ICollectableListener* collectableListener = nullptr;

} // end of anonymous namespace

void SetCollectableListener(ICollectableListener* listener)
{
	collectableListener = listener;
}

ICollectableListener* GetCollectableListener()
{
	return collectableListener;
}

void CCollectable::Collect()
{
	if( !collected )
	{
		sprite = nullptr;
		if( collectableListener )
		{
			const CIntPoint screen = CCamera::GetSingleton()->WorldToScreen( position );
			collectableListener->OnCollect( index, CFloatPoint( static_cast< float >( screen.x ), static_cast< float >( screen.y ) ) );
		}
	}
	collected = true;
}

} // end of namespace quillo
