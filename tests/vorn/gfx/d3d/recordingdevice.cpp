#include "tests/vorn/gfx/d3d/recordingdevice.h"

#include <cstdio>
#include <cstring>

namespace vorn {
namespace d3d9 {

namespace {

CRecordingDevice* lastDevice = nullptr;

std::string Number(double value)
{
	char text[ 64 ];
	std::snprintf( text, sizeof( text ), "%g", value );
	return text;
}

std::string Hex(DWORD value)
{
	char text[ 16 ];
	std::snprintf( text, sizeof( text ), "0x%x", value );
	return text;
}

std::string Bool(DWORD value) { return value ? "TRUE" : "FALSE"; }

std::string RenderStateName(D3DRENDERSTATETYPE state)
{
	switch( state )
	{
	case D3DRS_ZENABLE: return "D3DRS_ZENABLE";
	case D3DRS_SRCBLEND: return "D3DRS_SRCBLEND";
	case D3DRS_DESTBLEND: return "D3DRS_DESTBLEND";
	case D3DRS_CULLMODE: return "D3DRS_CULLMODE";
	case D3DRS_DITHERENABLE: return "D3DRS_DITHERENABLE";
	case D3DRS_ALPHABLENDENABLE: return "D3DRS_ALPHABLENDENABLE";
	case D3DRS_LIGHTING: return "D3DRS_LIGHTING";
	}
	return Number( state );
}

std::string BlendName(DWORD blend)
{
	switch( blend )
	{
	case D3DBLEND_ZERO: return "D3DBLEND_ZERO";
	case D3DBLEND_ONE: return "D3DBLEND_ONE";
	case D3DBLEND_SRCALPHA: return "D3DBLEND_SRCALPHA";
	case D3DBLEND_INVSRCALPHA: return "D3DBLEND_INVSRCALPHA";
	}
	return Number( blend );
}

std::string RenderStateValue(D3DRENDERSTATETYPE state, DWORD value)
{
	switch( state )
	{
	case D3DRS_SRCBLEND:
	case D3DRS_DESTBLEND: return BlendName( value );
	case D3DRS_CULLMODE: return value == D3DCULL_NONE ? "D3DCULL_NONE" : Number( value );
	default: return Bool( value );
	}
}

std::string SamplerStateName(D3DSAMPLERSTATETYPE type)
{
	switch( type )
	{
	case D3DSAMP_ADDRESSU: return "D3DSAMP_ADDRESSU";
	case D3DSAMP_ADDRESSV: return "D3DSAMP_ADDRESSV";
	case D3DSAMP_MAGFILTER: return "D3DSAMP_MAGFILTER";
	case D3DSAMP_MINFILTER: return "D3DSAMP_MINFILTER";
	case D3DSAMP_MIPFILTER: return "D3DSAMP_MIPFILTER";
	}
	return Number( type );
}

std::string SamplerStateValue(D3DSAMPLERSTATETYPE type, DWORD value)
{
	if( type == D3DSAMP_ADDRESSU || type == D3DSAMP_ADDRESSV )
	{
		if( value == D3DTADDRESS_WRAP )
			return "D3DTADDRESS_WRAP";
		if( value == D3DTADDRESS_CLAMP )
			return "D3DTADDRESS_CLAMP";
		return Number( value );
	}
	switch( value )
	{
	case D3DTEXF_NONE: return "D3DTEXF_NONE";
	case D3DTEXF_POINT: return "D3DTEXF_POINT";
	case D3DTEXF_LINEAR: return "D3DTEXF_LINEAR";
	}
	return Number( value );
}

std::string StageStateName(D3DTEXTURESTAGESTATETYPE type)
{
	switch( type )
	{
	case D3DTSS_COLOROP: return "D3DTSS_COLOROP";
	case D3DTSS_COLORARG1: return "D3DTSS_COLORARG1";
	case D3DTSS_COLORARG2: return "D3DTSS_COLORARG2";
	case D3DTSS_ALPHAOP: return "D3DTSS_ALPHAOP";
	case D3DTSS_ALPHAARG1: return "D3DTSS_ALPHAARG1";
	case D3DTSS_ALPHAARG2: return "D3DTSS_ALPHAARG2";
	}
	return Number( type );
}

std::string StageStateValue(D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
	if( type == D3DTSS_COLOROP || type == D3DTSS_ALPHAOP )
	{
		switch( value )
		{
		case D3DTOP_DISABLE: return "D3DTOP_DISABLE";
		case D3DTOP_SELECTARG1: return "D3DTOP_SELECTARG1";
		case D3DTOP_SELECTARG2: return "D3DTOP_SELECTARG2";
		case D3DTOP_MODULATE: return "D3DTOP_MODULATE";
		}
		return Number( value );
	}
	if( value == D3DTA_TEXTURE )
		return "D3DTA_TEXTURE";
	if( value == D3DTA_DIFFUSE )
		return "D3DTA_DIFFUSE";
	return Number( value );
}

std::string TransformName(D3DTRANSFORMSTATETYPE state)
{
	switch( state )
	{
	case D3DTS_WORLD: return "D3DTS_WORLD";
	case D3DTS_VIEW: return "D3DTS_VIEW";
	case D3DTS_PROJECTION: return "D3DTS_PROJECTION";
	}
	return Number( state );
}

std::string MatrixText(const D3DMATRIX* matrix)
{
	if( matrix == nullptr )
		return "null";
	for( int row = 0; row < 4; ++row )
		for( int column = 0; column < 4; ++column )
			if( matrix->m[ row ][ column ] != ( row == column ? 1.0f : 0.0f ) )
				return "matrix";
	return "identity";
}

std::string PointerText(const void* pointer) { return pointer ? "pointer" : "null"; }

std::string FormatName(D3DFORMAT format)
{
	switch( format )
	{
	case D3DFMT_UNKNOWN: return "D3DFMT_UNKNOWN";
	case D3DFMT_A8R8G8B8: return "D3DFMT_A8R8G8B8";
	case D3DFMT_X8R8G8B8: return "D3DFMT_X8R8G8B8";
	}
	return Number( format );
}

std::string PoolName(D3DPOOL pool)
{
	switch( pool )
	{
	case D3DPOOL_DEFAULT: return "D3DPOOL_DEFAULT";
	case D3DPOOL_MANAGED: return "D3DPOOL_MANAGED";
	case D3DPOOL_SYSTEMMEM: return "D3DPOOL_SYSTEMMEM";
	}
	return Number( pool );
}

class CRecordingDirect3D : public CDirect3D
{
protected:
	CDevice* MakeDevice(const D3DPRESENT_PARAMETERS& parameters) override
	{
		if( GetRecordingOptions().failDeviceCreation )
			return nullptr;
		return new CRecordingDevice( parameters );
	}
};

} // namespace

std::string CRecordedCall::Text() const
{
	std::string text = name + "(";
	for( size_t i = 0; i < arguments.size(); ++i )
		text += ( i ? ", " : "" ) + arguments[ i ];
	return text + ")";
}

CRecordingOptions& GetRecordingOptions()
{
	static CRecordingOptions options;
	return options;
}

IDirect3D9* MakeRecordingDirect3D() { return new CRecordingDirect3D; }

CRecordingDevice* GetRecordingDevice() { return lastDevice; }

CRecordingDevice::CRecordingDevice(const D3DPRESENT_PARAMETERS& parameters)
	: CDevice( parameters )
	, myTexturesMade( 0 )
	, myFailLocks( false )
	, myFailTextureCreation( false )
	, myFailBeginScene( false )
{
	lastDevice = this;
}

CRecordingDevice::~CRecordingDevice()
{
	if( lastDevice == this )
		lastDevice = nullptr;
}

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
	auto i = myTextureNumbers.find( texture );
	return i == myTextureNumbers.end() ? "foreign texture" : "texture#" + std::to_string( i->second );
}

HRESULT CRecordingDevice::TestCooperativeLevel()
{
	const HRESULT result = CDevice::TestCooperativeLevel();
	Add( "TestCooperativeLevel", {}, result );
	return result;
}

HRESULT CRecordingDevice::Reset(D3DPRESENT_PARAMETERS* parameters)
{
	const HRESULT result = CDevice::Reset( parameters );
	std::vector< std::string > arguments;
	if( parameters )
		arguments = { Number( parameters->BackBufferWidth ), Number( parameters->BackBufferHeight ),
					  FormatName( parameters->BackBufferFormat ), parameters->Windowed ? "windowed" : "fullscreen" };
	Add( "Reset", arguments, result );
	return result;
}

HRESULT CRecordingDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
	const HRESULT result = CDevice::SetTransform( state, matrix );
	Add( "SetTransform", { TransformName( state ), MatrixText( matrix ) }, result );
	return result;
}

