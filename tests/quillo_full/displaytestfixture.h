#ifndef TESTS_QUILLO_FULL_DISPLAYTESTFIXTURE_H
#define TESTS_QUILLO_FULL_DISPLAYTESTFIXTURE_H

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/vorn/gfx/opengl/displayframe.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/gfx/opengl/taskgfxopengl.h"
#include "vorn/gfx/opengl/taskwindowopengl.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace quillo {
namespace test {

using vorn::test::CDisplayFrame;
using vorn::test::SRgb;

// The colour of the sheet of paper a level is played on.
const SRgb PAPER{ 236, 230, 214 };

// A 1024 x 768 window and the OpenGL graphics task on a real (virtual)
// display, on a fake clock, for tests that look at what the player sees.
// The frame last shown is read back into `shown`; its pictures are kept as
// PNGs under the build tree's artefacts folder (QUILLO_ARTEFACT_DIR).
class CDisplayTest : public ::testing::Test
{
protected:
	static constexpr int WIDTH = CDisplayFrame::WIDTH;
	static constexpr int HEIGHT = CDisplayFrame::HEIGHT;

	// Opens the display, then sets up the fixture's scene.
	void SetUp() override;
	// What a fixture lays on the display once it is open.
	virtual void SetUpScene() {}
	// Releases the sprites, the paper and the level camera, then closes the
	// display; a fixture's own things go before it.
	void TearDown() override;

	// The level camera, made now, is what sprites that use the camera are
	// drawn through.
	void UseLevelCamera();
	// A sheet of paper behind everything, drawn without the camera.
	void LayPaper();

	// One frame of the graphics task, ms after the last.
	void RunFrame( unsigned int ms );
	// The frame as the graphics task draws it, with the textures made since
	// the last frame uploaded, read into `shown` before it is presented.
	// Quads are collected during the frame and sent at its end; without
	// sendQueuedQuads the frame is read before the last of them are drawn.
	void ReadFrame( bool sendQueuedQuads = true );
	// Two frames upload the new pictures; a third is read.
	void ShowFrames();

	// Where the artefact called name is kept, and keeping the frame read
	// last there.
	static std::string ArtefactPath( const std::string& name );
	void SaveArtefact( const std::string& name ) const;

	// The pixel read at display (x, y), taken at the nearest edge when off
	// the display.
	SRgb At( int x, int y ) const;
	// The mean colour of the square about the screen point of a level
	// camera's world point, half pixels to each side.
	SRgb Around( float wx, float wy, int half ) const;
	// Pixels within the box of half width half around (cx, cy) that pass
	// the test; the whole display with CountWhole.
	int Count( int cx, int cy, int half, const std::function< bool( const SRgb& ) >& test ) const;
	int CountWhole( const std::function< bool( const SRgb& ) >& test ) const;
	// Every channel within tolerance of the paper's.
	static bool NearPaper( const SRgb& c, int tolerance );
	// How far a colour lies from the paper's: the sum over the channels.
	static int PaperDistance( const SRgb& c );
	// The magenta that marks transparent pixels in the pictures: where it
	// shows, a picture was drawn without its colour key.
	static bool IsColourKey( const SRgb& c ) { return c.r > 240 && c.g < 20 && c.b > 240; }

	std::unique_ptr< vorn::test::CFakeTime > time;
	vorn::CTaskWindowOpenGL* window = nullptr;
	vorn::CTaskGfxOpenGL* gfx = nullptr;
	vorn::CSmartPtr< vorn::CSprite > paper;
	// Sprites kept on the display until it closes.
	std::vector< vorn::CSmartPtr< vorn::CSprite > > sprites;
	CDisplayFrame shown;
};

} // namespace test
} // namespace quillo

#endif
