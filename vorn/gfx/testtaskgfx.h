#ifndef VORN_GFX_TESTTASKGFX_H
#define VORN_GFX_TESTTASKGFX_H

#include "vorn/tasks/task.h"
#include "vorn/utils/color/color.h"

namespace vorn {

class CSprite;
class IPixel;

// A developer task that shows whether a back end draws: a colour test pattern
// over the whole screen and a test sprite turning about a pivot.
class CTestTaskGfx : public CTask
{
public:
	// Turns its sprite a little every update.
	struct CRotationTest
	{
		CSprite* sprite = nullptr;
		float angle = 0.0f;

		void Update();
	};

	CTestTaskGfx();
	~CTestTaskGfx() override;

	using CTask::Init;
	bool Init(const CConsoleArgs* args) override;
	void Update() override;
	void OnKill() override;

	const CRotationTest* GetRotationTest() const { return myRotationTest; }
	CSprite* GetPatternSprite() const { return myPattern; }

	// The test pattern's colour of pixel (x, y).
	static CColor< unsigned char > PatternColor(int x, int y);

private:
	void ShowPattern(const IPixel* screen);

	CRotationTest* myRotationTest;
	// The pattern in a sprite behind everything: the screen surface itself
	// keeps no pixels of its own on every back end.
	CSprite* myPattern;
};

} // end of namespace vorn

#endif
