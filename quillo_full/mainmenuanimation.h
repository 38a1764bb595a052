#ifndef QUILLO_MAINMENUANIMATION_H
#define QUILLO_MAINMENUANIMATION_H

#include <vector>

#include "quillo_full/ui/simpleupdatable.h"
#include "vorn/gfx/sprite.h"
#include "vorn/tasks/fakethread.h"
#include "vorn/utils/math/vector2.h"
#include "vorn/utils/smartptr/smartptr.h"
#include "vorn/utils/timer/timer.h"

namespace quillo {

// The living picture behind the main menu: the background, four branches of
// which three sway, a swinging apple, torn paper edges, a black hole and four
// clouds that drift from right to left along the top of the screen and come
// back from beyond the right edge once they have left it. With the gameplay
// option mainMenuStopMotion the clouds move in coarse, shaking jumps.
//
// A fake thread: the kernel steps it between frames while the window has
// focus. Its steps run on the application clock, at most every 16 ms, and
// move everything by fixed amounts (15 ms of swing, 0.015 of cloud travel)
// whatever time really passed.
class CMainMenuAnimation : public vorn::CFakeThread
{
public:
	struct CCloud
	{
		vorn::CSmartPtr< vorn::CSprite > sprite;
		vorn::math::CVector2< float > velocity;
		vorn::math::CVector2< float > position;
		bool respawn = false;
	};

	enum { CLOUD_COUNT = 4, BRANCH_COUNT = 4 };

	CMainMenuAnimation();
	~CMainMenuAnimation() override;

	void Update() override;

	static void MoveCloud( CCloud& cloud, float t );
	static void MoveCloudStopMotion( CCloud& cloud, float t );

	const std::vector< CCloud >& GetClouds() const { return myClouds; }
	std::vector< CCloud >& GetClouds() { return myClouds; }
	const vorn::CSmartPtr< vorn::CSprite >& GetApple() const { return myApple; }
	const std::vector< vorn::CSmartPtr< vorn::CSprite > >& GetBranches() const { return myBranches; }

	// The step counter that every animation shares for the life of the
	// process: in stop-motion the clouds jump when it reaches 20.
	static int GetCloudStepCounter();

private:
	CMainMenuAnimation( const CMainMenuAnimation& ) = delete;
	CMainMenuAnimation& operator=( const CMainMenuAnimation& ) = delete;

	// A new speed, height and place far right of the screen.
	static void Respawn( CCloud& cloud );

	CSimpleUpdatableList myAnimations;
	vorn::CTimer myTimer;
	vorn::CSmartPtr< vorn::CSprite > myBackground;
	std::vector< vorn::CSmartPtr< vorn::CSprite > > myBranches;
	std::vector< CCloud > myClouds;
	std::vector< vorn::CSmartPtr< vorn::CSprite > > myTornEdges;
	vorn::CSmartPtr< vorn::CSprite > myApple;
	vorn::CSmartPtr< vorn::CSprite > myBlackHole;
};

} // end of namespace quillo

#endif
