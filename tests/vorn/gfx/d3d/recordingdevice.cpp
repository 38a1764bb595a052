/*
 * Runs Direct3D 9 calls on the shared device and keeps a record of them, with arguments and
 * results, so that tests can compare whole call sequences as text. A Direct3D object from
 * MakeRecordingDirect3D makes the recording device, and GetRecordingDevice then finds the newest
 * one. The device's overrides pass a call on to CDevice, turn the arguments into names with the
 * helpers at the top, and store both through Add, which hands the result back to the caller.
 * Failure switches let a test make chosen calls fail. Tests compare the texts literally, so a
 * change of wording or number format here breaks them.
 */
#include "tests/vorn/gfx/d3d/recordingdevice.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace vorn {
namespace d3d9 {

namespace {

// Not owned: the constructor sets it and the destructor clears it.
CRecordingDevice* lastDevice = nullptr;

std::string Number(double value)
{
	char text[ 64 ];
	// %g drops needless zeros, so a depth of 1.0 reads "1". It keeps six significant digits: 1024
	// stays "1024", but 1234567 would read "1.23457e+06".
	std::snprintf( text, sizeof( text ), "%g", value );
	return text;
}

std::string Hex(DWORD value)
{
	char text[ 16 ];
	// Lower case and without padding: black with full alpha reads 0xff000000, zero reads 0x0.
	std::snprintf( text, sizeof( text ), "0x%x", value );
	return text;
}

// Gives Number the DWORD signature that Named needs for its fallback pointer.
std::string Decimal(DWORD value) { return Number( value ); }

// Any value but zero reads TRUE, so 1 and 2 cannot be told apart.
std::string Bool(DWORD value) { return value ? "TRUE" : "FALSE"; }

// A constant by the platform's name, written as the name stands in the code.
struct CNamed
{
	DWORD value;
	const char* name;
};
// The # operator takes the argument as spelled, before any macro in it is expanded, so the text is
// the constant's name and not its number. The cast lets constants of different enums share one
// list.
#define NAMED( constant ) CNamed{ static_cast< DWORD >( constant ), #constant }

// The name of the value in the list, else the value as the fallback writes it.
std::string Named(DWORD value, std::initializer_list< CNamed > names, std::string (*fallback)(DWORD) = &Decimal)
{
	// Only an exact match counts. Flags joined with | equal no single entry and go to the fallback
	// as one number.
	for( const CNamed& named : names )
		if( named.value == value )
			return named.name;
	return fallback( value );
}

// A state that is not listed reads as its decimal number, so a new one still gets recorded before
// it has a name here.
std::string RenderStateName(D3DRENDERSTATETYPE state)
{
	return Named( state, { NAMED( D3DRS_ZENABLE ), NAMED( D3DRS_SRCBLEND ), NAMED( D3DRS_DESTBLEND ), NAMED( D3DRS_CULLMODE ),
						   NAMED( D3DRS_DITHERENABLE ), NAMED( D3DRS_ALPHABLENDENABLE ), NAMED( D3DRS_LIGHTING ) } );
}

std::string RenderStateValue(D3DRENDERSTATETYPE state, DWORD value)
{
	// The state decides how its value reads, since the same number means different things for
	// different states. What has no case is treated as a switch; a state with more than two values
	// needs its own case, or they would all read TRUE or FALSE.
	switch( state )
	{
	case D3DRS_SRCBLEND:
	case D3DRS_DESTBLEND:
		return Named( value, { NAMED( D3DBLEND_ZERO ), NAMED( D3DBLEND_ONE ), NAMED( D3DBLEND_SRCALPHA ), NAMED( D3DBLEND_INVSRCALPHA ) } );
	case D3DRS_CULLMODE: return Named( value, { NAMED( D3DCULL_NONE ) } );
	default: return Bool( value );
	}
}

std::string SamplerStateName(D3DSAMPLERSTATETYPE type)
{
	return Named( type, { NAMED( D3DSAMP_ADDRESSU ), NAMED( D3DSAMP_ADDRESSV ), NAMED( D3DSAMP_MAGFILTER ), NAMED( D3DSAMP_MINFILTER ),
						  NAMED( D3DSAMP_MIPFILTER ) } );
}

std::string SamplerStateValue(D3DSAMPLERSTATETYPE type, DWORD value)
{
	// Addressing modes and filters share the same small numbers, so the type must pick the list.
	if( type == D3DSAMP_ADDRESSU || type == D3DSAMP_ADDRESSV )
		return Named( value, { NAMED( D3DTADDRESS_WRAP ), NAMED( D3DTADDRESS_CLAMP ) } );
	return Named( value, { NAMED( D3DTEXF_NONE ), NAMED( D3DTEXF_POINT ), NAMED( D3DTEXF_LINEAR ) } );
}

std::string StageStateName(D3DTEXTURESTAGESTATETYPE type)
{
	return Named( type, { NAMED( D3DTSS_COLOROP ), NAMED( D3DTSS_COLORARG1 ), NAMED( D3DTSS_COLORARG2 ), NAMED( D3DTSS_ALPHAOP ),
						  NAMED( D3DTSS_ALPHAARG1 ), NAMED( D3DTSS_ALPHAARG2 ) } );
}

std::string StageStateValue(D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
	// Operations and arguments are split for the same reason: one number names an operation in one
	// list and an argument in the other.
	if( type == D3DTSS_COLOROP || type == D3DTSS_ALPHAOP )
		return Named( value, { NAMED( D3DTOP_DISABLE ), NAMED( D3DTOP_SELECTARG1 ), NAMED( D3DTOP_SELECTARG2 ), NAMED( D3DTOP_MODULATE ) } );
	return Named( value, { NAMED( D3DTA_TEXTURE ), NAMED( D3DTA_DIFFUSE ) } );
}

std::string TransformName(D3DTRANSFORMSTATETYPE state)
{
	return Named( state, { NAMED( D3DTS_WORLD ), NAMED( D3DTS_VIEW ), NAMED( D3DTS_PROJECTION ) } );
}

std::string MatrixText(const D3DMATRIX* matrix)
{
	if( matrix == nullptr )
		return "null";
	// Compared exactly with ones on the diagonal and zeros elsewhere. A matrix that is off by a
	// rounding error already reads "matrix", and its numbers are not shown.
	for( int row = 0; row < 4; ++row )
		for( int column = 0; column < 4; ++column )
			if( matrix->m[ row ][ column ] != ( row == column ? 1.0f : 0.0f ) )
				return "matrix";
	return "identity";
}

// Addresses change from run to run, so only null or not null is written; otherwise no expected
// text could match.
std::string PointerText(const void* pointer) { return pointer ? "pointer" : "null"; }

std::string FormatName(D3DFORMAT format)
{
	return Named( format, { NAMED( D3DFMT_UNKNOWN ), NAMED( D3DFMT_A8R8G8B8 ), NAMED( D3DFMT_X8R8G8B8 ) } );
}

std::string PoolName(D3DPOOL pool)
{
	return Named( pool, { NAMED( D3DPOOL_DEFAULT ), NAMED( D3DPOOL_MANAGED ), NAMED( D3DPOOL_SYSTEMMEM ) } );
}

class CRecordingDirect3D : public CDirect3D
{
protected:
	CDevice* MakeDevice(const D3DPRESENT_PARAMETERS& parameters) override
	{
		// The option is read at each creation, so a test may set it after this object was made.
		if( GetRecordingOptions().failDeviceCreation )
			return nullptr;
		return new CRecordingDevice( parameters );
	}
};

} // namespace

std::string CRecordedCall::Text() const
{
	std::string text = name + "(";
	// The comma goes before every argument but the first, so a call without arguments reads
	// "BeginScene()".
	for( size_t i = 0; i < arguments.size(); ++i )
		text += ( i ? ", " : "" ) + arguments[ i ];
	return text + ")";
}

CRecordingOptions& GetRecordingOptions()
{
	// One object for the whole process: an option set by one test stays set until it is put back.
	static CRecordingOptions options;
	return options;
}

IDirect3D9* MakeRecordingDirect3D() { return new CRecordingDirect3D; }

// Null before the first device is made and after the newest is gone.
CRecordingDevice* GetRecordingDevice() { return lastDevice; }

CRecordingDevice::CRecordingDevice(const D3DPRESENT_PARAMETERS& parameters)
	: CDevice( parameters )
	, myTexturesMade( 0 )
	, myFailLocks( false )
	, myFailTextureCreation( false )
	, myFailBeginScene( false )
{
	// The newest device replaces an earlier one, even if that is still alive.
	lastDevice = this;
}

CRecordingDevice::~CRecordingDevice()
{
	// An older device may die after a newer one was made; without this test it would wipe out the
	// pointer to the newer.
	if( lastDevice == this )
		lastDevice = nullptr;
}

// The base call is written as an argument of Add, so it has finished before the record is stored,
// and whatever it records itself stands earlier in the list. The returned reference is to the
// stored record, to which callers add vertices or points; use it at once, before another call is
// added.
CRecordedCall& CRecordingDevice::Add(const std::string& name, std::vector< std::string > arguments, HRESULT result)
{
	CRecordedCall call;
	call.name = name;
	call.arguments = std::move( arguments );
	call.result = result;
	myCalls.push_back( std::move( call ) );
	return myCalls.back();
}

std::vector< std::string > CRecordingDevice::GetCallTexts() const
{
	std::vector< std::string > texts;
	for( const CRecordedCall& call : myCalls )
		texts.push_back( call.Text() );
	return texts;
}

// Names match as a whole and the order of recording is kept. The pointers lead into the device's
// list, so they must not be kept beyond a clearing or further calls.
std::vector< const CRecordedCall* > CRecordingDevice::Find(const std::string& name) const
{
	std::vector< const CRecordedCall* > found;
	for( const CRecordedCall& call : myCalls )
		if( call.name == name )
			found.push_back( &call );
	return found;
}

std::string CRecordingDevice::NameOf(const IDirect3DTexture9* texture) const
{
	if( texture == nullptr )
		return "null";
	// Numbers are looked up by address, and only textures made successfully through CreateTexture
	// have one.
	auto i = myTextureNumbers.find( texture );
	return i == myTextureNumbers.end() ? "foreign texture" : "texture#" + std::to_string( i->second );
}

// Each call runs on the shared device first; what it answered is recorded
// with its arguments.

HRESULT CRecordingDevice::TestCooperativeLevel() { return Add( "TestCooperativeLevel", {}, CDevice::TestCooperativeLevel() ).result; }

HRESULT CRecordingDevice::Reset(D3DPRESENT_PARAMETERS* parameters)
{
	// The base runs first, so the text shows the parameters as it left them. Null parameters are
	// recorded as a call without arguments.
	const HRESULT result = CDevice::Reset( parameters );
	std::vector< std::string > arguments;
	if( parameters )
		arguments = { Number( parameters->BackBufferWidth ), Number( parameters->BackBufferHeight ),
					  FormatName( parameters->BackBufferFormat ), parameters->Windowed ? "windowed" : "fullscreen" };
	return Add( "Reset", arguments, result ).result;
}

HRESULT CRecordingDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
	return Add( "SetTransform", { TransformName( state ), MatrixText( matrix ) }, CDevice::SetTransform( state, matrix ) ).result;
}

