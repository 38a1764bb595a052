#include "vorn/gfx/opengl/pixelopengl.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "vorn/gfx/brush/colormixer.h"
#include "vorn/gfx/camera.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/opengl/globalopengl.h"
#include "vorn/gfx/opengl/quadbatch.h"
#include "vorn/gfx/opengl/textureapi.h"
#include "vorn/gfx/opengl/texturemanager.h"
#include "vorn/gfx/surfacerules.h"
#include "vorn/log.h"

namespace vorn {

namespace {

CPixelOpenGL::CBrushBlittingInterfaceOpenGL brushBlitter;

// The screen surface while one exists.
CPixelScreenOpenGL* theScreen = nullptr;

const ICamera* const nullCamera = CCameraNull::GetSingleton();

// Quads of one frame mostly share their angle (0 above all, or the angle a
// whole group turns by): its cosine and sine are kept for the next quad.
struct CTurn
{
	float angle = 0.0f;
	float cosine = 1.0f;
	float sine = 0.0f;

	void Set(float to)
	{
		if( to == angle )
			return;
		angle = to;
		cosine = std::cos( to );
		sine = std::sin( to );
	}
};
CTurn lastTurn;

void NotImplemented(const char* what)
{
	CLog::GetSingleton()->Error() << what << " : not implemented!" << std::endl;
}

// Drawing into a texture works on its main-memory copy; a texture loaded
// from a file gets the file's pixels there first, so strokes land on the
// picture instead of on transparent black.
CTexturePixelCache* SeededCache(COpenGLTexture* texture)
{
	if( texture->cache == nullptr && !texture->fileName.empty() )
		OpenGL_SeedCacheFromFile( texture );
	return texture->GetOrMakeCache();
}

} // namespace

CPixelOpenGL::CPixelOpenGL(COpenGLTexture* texture, const std::string& name)
	: CTextureSurface( name )
	, myTexture( texture )
{
	if( texture )
		myRect = myFullRect = CRect< int >( 0, 0, texture->width, texture->height );
}

CPixelOpenGL::~CPixelOpenGL()
{
	if( myTexture )
		GetTextureManager()->Release( myTexture );
}

bool CPixelOpenGL::IsEmpty() const
{
	return myTexture == nullptr || myTexture->name == 0;
}

void CPixelOpenGL::PutPixel(int, int, const CColor< unsigned char >&)
{
	static bool logged = false;
	if( logged )
		return;
	logged = true;
	NotImplemented( "CPixelOpenGL::PutPixel()" );
}

CColor< unsigned char > CPixelOpenGL::GetPixel(int x, int y) const
{
	// Read from the pixels kept beside the texture, where painting and
	// copies happen; a picture from a file gets them as GetPixelData does.
	// Outside the surface, and for a texture never painted, transparent black.
	const CColor< unsigned char > none( 0, 0, 0, 0 );
	if( myTexture == nullptr || x < 0 || y < 0 || x >= myRect.w || y >= myRect.h )
		return none;
	if( myTexture->cache == nullptr && ( myTexture->fileName.empty() || !OpenGL_SeedCacheFromFile( myTexture ) ) )
		return none;
	const CImageBuffer& pixels = myTexture->cache->pixels;
	const int column = myRect.x + x;
	const int row = myRect.y + y;
	if( column >= pixels.width || row >= pixels.height )
		return none;
	return UnpackColor( pixels.At( column, row ) );
}

void CPixelOpenGL::Clean(const CRect< int >& rect)
{
	if( IsEmpty() )
		return;

	// The texture's own bounds too: a rectangle set beyond them cleans nothing there.
	const CRect< int > area = CleanArea( rect, myTexture->width, myTexture->height );
	if( area.w <= 0 || area.h <= 0 )
		return;

	if( CTexturePixelCache* cache = myTexture->cache )
	{
		for( int y = area.y; y < area.y + area.h; ++y )
		{
			CImageBuffer::word_type* row = &cache->pixels.Ref( area.x, y );
			std::fill( row, row + area.w, 0 );
		}
		cache->AddDirtyRect( area );
		return;
	}
	const std::vector< unsigned char > zeros( static_cast< size_t >( area.w ) * area.h * 4, 0 );
	GetTextureApi()->Replace( myTexture->name, area.x, area.y, area.w, area.h, zeros.data() );
}

IPixel* CPixelOpenGL::Resize(int w, int h)
{
	// The part of the picture shown is what is drawn at w x h: a surface
	// cut to a part of its texture draws that part at the size asked for.
	myScaleX = myRect.w ? static_cast< float >( w ) / static_cast< float >( myRect.w ) : 1.0f;
	myScaleY = myRect.h ? static_cast< float >( h ) / static_cast< float >( myRect.h ) : 1.0f;
	return this;
}

IPixel* CPixelOpenGL::Rotate(float degrees)
{
	myAngle = ( 360.0f - degrees ) * 0.017453292f;
	return this;
}

IPixel* CPixelOpenGL::SetAlpha(int alpha)
{
	myColor[ 3 ] = static_cast< float >( alpha ) / 255.0f;
	return this;
}

IPixel* CPixelOpenGL::Clone()
{
	NotImplemented( "CPixelOpenGL::Clone()" );
	return this;
}

CPixelData CPixelOpenGL::GetPixelData() const
{
	if( myTexture == nullptr )
		return CPixelData();

	// The file's pixels go straight into a new cache; only the answer
	// itself takes the array's form.
	if( myTexture->cache == nullptr && !OpenGL_SeedCacheFromFile( myTexture ) )
		return CPixelData();

	const CTexturePixelCache* cache = myTexture->cache;
	CPixelData data( cache->pixels.width, cache->pixels.height );
	for( int y = 0; y < data.GetHeight(); ++y )
		for( int x = 0; x < data.GetWidth(); ++x )
			data.Set( x, y, UnpackColor( cache->pixels.At( x, y ) ) );
	return data;
}

CImageBuffer* CPixelOpenGL::GetPixelBuffer(bool markAllChanged)
{
	if( myTexture == nullptr )
		return nullptr;
	// A picture from a file gets its pixels here as GetPixelData would give
	// them, so that readers need not take them at six times the size.
	if( myTexture->cache == nullptr && ( myTexture->fileName.empty() || !OpenGL_SeedCacheFromFile( myTexture ) ) )
		return nullptr;
	if( markAllChanged )
		myTexture->cache->AddDirtyRect( CRect< int >( 0, 0, myTexture->width, myTexture->height ) );
	return &myTexture->cache->pixels;
}

void CPixelOpenGL::SetPixelData(const CPixelData* data)
{
	if( myTexture == nullptr || data == nullptr || myTexture->name == 0 )
		return;
	CTexturePixelCache* cache = myTexture->GetOrMakeCache();
	cache->AddDirtyRect( CRect< int >( 0, 0, myTexture->width, myTexture->height ) );
	const int width = std::min( data->GetWidth(), cache->pixels.width );
	const int height = std::min( data->GetHeight(), cache->pixels.height );
	for( int y = 0; y < height; ++y )
		for( int x = 0; x < width; ++x )
			cache->pixels.Ref( x, y ) = PackColor( data->At( x, y ) );
}

bool CPixelOpenGL::BlitTo(IPixel* dest, const CRect< int >& src, const CRect< int >& dst)
{
	// Nearly every blit goes to the screen, which is never the null
	// surface: known without a type lookup.
	if( dest == theScreen && dest != nullptr )
	{
		// Asked without the virtual call: the screen, the one surface that
		// answers otherwise, blits through its own BlitTo.
		if( CPixelOpenGL::IsEmpty() )
			return false;
		theScreen->BeginFrame();
		DrawToScreen( src, dst );
		return true;
	}
	if( !MayBlitTo( *this, dest, "CPixelOpenGL" ) )
		return false;

	CPixelOpenGL* target = dynamic_cast< CPixelOpenGL* >( dest );
	if( target == nullptr )
		return false;
	if( target->IsScreen() )
	{
		static_cast< CPixelScreenOpenGL* >( target )->BeginFrame();
		DrawToScreen( src, dst );
		return true;
	}
	return CopyToTexture( target, src, dst );
}

void CPixelOpenGL::DrawToScreen(const CRect< int >& src, const CRect< int >& dst)
{
	STransformedRect shown;
	shown.x = static_cast< float >( dst.x );
	shown.y = static_cast< float >( dst.y );
	shown.w = static_cast< float >( dst.w ) * myScaleX;
	shown.h = static_cast< float >( dst.h ) * myScaleY;
	shown.angle = myAngle;
	// The camera that changes nothing (menus, the map) is passed by.
	const ICamera* camera = myUseCamera ? Gfx::GetCamera() : nullCamera;
	if( camera != nullCamera )
	{
		const float rect[ 4 ] = { shown.x, shown.y, shown.w, shown.h };
		shown = camera->TransformRect( rect, myAngle );
	}

	const CRect< int > clipped = ClipRect( src );
	const float tw = static_cast< float >( myTexture->width );
	const float th = static_cast< float >( myTexture->height );
	const float left = clipped.x / tw * myTexture->coords[ 2 ];
	const float top = clipped.y / th * myTexture->coords[ 3 ];
	const float right = std::min( clipped.x + clipped.w, myTexture->width ) / tw * myTexture->coords[ 2 ];
	const float bottom = std::min( clipped.y + clipped.h, myTexture->height ) / th * myTexture->coords[ 3 ];
	const float texCoords[ 4 ][ 2 ] = { { left, top }, { left, bottom }, { right, top }, { right, bottom } };

	// Top left, bottom left, top right, bottom right.
	const float x0 = shown.x, y0 = shown.y;
	const float x1 = shown.x + shown.w, y1 = shown.y + shown.h;
	float corners[ 4 ][ 2 ] = { { x0, y0 }, { x0, y1 }, { x1, y0 }, { x1, y1 } };
	if( shown.angle != 0.0f )
	{
		// Each corner turned about the centre as math::RotateAround turns
		// it, the products the corners share taken once.
		const float centreX = ( x0 + x0 + shown.w ) / 2.0f, centreY = ( y0 + y0 + shown.h ) / 2.0f;
		lastTurn.Set( shown.angle );
		const float cosine = lastTurn.cosine, sine = lastTurn.sine;
		const float dx0 = x0 - centreX, dx1 = x1 - centreX;
		const float dy0 = y0 - centreY, dy1 = y1 - centreY;
		const float across0 = centreX + cosine * dx0, across1 = centreX + cosine * dx1;
		const float down0 = centreY + cosine * dy0, down1 = centreY + cosine * dy1;
		const float sineX0 = sine * dx0, sineX1 = sine * dx1;
		const float sineY0 = sine * dy0, sineY1 = sine * dy1;
		corners[ 0 ][ 0 ] = across0 - sineY0;
		corners[ 0 ][ 1 ] = down0 + sineX0;
		corners[ 1 ][ 0 ] = across0 - sineY1;
		corners[ 1 ][ 1 ] = down1 + sineX0;
		corners[ 2 ][ 0 ] = across1 - sineY0;
		corners[ 2 ][ 1 ] = down0 + sineX1;
		corners[ 3 ][ 0 ] = across1 - sineY1;
		corners[ 3 ][ 1 ] = down1 + sineX1;
	}
	GetQuadBatch().Add( myTexture->name, myColor, corners, texCoords );
}

bool CPixelOpenGL::CopyToTexture(CPixelOpenGL* dest, const CRect< int >& src, const CRect< int >& dst)
{
	if( dest->IsEmpty() )
	{
		CLog::GetSingleton()->Error() << "CPixelOpenGL::BlitTo() failed because destination didn't have a texture set." << std::endl;
		return false;
	}

	const CTexturePixelCache* from = myTexture->cache;
	if( from == nullptr )
		return true;

	// Clamped to both textures: no pixel outside either cache is touched.
	CRect< int > s = ClipRect( src );
	CRect< int > d = dest->ClipRect( dst );
	const int skipX = std::max( { 0, -s.x, -d.x } );
	const int skipY = std::max( { 0, -s.y, -d.y } );
	s.x += skipX; d.x += skipX; s.w -= skipX; d.w -= skipX;
	s.y += skipY; d.y += skipY; s.h -= skipY; d.h -= skipY;
	COpenGLTexture* target = dest->GetTexture();
	CTexturePixelCache* to = SeededCache( target );
	const int w = std::min( { s.w, d.w, from->pixels.width - s.x, to->pixels.width - d.x } );
	const int h = std::min( { s.h, d.h, from->pixels.height - s.y, to->pixels.height - d.y } );
	if( w <= 0 || h <= 0 )
		return true;
	for( int y = 0; y < h; ++y )
		for( int x = 0; x < w; ++x )
			to->pixels.Ref( d.x + x, d.y + y ) = from->pixels.At( s.x + x, s.y + y );
	// Text is copied glyph by glyph: the graphics task's pass uploads the
	// bounding box of all of them once per frame, instead of the whole
	// texture once per glyph.
	to->AddDirtyRect( CRect< int >( d.x, d.y, w, h ) );
	return true;
}

IBrushBlittingInterface* CPixelOpenGL::GetBrushBlittingInterface()
{
	return &brushBlitter;
}

bool CPixelOpenGL::ReadSavedPixels(CPixelData& pixels) const
{
	if( myTexture == nullptr || ( myTexture->cache == nullptr && !OpenGL_SeedCacheFromFile( myTexture ) ) )
		return false;
	pixels = GetPixelData();
	return true;
}

std::string CPixelOpenGL::GetFileName() const
{
	return myTexture ? myTexture->fileName : myName;
}

//.............................................................................

void CPixelOpenGL::CBrushBlittingInterfaceOpenGL::Blit(IPixel* surface, const CImageBuffer* brush, const math::CVector2< int >& position,
	const CColor< unsigned char >& color, const IColorMixer* mixer, unsigned char alphaLimit)
{
	if( surface == nullptr || surface->IsNull() || brush == nullptr || mixer == nullptr )
		return;
	CPixelOpenGL* target = dynamic_cast< CPixelOpenGL* >( surface );
	if( target == nullptr || target->GetTexture() == nullptr || target->GetTexture()->name == 0 )
		return;

	// Positions are the surface's own; a surface over a part of its
	// texture (a place on a shared page) lies at its rectangle's corner.
	const int rectX = surface->GetRectX(), rectY = surface->GetRectY();
	if( rectX < 0 || rectY < 0 )
		return;
	const int left = position.x - static_cast< int >( brush->width * 0.5f + 0.5f );
	const int top = position.y - static_cast< int >( brush->height * 0.5f + 0.5f );
	int srcX = 0, srcY = 0;
	int x0 = left, y0 = top;
	if( x0 < 0 ) { srcX = -x0; x0 = 0; }
	if( y0 < 0 ) { srcY = -y0; y0 = 0; }
	COpenGLTexture* texture = target->GetTexture();
	const int right = std::min( { left + brush->width, surface->GetWidth(), texture->width - rectX } );
	const int bottom = std::min( { top + brush->height, surface->GetHeight(), texture->height - rectY } );
	if( right <= x0 || bottom <= y0 )
		return;

	CTexturePixelCache* cache = SeededCache( texture );
	// Levels stamp thousands of pictures at once, so the rows are walked by
	// pointer; the area above lies inside both the picture and the cache.
	const int columns = std::min( right - x0, brush->width - srcX );
	const int rows = std::min( bottom - y0, brush->height - srcY );
	CColor< unsigned char > source( color );
	for( int row = 0; row < rows; ++row )
	{
		const CImageBuffer::word_type* values = &brush->pixels[ brush->Index( srcX, srcY + row ) ];
		CImageBuffer::word_type* pixels = &cache->pixels.Ref( rectX + x0, rectY + y0 + row );
		for( int column = 0; column < columns; ++column )
		{
			const CImageBuffer::word_type value = values[ column ];
			if( value == 0 )
				continue;
			source.a = static_cast< unsigned char >( value & 0xFF );
			pixels[ column ] = PackColor( mixer->Mix( source, UnpackColor( pixels[ column ] ), alphaLimit ) );
		}
	}
	cache->AddDirtyRect( CRect< int >( rectX + x0, rectY + y0, right - x0, bottom - y0 ) );
}

//.............................................................................

CPixelScreenOpenGL::CPixelScreenOpenGL()
	: CScreenSurface( "CPixelScreenOpenGL", nullptr, "" )
	, myFrameBegun( false )
{
	const CCoordinateTransform& transform = impl::CGlobalOpenGL::GetSingleton()->transform;
	myRect = myFullRect = CRect< int >( 0, 0, transform.internalWidth, transform.internalHeight );
	theScreen = this;
}

CPixelScreenOpenGL::~CPixelScreenOpenGL()
{
	if( theScreen == this )
		theScreen = nullptr;
}

void CPixelScreenOpenGL::BeginFrame()
{
	// The window is cleared where the frame's quads are composed.
	myFrameBegun = true;
}

void CPixelScreenOpenGL::EndStaticLayers()
{
	GetQuadBatch().MarkStaticEnd();
}

void CPixelScreenOpenGL::EndFrame()
{
	if( !myFrameBegun )
		return;
	myFrameBegun = false;
	COpenGLQuadBatch& batch = GetQuadBatch();
	batch.ComposeFrame();
	CPolygonOutlineList& outlines = CPolygonOutlineList::GetDebugOutlines();
	if( !outlines.IsEmpty() )
	{
		DrawPolygonOutlines( outlines );
		batch.OnFrameDrawnOver();
	}
	batch.PresentFrame();
}

} // end of namespace vorn