HRESULT CRecordingDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
	const HRESULT result = CDevice::SetRenderState( state, value );
	Add( "SetRenderState", { RenderStateName( state ), RenderStateValue( state, value ) }, result );
	return result;
}

HRESULT CRecordingDevice::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
	const HRESULT result = CDevice::SetSamplerState( sampler, type, value );
	Add( "SetSamplerState", { Number( sampler ), SamplerStateName( type ), SamplerStateValue( type, value ) }, result );
	return result;
}

HRESULT CRecordingDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
	const HRESULT result = CDevice::SetTextureStageState( stage, type, value );
	Add( "SetTextureStageState", { Number( stage ), StageStateName( type ), StageStateValue( type, value ) }, result );
	return result;
}

HRESULT CRecordingDevice::SetTexture(DWORD stage, IDirect3DTexture9* texture)
{
	const HRESULT result = CDevice::SetTexture( stage, texture );
	Add( "SetTexture", { Number( stage ), NameOf( texture ) }, result );
	return result;
}

HRESULT CRecordingDevice::SetFVF(DWORD format)
{
	const HRESULT result = CDevice::SetFVF( format );
	Add( "SetFVF", { Hex( format ) }, result );
	return result;
}

HRESULT CRecordingDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride)
{
	const HRESULT result = CDevice::DrawPrimitiveUP( type, primitiveCount, vertices, stride );
	CRecordedCall& call = Add( "DrawPrimitiveUP", { type == D3DPT_TRIANGLESTRIP ? "D3DPT_TRIANGLESTRIP" : Number( type ),
													 Number( primitiveCount ), PointerText( vertices ), Number( stride ) }, result );
	if( vertices != nullptr && stride == sizeof( CVertex ) && primitiveCount > 0 && primitiveCount < 1024 )
	{
		call.vertices.resize( primitiveCount + 2 );
		std::memcpy( call.vertices.data(), vertices, call.vertices.size() * sizeof( CVertex ) );
	}
	return result;
}