HRESULT CRecordingDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
	return Add( "SetRenderState", { RenderStateName( state ), RenderStateValue( state, value ) },
				CDevice::SetRenderState( state, value ) ).result;
}

HRESULT CRecordingDevice::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
	return Add( "SetSamplerState", { Number( sampler ), SamplerStateName( type ), SamplerStateValue( type, value ) },
				CDevice::SetSamplerState( sampler, type, value ) ).result;
}

HRESULT CRecordingDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
	return Add( "SetTextureStageState", { Number( stage ), StageStateName( type ), StageStateValue( type, value ) },
				CDevice::SetTextureStageState( stage, type, value ) ).result;
}

HRESULT CRecordingDevice::SetTexture(DWORD stage, IDirect3DTexture9* texture)
{
	return Add( "SetTexture", { Number( stage ), NameOf( texture ) }, CDevice::SetTexture( stage, texture ) ).result;
}

HRESULT CRecordingDevice::SetFVF(DWORD format) { return Add( "SetFVF", { Hex( format ) }, CDevice::SetFVF( format ) ).result; }

HRESULT CRecordingDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride)
{
	CRecordedCall& call = Add( "DrawPrimitiveUP", { Named( type, { NAMED( D3DPT_TRIANGLESTRIP ) } ), Number( primitiveCount ),
													 PointerText( vertices ), Number( stride ) },
							   CDevice::DrawPrimitiveUP( type, primitiveCount, vertices, stride ) );
	// The caller's vertices need only live during the call, so they are copied now. The stride
	// must be that of CVertex for the copy to make sense; with null or a count outside 1 to 1023
	// the call is still recorded, only without vertices.
	if( vertices != nullptr && stride == sizeof( CVertex ) && primitiveCount > 0 && primitiveCount < 1024 )
	{
		// A strip of n triangles has n + 2 vertices, so the two triangles of a quad give four.
		call.vertices.resize( primitiveCount + 2 );
		std::memcpy( call.vertices.data(), vertices, call.vertices.size() * sizeof( CVertex ) );
	}
	return call.result;
}

