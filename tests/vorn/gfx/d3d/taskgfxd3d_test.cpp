// The Direct3D graphics task on the recording device: device creation and
// its states, pacing, the frame with its uploads, device loss and reset with
// their log lines, and shut-down.
#include "vorn/gfx/d3d/taskgfxd3d.h"

#include <gtest/gtest.h>

#include "tests/vorn/gfx/d3d/d3dfixture.h"
#include "tests/vorn/tasks/logcapture.h"
#include "tests/vorn/tasks/taskrecorder.h"
#include "vorn/applicationfactory.h"
#include "vorn/console.h"
#include "vorn/gfx/d3d/pixeld3d.h"
#include "vorn/gfx/d3d/pixelscreend3d.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/screenlayer.h"
#include "vorn/gfx/sprite.h"

namespace vorn {
namespace {

using Texts = std::vector< std::string >;
using d3d9::CRecordingDevice;
using d3d9::GetRecordingDevice;

// The lines of the log in order that are one of the given texts.
Texts Only(const test::CLogCapture& log, const Texts& wanted)
{
	// The walk goes over the log, not over the wanted texts, so the result has the log's order and
	// keeps repeated lines. Only whole lines match, not parts of them.
	Texts found;
	for( const std::string& line : log.Texts() )
		if( std::find( wanted.begin(), wanted.end(), line ) != wanted.end() )
			found.push_back( line );
	return found;
}

// These are compared as whole lines, so any change to the task's wording has to be made here too.
const std::string lostLine = "CTaskGfxD3D::Update() - TestCooperativeLevel() failed";
const std::string resetLine = "Recreating Direct3D device";
const std::string resetOkLine = "Direct3D device reset [OK]";
const std::string resetFailedLine = "CTaskGfxD3D::ResetDirect3D() - Reset failed: Could not reset Direct3D Device";

// Runs the graphics task on a recording device under a clock the test moves by hand. Start fills
// task and device, Frame plays one due frame, and alive tells TearDown whether the task still has
// to be killed before it is deleted.
class GraphicsTaskD3DTest : public ::testing::Test
{
protected:
	void SetUp() override { D3D_SetUploadFlag( false ); }

	// The task goes first, so that the OnResize( 0, 0 ) below, which puts the bridge's size back,
	// no longer reaches it and causes no device reset. The list check comes last: images a test
	// made must be gone by then.
	void TearDown() override
	{
		if( task )
		{
			if( alive )
				task->OnKill();
			delete task;
		}
		impl::CGlobalD3D::GetSingleton()->GetDeviceInfo() = impl::CGlobalD3D::CD3DDeviceInfo();
		CEventBridge::GetSingleton()->OnResize( 0, 0 );
		EXPECT_FALSE( CAutoList< CD3DTexture >::HasList() ) << "a texture record of the test is left behind";
	}

	// The ASSERT lines leave only this helper, not the test that called it. alive is set once Init
	// has succeeded, so a task that failed to start is deleted without OnKill.
	void Start()
	{
		task = new CTaskGfxD3D;
		ASSERT_TRUE( task->Init() );
		alive = true;
		// Init makes the device, so it can be fetched only now. The fixture does not own it, and
		// the pointer is dead after Kill.
		device = GetRecordingDevice();
		ASSERT_NE( nullptr, device );
	}

	// For tests that look at the state after shut-down. Clearing alive keeps TearDown from calling
	// OnKill a second time; the task object itself is still deleted there.
	void Kill()
	{
		task->OnKill();
		alive = false;
	}

	// One frame at the next due time; its device calls.
	Texts Frame()
	{
		// 16 ms is the shortest step after which the task draws again. The calls are cleared
		// before Update, so the returned list holds this frame alone.
		time.Advance( 16 );
		device->ClearCalls();
		task->Update();
		return device->GetCallTexts();
	}