HRESULT CRecordingDevice::Clear(DWORD count, const void* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil)
{
	const HRESULT result = CDevice::Clear( count, rects, flags, color, z, stencil );
	Add( "Clear", { Number( count ), PointerText( rects ), flags == D3DCLEAR_TARGET ? "D3DCLEAR_TARGET" : Hex( flags ),
					Hex( color ), Number( z ), Number( stencil ) }, result );
	return result;
}

HRESULT CRecordingDevice::BeginScene()
{
	const HRESULT result = myFailBeginScene ? D3DERR_INVALIDCALL : CDevice::BeginScene();
	Add( "BeginScene", {}, result );
	return result;
}

HRESULT CRecordingDevice::EndScene()
{
	const HRESULT result = CDevice::EndScene();
	Add( "EndScene", {}, result );
	return result;
}

HRESULT CRecordingDevice::Present(const RECT* source, const RECT* dest, HWND destWindowOverride, const void* dirtyRegion)
{
	const HRESULT result = CDevice::Present( source, dest, destWindowOverride, dirtyRegion );
	Add( "Present", { PointerText( source ), PointerText( dest ), PointerText( destWindowOverride ), PointerText( dirtyRegion ) }, result );
	return result;
}

HRESULT CRecordingDevice::GetViewport(D3DVIEWPORT9* viewport)
{
	const HRESULT result = CDevice::GetViewport( viewport );
	Add( "GetViewport", {}, result );
	return result;
}

HRESULT CRecordingDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
										IDirect3DTexture9** texture, void* sharedHandle)
{
	HRESULT result = D3DERR_OUTOFVIDEOMEMORY;
	if( myFailTextureCreation )
	{
		if( texture )
			*texture = nullptr;
	}
	else
	{
		result = CDevice::CreateTexture( width, height, levels, usage, format, pool, texture, sharedHandle );
	}
	std::vector< std::string > arguments = { Number( width ), Number( height ), Number( levels ),
											 usage == D3DUSAGE_DYNAMIC ? "D3DUSAGE_DYNAMIC" : Hex( usage ),
											 FormatName( format ), PoolName( pool ) };
	if( SUCCEEDED( result ) && texture && *texture )
	{
		myTextureNumbers[ *texture ] = ++myTexturesMade;
		arguments.push_back( NameOf( *texture ) );
	}
	Add( "CreateTexture", arguments, result );
	return result;
}

HRESULT CRecordingDevice::DrawLines(const D3DXVECTOR2* points, DWORD count, D3DCOLOR color)
{
	const HRESULT result = CDevice::DrawLines( points, count, color );
	CRecordedCall& call = Add( "Line::Draw", { Number( count ), Hex( color ) }, result );
	if( points != nullptr && count < 100000 )
		call.points.assign( points, points + count );
	call.color = color;
	return result;
}

void CRecordingDevice::OnSpriteEnd() { Add( "Sprite::End", {}, D3DERR_INVALIDCALL ); }

void CRecordingDevice::OnTextureLock(const CTexture* texture, const RECT& rect, DWORD flags)
{
	Add( "LockRect", { NameOf( texture ), Number( rect.left ), Number( rect.top ), Number( rect.right ), Number( rect.bottom ),
					   flags == D3DLOCK_READONLY ? "D3DLOCK_READONLY" : Hex( flags ) }, D3D_OK );
}

void CRecordingDevice::OnTextureUnlock(const CTexture* texture) { Add( "UnlockRect", { NameOf( texture ) }, D3D_OK ); }

} // end of namespace d3d9
} // end of namespace vorn