HRESULT CRecordingDevice::Clear(DWORD count, const void* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil)
{
	return Add( "Clear", { Number( count ), PointerText( rects ), Named( flags, { NAMED( D3DCLEAR_TARGET ) }, &Hex ), Hex( color ),
						   Number( z ), Number( stencil ) },
				CDevice::Clear( count, rects, flags, color, z, stencil ) ).result;
}

HRESULT CRecordingDevice::BeginScene()
{
	// A forced failure does not reach the base at all, so no scene begins there.
	return Add( "BeginScene", {}, myFailBeginScene ? D3DERR_INVALIDCALL : CDevice::BeginScene() ).result;
}

HRESULT CRecordingDevice::EndScene() { return Add( "EndScene", {}, CDevice::EndScene() ).result; }

HRESULT CRecordingDevice::Present(const RECT* source, const RECT* dest, HWND destWindowOverride, const void* dirtyRegion)
{
	return Add( "Present", { PointerText( source ), PointerText( dest ), PointerText( destWindowOverride ), PointerText( dirtyRegion ) },
				CDevice::Present( source, dest, destWindowOverride, dirtyRegion ) ).result;
}

HRESULT CRecordingDevice::GetViewport(D3DVIEWPORT9* viewport) { return Add( "GetViewport", {}, CDevice::GetViewport( viewport ) ).result; }

