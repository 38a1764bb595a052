#include "vorn/gfx/taskgfx.h"

#include "vorn/gfx/animation/animationupdator.h"
#include "vorn/gfx/screenlayer.h"

namespace vorn {

CTaskGfx::CTaskGfx()
	: myClock( *CGlobalAppTimer::GetSingleton() )
{
	myClock.Pause();
}

CTaskGfx::CTaskGfx(int priority, const std::string& name)
	: CTask( priority, name )
	, myClock( *CGlobalAppTimer::GetSingleton() )
{
	myClock.Pause();
}

CTaskGfx::~CTaskGfx()
{
}

bool CTaskGfx::Init()
{
	myClock.Reset();
	myClock.Resume();
	return true;
}

void CTaskGfx::Update()
{
	CAnimationUpdator::GetSingleton()->Update( myClock.GetTime() );
	CScreenLayer::GetSingleton()->Update();
}

void CTaskGfx::OnKill()
{
	myClock.Pause();
	// Every sprite layer and sprite still on the screen layer goes with it.
	if( CScreenLayer::HasSingleton() )
		delete CScreenLayer::GetSingleton();
}

} // end of namespace vorn