	// The clock and the Direct3D maker are members because gtest runs TearDown before it destroys
	// them, so both still stand while the task is killed.
	test::CFakeTime time{ 1000 };
	test::CRecordingDirect3D recording;
	CTaskGfxD3D* task = nullptr;
	CRecordingDevice* device = nullptr;
	bool alive = false;
};

TEST_F(GraphicsTaskD3DTest, StartCreatesTheDeviceWithItsStates)
{
	test::CLogCapture log;
	Start();
	EXPECT_EQ( ( Texts{ "Creating Direct3D device", "Creating Direct3D device [OK]" } ), Only( log, { "Creating Direct3D device", "Creating Direct3D device [OK]" } ) );
	// The whole list is compared, so an added, missing or reordered call fails the test. Sampler 0
	// clamps its coordinates, while 1 and 2 wrap.
	const Texts states = {
		"SetTransform(D3DTS_WORLD, identity)",
		"SetTransform(D3DTS_VIEW, identity)",
		"SetTransform(D3DTS_PROJECTION, identity)",
		"SetRenderState(D3DRS_DITHERENABLE, TRUE)",
		"SetRenderState(D3DRS_ZENABLE, FALSE)",
		"SetRenderState(D3DRS_LIGHTING, FALSE)",
		"SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE)",
		"SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT)",
		"SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT)",
		"SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE)",
		"SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP)",
		"SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP)",
		"SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_POINT)",
		"SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_POINT)",
		"SetSamplerState(1, D3DSAMP_MIPFILTER, D3DTEXF_NONE)",
		"SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP)",
		"SetSamplerState(1, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP)",
		"SetSamplerState(2, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP)",
		"SetSamplerState(2, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP)",
		"SetSamplerState(2, D3DSAMP_MINFILTER, D3DTEXF_POINT)",
		"SetSamplerState(2, D3DSAMP_MAGFILTER, D3DTEXF_POINT)",
		"SetSamplerState(2, D3DSAMP_MIPFILTER, D3DTEXF_NONE)",
		"GetViewport()" };
	EXPECT_EQ( states, device->GetCallTexts() );
	for( const d3d9::CRecordedCall& call : device->GetCalls() )
		EXPECT_EQ( d3d9::D3D_OK, call.result ) << call.Text();
	EXPECT_EQ( 1024, device->GetBackBufferWidth() );
	EXPECT_EQ( 768, device->GetBackBufferHeight() );
	EXPECT_NE( nullptr, task->GetObjects().mySprite );
	// The device is shared through the CGlobalD3D singleton, which must hold the very object the
	// task made.
	EXPECT_EQ( device, impl::CGlobalD3D::GetSingleton()->GetDeviceInfo().myDevice );

	EXPECT_EQ( task->GetScreen(), Gfx::GetScreen() );
	EXPECT_EQ( 1024, Gfx::GetScreen()->GetWidth() );
	EXPECT_EQ( 768, Gfx::GetScreen()->GetHeight() );
	EXPECT_FALSE( Gfx::GetUseBackgroundSurfaces() );
	// The type of a new buffer shows which factory Gfx uses now. The probe is freed so that no
	// texture record stays for TearDown to find.
	IPixel* probe = Gfx::NewBuffer( 2, 2 );
	EXPECT_EQ( PIXEL_TYPE_D3D, probe->GetType() );
	Gfx::FreeImage( probe );
	CConsole* console = CApplicationFactory::GetSingleton()->GetConsole();
	EXPECT_EQ( "1", console->GetVariable( "d3d_use_sprite_device" ) );
	// The console variable writes through to the device info. TearDown assigns a fresh info, which
	// undoes the change for later tests.
	console->Execute( "d3d_use_sprite_device = 0" );
	EXPECT_FALSE( impl::CGlobalD3D::GetSingleton()->GetDeviceInfo().myUseSpriteDevice );
}

// At most one frame every 16 ms: a second update 10 ms later draws nothing.
TEST_F(GraphicsTaskD3DTest, FramesAreAtLeast16MillisecondsApart)
{
	Start();
	IPixel* image = Gfx::NewBuffer( 8, 8 );
	CSprite* sprite = new CSprite( image );
	sprite->SetParent( CScreenLayer::GetSingleton() );

	// The clock starts at 1000, so this frame is drawn at 1016.
	const Texts first = Frame();
	EXPECT_EQ( 1, task->GetFramesDrawn() );
	ASSERT_FALSE( first.empty() );
	EXPECT_EQ( "TestCooperativeLevel()", first.front() );
	EXPECT_EQ( "Present(null, null, null, null)", first.back() );

	// At 1026 only 10 ms have passed since the last frame. The task does not even ask for the
	// device's state.
	time.Advance( 10 );
	device->ClearCalls();
	task->Update();
	EXPECT_TRUE( device->GetCalls().empty() );
	EXPECT_EQ( 1, task->GetFramesDrawn() );
	// 10 + 6 makes 1032, exactly 16 ms after the first frame, which is enough. The calls were
	// empty before this update, so the one draw found below is the second frame's.
	time.Advance( 6 );
	task->Update();
	EXPECT_EQ( 2, task->GetFramesDrawn() );
	EXPECT_EQ( 1u, device->Find( "DrawPrimitiveUP" ).size() );
	delete sprite;
}

// Changes covering a whole texture go up before the frame is drawn, smaller
// ones after it has been presented.
TEST_F(GraphicsTaskD3DTest, UploadsComeBeforeOrAfterTheFrame)
{
	Start();
	CPixelD3D* image = static_cast< CPixelD3D* >( Gfx::NewBuffer( 8, 8 ) );
	CSprite* sprite = new CSprite( image );
	sprite->SetParent( CScreenLayer::GetSingleton() );
	// This frame takes the new image's first upload, so the frames below show only the changes
	// made after it.
	Frame();

	CPixelData whole( 8, 8 );
	// An 8 x 8 source covers the whole 8 x 8 texture, so its lock directly follows
	// TestCooperativeLevel, and nothing comes after Present.
	image->SetPixelData( &whole );
	Texts calls = Frame();
	ASSERT_GE( calls.size(), 4u );
	EXPECT_EQ( "LockRect(texture#1, 0, 0, 8, 8, 0x0)", calls[ 1 ] ) << "before the drawing";
	EXPECT_EQ( "Present(null, null, null, null)", calls.back() );

	// The texel is written directly into the buffer, so the changed area is named by hand. The
	// rectangle is x, y, width, height: 2, 2, 1, 1 becomes the lock's left, top, right, bottom 2,
	// 2, 3, 3.
	image->GetPixelBuffer( false )->Ref( 2, 2 ) = 0xFFFFFFFFu;
	image->GetRecord()->myHelper->AddDirtyRect( CRect< int >( 2, 2, 1, 1 ) );
	calls = Frame();
	ASSERT_GE( calls.size(), 3u );
	// Counted from the end: Present, then the lock, then one closing call.
	EXPECT_EQ( "Present(null, null, null, null)", calls[ calls.size() - 3 ] );
	EXPECT_EQ( "LockRect(texture#1, 2, 2, 3, 3, 0x0)", calls[ calls.size() - 2 ] ) << "after the present";
	delete sprite;
}

TEST_F(GraphicsTaskD3DTest, ALostDeviceSkipsFramesUntilItIsReset)
{
	Start();
	// Two images whose contents come back in different ways: picture can be read from its file
	// again, while drawn has no file and depends on the copy kept in memory.
	const std::string file = test::WritePicture( "task_lost.png", 4, 4, [](int, int) { return CColor< unsigned char >( 10, 20, 30, 255 ); } );
	CPixelD3D* picture = static_cast< CPixelD3D* >( Gfx::LoadImage( file, Gfx::ColorKey() ) );
	CPixelD3D* drawn = static_cast< CPixelD3D* >( Gfx::NewBuffer( 4, 4 ) );
	CPixelData dot( 1, 1 );
	dot.Set( 0, 0, CColor< unsigned char >( 255, 0, 0, 255 ) );
	drawn->SetPixelData( &dot );
	CSprite* sprite = new CSprite( picture );
	sprite->SetParent( CScreenLayer::GetSingleton() );
	Frame();

	test::CLogCapture log;
	device->LoseDevice();
	// Each lost frame asks for the device's state, logs one error line and stops there, hence
	// three equal lines for three frames.
	for( int frame = 0; frame < 3; ++frame )
		EXPECT_EQ( Texts{ "TestCooperativeLevel()" }, Frame() ) << "nothing drawn or presented while lost";
	EXPECT_EQ( Texts( 3, lostLine ), log.Texts() );
	EXPECT_EQ( CLog::LINE_ERROR, log.TypeOf( lostLine ) );

	log.Clear();
	// The device still reports a failure, so the lost line is logged once more, but now the task
	// may reset it within the same frame.
	device->MakeResettable();
	const Texts calls = Frame();
	EXPECT_EQ( ( Texts{ lostLine, resetLine, resetOkLine } ), log.Texts() );
	EXPECT_EQ( "Reset(1024, 768, D3DFMT_X8R8G8B8, windowed)", device->Find( "Reset" )[ 0 ]->Text() );
	EXPECT_EQ( d3d9::D3D_OK, device->Find( "Reset" )[ 0 ]->result );
	EXPECT_EQ( 0u, device->Find( "Present" ).size() ) << "the frame of the reset draws nothing";
	EXPECT_FALSE( picture->IsEmpty() );
	// 4 x 4 texels, each alpha 255, red 10, green 20, blue 30, which is FF 0A 14 1E in
	// hexadecimal.
	EXPECT_EQ( std::vector< std::uint32_t >( 16, 0xFF0A141Eu ),
			   test::TextureTexels( picture->GetRecord()->myTexture ) ) << "read from its file again";

	const Texts next = Frame();
	EXPECT_EQ( "Present(null, null, null, null)", next.back() );
	// Checked only after the frame that follows the reset, whereas the picture from the file was
	// already back in the frame of the reset itself.
	EXPECT_EQ( 0xFFFF0000u, test::TextureTexel( drawn->GetRecord()->myTexture, 0, 0 ) ) << "the drawn copy went up again";
	EXPECT_EQ( Gfx::GetScreen()->GetWidth(), 1024 );
	delete sprite;
	// No sprite was given this image, so the test deletes it itself.
	delete drawn;
}

// A default-pool texture nobody gave back keeps the device from its reset:
// logged, and tried again at the next frame.
TEST_F(GraphicsTaskD3DTest, AFailedResetIsTriedAgain)
{
	Start();
	IPixel* buffer = Gfx::NewBuffer( 4, 4 );
	d3d9::IDirect3DTexture9* leaked = static_cast< CPixelD3D* >( buffer )->GetRecord()->myTexture;
	// The extra reference keeps the texture alive after the task has let go of its own, and
	// Direct3D 9 refuses a reset while a default-pool texture exists.
	leaked->AddRef();
	device->LoseDevice();
	Frame();
	device->MakeResettable();

	test::CLogCapture log;
	Frame();
	// The complaint about the texture comes with the first attempt only; the second one below logs
	// just the failed reset.
	EXPECT_EQ( ( Texts{ lostLine, resetLine, "D3D_ReleaseAllTextures - D3DTexture release failed", resetFailedLine } ), log.Texts() );
	EXPECT_EQ( CLog::LINE_ERROR, log.TypeOf( resetFailedLine ) );
	log.Clear();
	Frame();
	EXPECT_EQ( ( Texts{ lostLine, resetLine, resetFailedLine } ), log.Texts() );

	// With the last reference gone the next attempt succeeds. The buffer has a texture again, and
	// drawing resumes one frame later.
	leaked->Release();
	log.Clear();
	Frame();
	EXPECT_EQ( ( Texts{ lostLine, resetLine, resetOkLine } ), log.Texts() );
	EXPECT_FALSE( buffer->IsEmpty() );
	EXPECT_EQ( "Present(null, null, null, null)", Frame().back() );
	Gfx::FreeImage( buffer );
}

TEST_F(GraphicsTaskD3DTest, WindowChangesResetTheDevice)
{
	Start();
	test::CLogCapture log;
	// The reset happens inside the event itself; no Update is needed. Only the window rectangle
	// follows the new size, not the back buffer.
	CEventBridge::GetSingleton()->OnResize( 800, 600 );
	EXPECT_EQ( ( Texts{ resetLine, resetOkLine } ), log.Texts() );
	EXPECT_EQ( 1024, device->GetBackBufferWidth() ) << "the picture stays 1024 x 768";
	EXPECT_EQ( 800, GetD3DWindowRect().w );
	EXPECT_EQ( 600, GetD3DWindowRect().h );
	EXPECT_NE( nullptr, task->GetObjects().mySprite );

	// Regained focus resets in fullscreen mode 1 only.
	impl::CGlobalD3D::CD3DDeviceInfo& info = impl::CGlobalD3D::GetSingleton()->GetDeviceInfo();
	// resets is the number of Reset calls expected from one OnFocus call.
	struct CCase
	{
		int mode;
		bool focused;
		size_t resets;
	};
	const CCase cases[] = { { 0, true, 0 }, { 2, true, 0 }, { 1, false, 0 }, { 1, true, 1 } };
	for( const CCase& c : cases )
	{
		// Mode and flag are set together as the window task leaves them: mode 2 covers the desktop
		// but does not count as fullscreen.
		info.myMode = c.mode;
		info.myIsFullscreen = c.mode == 1;
		device->ClearCalls();
		task->OnFocus( c.focused );
		EXPECT_EQ( c.resets, device->Find( "Reset" ).size() ) << "mode " << c.mode << ( c.focused ? " gained" : " lost" );
	}
}

TEST_F(GraphicsTaskD3DTest, ShutDownGivesEverythingBack)
{
	Start();
	// Left unfreed on purpose, to see what becomes of a surface that outlives the task.
	IPixel* kept = Gfx::NewBuffer( 4, 4 );
	test::CLogCapture log;
	Kill();
	EXPECT_TRUE( log.Contains( "CTextureManager died gracefully" ) );
	EXPECT_EQ( "GfxShutDown complete", log.Texts().back() );
	for( const auto& line : log.Lines() )
		EXPECT_NE( CLog::LINE_ERROR, line.second ) << line.first;
	EXPECT_EQ( nullptr, GetRecordingDevice() ) << "the device is gone";
	EXPECT_EQ( nullptr, Gfx::GetGfxFactory() );
	// After shut-down GetScreen still returns an object, one that reports itself as null, so
	// callers get no null pointer.
	EXPECT_TRUE( Gfx::GetScreen()->IsNull() );
	EXPECT_EQ( nullptr, impl::CGlobalD3D::GetSingleton()->GetDeviceInfo().myDevice );
	EXPECT_EQ( nullptr, CApplicationFactory::GetSingleton()->GetConsole()->FindVariable( "d3d_use_sprite_device" ) );
	EXPECT_TRUE( kept->IsEmpty() ) << "a surface still held has no texture left";
	// Deleting the emptied surface after the task's end must still work, and it has to happen
	// before TearDown looks for leftover records.
	delete kept;
}

TEST_F(GraphicsTaskD3DTest, ADeviceThatCannotBeMadeLeavesNothingDrawn)
{
	// Start is not used, since it asserts that a device exists. The option has to be set before
	// Init, which tries to make the device.
	d3d9::GetRecordingOptions().failDeviceCreation = true;
	test::CLogCapture log;
	task = new CTaskGfxD3D;
	// Init succeeds even without a device, so the task stays alive and can try again later. The
	// Direct3D object is not kept meanwhile.
	ASSERT_TRUE( task->Init() );
	alive = true;
	EXPECT_TRUE( log.Contains( "Could not create Direct3D Device" ) );
	EXPECT_EQ( nullptr, task->GetObjects().myDirect3D );
	time.Advance( 16 );
	task->Update();
	// The frame is counted although there was no device to draw it on.
	EXPECT_EQ( 1, task->GetFramesDrawn() );

	// The next window change tries again.
	d3d9::GetRecordingOptions().failDeviceCreation = false;
	// A resize with no device present creates one instead of resetting it.
	CEventBridge::GetSingleton()->OnResize( 1024, 768 );
	EXPECT_NE( nullptr, GetRecordingDevice() );
	EXPECT_TRUE( log.Contains( "Creating Direct3D device [OK]" ) );
}

TEST_F(GraphicsTaskD3DTest, WithoutDirect3DNothingIsMade)
{
	// Replaces the fixture's maker before Init asks for Direct3D. The written return type makes
	// the lambda return an IDirect3D9 pointer; a bare nullptr would give it another type.
	d3d9::SetDirect3DMaker( []() -> d3d9::IDirect3D9* { return nullptr; } );
	test::CLogCapture log;
	task = new CTaskGfxD3D;
	// Here too Init reports success; the failure shows only in the log and in the missing device.
	ASSERT_TRUE( task->Init() );
	alive = true;
	EXPECT_TRUE( log.Contains( "Could not create Direct3D Object" ) );
	EXPECT_EQ( CLog::LINE_ERROR, log.TypeOf( "Could not create Direct3D Object" ) );
	EXPECT_EQ( nullptr, GetRecordingDevice() );
}

} // namespace
} // end of namespace vorn