HRESULT CRecordingDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
										IDirect3DTexture9** texture, void* sharedHandle)
{
	HRESULT result = D3DERR_OUTOFVIDEOMEMORY;
	if( myFailTextureCreation )
	{
		// A failed creation leaves null behind, not whatever the caller's pointer held before.
		if( texture )
			*texture = nullptr;
	}
	else
	{
		result = CDevice::CreateTexture( width, height, levels, usage, format, pool, texture, sharedHandle );
	}
	std::vector< std::string > arguments = { Number( width ), Number( height ), Number( levels ),
											 Named( usage, { NAMED( D3DUSAGE_DYNAMIC ) }, &Hex ), FormatName( format ), PoolName( pool ) };
	if( SUCCEEDED( result ) && texture && *texture )
	{
		// Numbers start at 1 and a failed creation uses none up. A new texture at the address of a
		// freed one takes over the entry with its own number. This must come before NameOf, which
		// looks the number up.
		myTextureNumbers[ *texture ] = ++myTexturesMade;
		arguments.push_back( NameOf( *texture ) );
	}
	Add( "CreateTexture", arguments, result );
	return result;
}

HRESULT CRecordingDevice::DrawLines(const D3DXVECTOR2* points, DWORD count, D3DCOLOR color)
{
	// Recorded under the line object's name. The text has only the count and the colour; the
	// points are kept beside it, and stay empty for null or for 100000 points and more.
	CRecordedCall& call = Add( "Line::Draw", { Number( count ), Hex( color ) }, CDevice::DrawLines( points, count, color ) );
	if( points != nullptr && count < 100000 )
		call.points.assign( points, points + count );
	call.color = color;
	return call.result;
}

// A notice and not a device call: nothing is run here, and the recorded result is fixed.
void CRecordingDevice::OnSpriteEnd() { Add( "Sprite::End", {}, D3DERR_INVALIDCALL ); }

void CRecordingDevice::OnTextureLock(const CTexture* texture, const RECT& rect, DWORD flags)
{
	// The rectangle reads as left, top, right and bottom, not as a size. Flags other than plain
	// read-only are written in hex.
	Add( "LockRect", { NameOf( texture ), Number( rect.left ), Number( rect.top ), Number( rect.right ), Number( rect.bottom ),
					   Named( flags, { NAMED( D3DLOCK_READONLY ) }, &Hex ) }, D3D_OK );
}

void CRecordingDevice::OnTextureUnlock(const CTexture* texture) { Add( "UnlockRect", { NameOf( texture ) }, D3D_OK ); }

} // end of namespace d3d9
} // end of namespace vorn
