/*
 * Keeps a picture with its place, size, turn and alpha, and draws it onto the surface of another
 * sprite. Resizing, turning and fading make a derived image from the source image, which is kept
 * so that the next change starts from it again. Setters call MakeDirty before they change
 * anything, and the parent layer hears of it once until RedrawOn clears the flag. Where background
 * surfaces are used, EraseFrom puts back the pixels saved under the sprite, and RedrawOn saves the
 * new ones before it draws. A turning sprite also keeps its exact position in floats, since the
 * rectangle holds whole pixels only.
 */
#include "vorn/gfx/sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "vorn/gfx/animation/animationupdator.h"
#include "vorn/gfx/gfx.h"
#include "vorn/gfx/rectxml.h"
#include "vorn/gfx/spritelayer.h"
#include "vorn/log.h"
#include "vorn/utils/containers/anycontainer/anycontainer.h"
#include "vorn/utils/math/mathutils.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {

namespace {

const float DEGREES_PER_RADIAN = 57.29578f;
const float RADIANS_PER_DEGREE = 0.017453292f;

// Sprites turned together (a group, a spinning level) turn by the same
// amount in one frame: the cosine and sine of the last turn are kept for the
// next sprite.
struct CLastTurn
{
	// The start values are a turn of 0 with its true cosine and sine, so Set can compare against
	// them from the first call on.
	float turn = 0.0f;
	float cosine = 1.0f;
	float sine = 0.0f;

	void Set(float to)
	{
		// The sign too: the sine of -0 is -0.
		if( to == turn && std::signbit( to ) == std::signbit( turn ) )
			return;
		turn = to;
		cosine = std::cos( to );
		sine = std::sin( to );
	}
};
// Shared by all sprites, so SetRotation calls Set right before it reads the cosine and sine.
CLastTurn lastTurn;

// Sprites leave the null surface alone: it is shared and never freed.
void Free(IPixel* surface)
{
	if( surface != nullptr && !surface->IsNull() )
		Gfx::FreeImage( surface );
}

// Rectangles from files may lie anywhere in the int range, so their edges
// are worked out in 64 bits and the results brought back into int.
typedef long long Wide;

int Narrow(Wide value)
{
	// 3000000000 becomes 2147483647 instead of wrapping to a negative number.
	return static_cast< int >( std::max< Wide >( INT32_MIN, std::min< Wide >( INT32_MAX, value ) ) );
}

// A overlaps B only where they share area; touching edges do not count.
bool Overlaps(const CRect< int >& a, const CRect< int >& b)
{
	// With a at x 0 and 10 wide and b at x 10, the first test is 10 - 10 < 0, which fails:
	// neighbours do not overlap.
	return Wide( b.x ) - a.w < a.x && a.x < Wide( b.x ) + b.w && Wide( b.y ) - a.h < a.y && a.y < Wide( b.y ) + b.h;
}

CRect< int > Intersection(const CRect< int >& a, const CRect< int >& b)
{
	if( !Overlaps( a, b ) )
		return CRect< int >( 0, 0, 0, 0 );
	// (0, 0, 10, 10) and (6, 4, 10, 10) share (6, 4, 4, 6): the larger left and top edges, the
	// smaller right and bottom ones.
	const int x = std::max( a.x, b.x );
	const int y = std::max( a.y, b.y );
	const Wide right = std::min( Wide( a.x ) + a.w, Wide( b.x ) + b.w );
	const Wide bottom = std::min( Wide( a.y ) + a.h, Wide( b.y ) + b.h );
	return CRect< int >( x, y, Narrow( right - x ), Narrow( bottom - y ) );
}

// Clips dst to clip and keeps src in step. Cutting the left or top edge also
// shortens the rectangle, so the picture is never stretched.
void ClipTo(const CRect< int >& clip, CRect< int >& dst, CRect< int >& src)
{
	// Both rectangles must come in with the same size. A dst at x 5, 20 wide, clipped to x 10, 8
	// wide, loses 5 on the left: src.x goes from 0 to 5 and the width to 15. The right edge, 25,
	// then passes 18, and the width ends at 8.
	if( dst.x < clip.x )
	{
		const Wide cut = Wide( clip.x ) - dst.x;
		src.x = Narrow( src.x + cut );
		dst.x = clip.x;
		dst.w = Narrow( dst.w - cut );
	}
	if( dst.y < clip.y )
	{
		const Wide cut = Wide( clip.y ) - dst.y;
		src.y = Narrow( src.y + cut );
		dst.y = clip.y;
		dst.h = Narrow( dst.h - cut );
	}
	if( Wide( dst.x ) + dst.w > Wide( clip.x ) + clip.w )
		dst.w = Narrow( Wide( clip.x ) + clip.w - dst.x );
	if( Wide( dst.y ) + dst.h > Wide( clip.y ) + clip.h )
		dst.h = Narrow( Wide( clip.y ) + clip.h - dst.y );

	// A dst wholly outside the clip comes out of the cuts with a negative size; it becomes empty
	// here.
	dst.w = std::max( dst.w, 0 );
	dst.h = std::max( dst.h, 0 );
	src.w = dst.w;
	src.h = dst.h;
}

// Rounds to the nearest pixel, also left of and above the screen, so that
// placing a sprite by its centre never drifts it.
int Round(float value)
{
	// Halves go up: 2.5 gives 3 and -2.5 gives -2. The next test is written negated so that a
	// value that is not a number enters it as well and gives 0.
	const float shifted = value + 0.5f;
	// Positions read from files may be anything; they end at the edge of
	// int instead of in an undefined conversion.
	if( !( shifted > -2147483648.0f ) )
		return shifted != shifted ? 0 : INT32_MIN;
	if( shifted >= 2147483648.0f )
		return INT32_MAX;
	// The floor without a call into the maths library (every turning sprite
	// rounds twice a frame): the conversion cuts toward zero, which is one
	// above the floor for a negative number with a fraction. Such a number
	// is below 2^23 in size, so its whole part converts back exactly.
	const int truncated = static_cast< int >( shifted );
	// -2.7 is shifted to -2.2 and cut to -2, which lies above it, so the result is -3.
	return static_cast< float >( truncated ) > shifted ? truncated - 1 : truncated;
}

} // end of anonymous namespace

std::string SpriteTypeToName(int type)
{
	// These names are written to files as the type attribute, so changing one breaks the reading
	// of files that hold it. An unknown type gives an empty name.
	switch( type )
	{
	case SPRITE_TYPE_BASE: return "sprite_base";
	case SPRITE_TYPE_LAYER: return "sprite_layer";
	case SPRITE_TYPE_SCREENLAYER: return "sprite_screenlayer";
	case SPRITE_TYPE_TEXT: return "sprite_text";
	case SPRITE_TYPE_ANIMATED: return "sprite_animated";
	case SPRITE_TYPE_SLIDER: return "sprite_slider";
	case SPRITE_TYPE_COLLECTION: return "sprite_collection";
	default: return "";
	}
}

void CSmartPtrDefaultDeletor< CSprite >::operator()(CSprite* sprite) const
{
	// The screen layer outlives its handles: it gets a warning instead of a delete. Null passes on
	// to delete, which ignores it.
	if( sprite != nullptr && sprite->GetType() == SPRITE_TYPE_SCREENLAYER )
	{
		CLog::GetSingleton()->Warning() << "CSmartPtr< CSprite > - the last handle of the screen layer went; the screen layer stays" << std::endl;
		return;
	}
	delete sprite;
}

//=============================================================================

CSprite::CSprite() :
	myImage( CPixelNull::GetSingleton() ),
	mySourceImage( myImage ),
	myParent( nullptr ),
	myTransform( nullptr ),
	myRect( 0, 0, 0, 0 ),
	myScrollRect( nullptr ),
	myZ( 100 ),
	myScaleX( 1.0f ),
	myScaleY( 1.0f ),
	myRotationDegrees( 0.0f ),
	myAlpha( 255 ),
	myDirtyReported( false ),
	myErased( false ),
	myBackgroundUsage( false ),
	myUseCamera( true ),
	myHiddenFrom( nullptr ),
	myBackground( nullptr ),
	mySavedRect( 0, 0, 0, 0 )
{
}

// The other constructor runs first, so each field has its default before the image is looked at.
// The sprite takes the image over and frees it later, unless it is the screen.
CSprite::CSprite(IPixel* image) : CSprite()
{
	myImage = image;
	mySourceImage = image;
	if( image == nullptr )
		return;

	myRect = image->GetRect();
	// Neither the null surface nor the screen gets a background: there is nothing to restore
	// beneath them.
	if( Gfx::GetUseBackgroundSurfaces() && !image->IsNull() && image != Gfx::GetScreen() )
	{
		myBackground = Gfx::NewBuffer( image->GetWidth(), image->GetHeight(), Gfx::ColorKey() );
		myBackgroundUsage = true;
	}
}

CSprite::~CSprite()
{
	// No animator may outlive the sprite it works on.
	if( CAnimationUpdator::HasSingleton() )
		CAnimationUpdator::GetSingleton()->RemoveAnimatorsOf( this );

	// The layers let go of the sprite before its surfaces are freed, so that no layer still lists
	// a sprite without an image.
	if( myParent )
		myParent->RemoveChild( this );
	if( myHiddenFrom && myHiddenFrom != myParent )
		myHiddenFrom->RemoveChild( this );
	myParent = nullptr;
	myHiddenFrom = nullptr;

	// The list is walked in place, so OnSpriteDeleted must not add or remove watchers of this
	// sprite.
	for( ISpriteWatcher* watcher : myWatchers )
		watcher->OnSpriteDeleted( this );

	// The screen belongs to the graphics task, so a sprite that shows it frees nothing here.
	// Otherwise source and shown image are often one surface, which must be freed once only.
	if( myImage != Gfx::GetScreen() )
	{
		if( mySourceImage != myImage )
			Free( mySourceImage );
		Free( myImage );
		Free( myBackground );
	}

	delete myScrollRect;
}

void CSprite::AddWatcher(ISpriteWatcher* watcher)
{
	// A watcher added twice is told twice; RemoveWatcher takes out both entries.
	myWatchers.push_back( watcher );
}

void CSprite::RemoveWatcher(ISpriteWatcher* watcher)
{
	for( std::size_t i = 0; i < myWatchers.size(); )
	{
		if( myWatchers[ i ] == watcher )
		{
			// The last entry fills the gap, so the order of the watchers is not kept. The index
			// stays where it is, because the entry moved in may be the same watcher again:
			// removing A from A, B, A leaves B.
			myWatchers[ i ] = myWatchers.back();
			myWatchers.pop_back();
		}
		else
		{
			++i;
		}
	}
}

void CSprite::Serialize(CXmlSerializer& xml)
{
	if( xml.IsWriting() )
	{
		xml.WriteAttribute( "type", CAnyContainer( SpriteTypeToName( GetType() ) ) );
		if( myImage )
		{
			// The source is named, as the shown image may be a resized, turned or faded copy made
			// from it.
			const IPixel* named = mySourceImage ? mySourceImage : myImage;
			xml.WriteChildValue( named->GetFileName(), "ImageFilename" );
		}
		if( myScrollRect )
			WriteRectElement( xml, "ScrollRect", *myScrollRect );
		if( myTransform )
			WriteFloatPointElement( xml, "CenterPoint", myTransform->centreX, myTransform->centreY );
		WriteRectElement( xml, "ImageRect", myRect );
		if( myImage )
		{
			const CRect< int > imageRect = myImage->GetRect();
			if( imageRect.w != myRect.w || imageRect.h != myRect.h )
				WriteRectElement( xml, "ClipRect", imageRect );
		}
		xml.WriteChildValue( myZ, "Z" );
		xml.WriteChildValue( static_cast< int >( myAlpha ), "Alpha" );
		return;
	}

	std::string fileName;
	xml.ReadChildValue( fileName, "ImageFilename" );
	// Images held before stay with whoever made them: sprite kinds that read
	// this part after setting up their own surfaces still own those.
	myImage = Gfx::LoadImage( fileName, Gfx::ColorKey() );
	mySourceImage = myImage;
	// A file that gives no size shows the whole image rather than nothing.
	if( myRect.w == 0 && myRect.h == 0 )
	{
		myRect.w = myImage->GetWidth();
		myRect.h = myImage->GetHeight();
	}

	bool backgroundUsage = true;
	xml.ReadChildValue( backgroundUsage, "BackgroundUsage" );
	if( Gfx::GetUseBackgroundSurfaces() && myImage != Gfx::GetScreen() && backgroundUsage )
	{
		RenewBackground( myImage->GetWidth(), myImage->GetHeight() );
		myBackgroundUsage = true;
	}

	CRect< int > scrollRect( 0, 0, 0, 0 );
	if( ReadRectElement( xml, "ScrollRect", scrollRect ) && ( scrollRect.w != 0 || scrollRect.h != 0 ) )
	{
		if( myScrollRect == nullptr )
			myScrollRect = new CRect< int >( scrollRect );
		else
			*myScrollRect = scrollRect;
	}

	float centreX = 0;
	float centreY = 0;
	// The centre point is read here but set last: SetCenterPoint copies the corner from myRect,
	// which the elements below still change.
	const bool hasCentre = ReadFloatPointElement( xml, "CenterPoint", centreX, centreY );

	ReadRectElement( xml, "ImageRect", myRect );

	CRect< int > clipRect( 0, 0, 0, 0 );
	if( ReadRectElement( xml, "ClipRect", clipRect ) )
		SetImageRect( clipRect );

	xml.ReadChildValue( myZ, "Z" );

	int alpha = myAlpha;
	xml.ReadChildValue( alpha, "Alpha" );
	// Clamped first, because SetAlpha keeps only the low eight bits: 300 would become 44 there
	// instead of 255. The image must be loaded by now, as the faded copy is made from it.
	SetAlpha( std::max( 0, std::min( alpha, 255 ) ) );

	if( hasCentre )
		SetCenterPoint( centreX, centreY );
}

void CSprite::SetZ(int z)
{
	if( z == myZ )
		return;

	// One number covers the old and the new depth: a move from 100 to 40 and one from 40 to 100
	// both give 100.
	const int mark = std::max( z, myZ );
	if( myParent == nullptr )
	{
		myZ = z;
		return;
	}

	MakeDirty();
	// The layer is told twice, once while the sprite still has its old depth and once after the
	// sort has put it in its new place.
	myParent->OnZChanged( mark );
	myZ = z;
	myParent->SortChildren();
	myParent->OnZChanged( mark );
}

void CSprite::SetRect(const CRect< int >& rect)
{
	if( rect == myRect )
		return;
	// As in the other setters, the report comes before the change, so the layer hears of it while
	// the sprite still has its old rectangle.
	MakeDirty();
	myRect = rect;
}

void CSprite::SetImageRect(const CRect< int >& rect)
{
	if( myImage == nullptr || rect == myImage->GetRect() )
		return;
	// Chooses the part of the image that is shown; the sprite then takes the size of that part,
	// while its position stays.
	MakeDirty();
	myImage->SetRect( rect );
	myRect.w = myImage->GetWidth();
	myRect.h = myImage->GetHeight();
}

CRect< int > CSprite::GetImageRect() const
{
	return myImage ? myImage->GetRect() : CRect< int >( 0, 0, 0, 0 );
}

void CSprite::SetScrollRect(const CRect< int >& rect)
{
	// Without a scroll rectangle a sprite is drawn unclipped. The first call makes one, and from
	// then on drawing is clipped to it.
	if( myScrollRect == nullptr )
		myScrollRect = new CRect< int >( 0, 0, 0, 0 );
	if( rect == *myScrollRect )
		return;
	MakeDirty();
	*myScrollRect = rect;
}

CRect< int > CSprite::GetScrollRect() const
{
	// An empty result can also mean that there is no scroll rectangle. The drawing code tells the
	// two apart by the pointer.
	return myScrollRect ? *myScrollRect : CRect< int >( 0, 0, 0, 0 );
}

// Inline, as BlitImage below: every drawn sprite goes through both.
inline void CSprite::ComputeDrawRects(const CSprite* target, const CRect< int >& rect, const CRect< int >* clip, CRect< int >& dst, CRect< int >& src) const
{
	// dst counts from the target's corner: a sprite at (50, 30) on a target at (10, 10) lands at
	// (40, 20). src counts from the picture's own corner.
	dst = CRect< int >( rect.x - target->myRect.x, rect.y - target->myRect.y, rect.w, rect.h );
	src = CRect< int >( 0, 0, rect.w, rect.h );
	if( clip == nullptr )
		return;

	if( Overlaps( rect, *clip ) )
	{
		ClipTo( *clip, dst, src );
	}
	else
	{
		dst.w = dst.h = src.w = src.h = 0;
		src.x = src.y = 0;
	}
}

inline bool CSprite::BlitImage(CSprite* target, const CRect< int >& src, const CRect< int >& dst)
{
	// The sprite's own image is not tested here, so callers must have checked HasNoImage first, as
	// Draw and DrawRect do.
	IPixel* targetImage = target->myImage;
	if( targetImage == nullptr )
		return false;
	if( myTransform )
		return myImage->BlitTo( targetImage, src, dst, GetCenterPos() );
	return myImage->BlitTo( targetImage, src, dst );
}

bool CSprite::Draw(CSprite* target)
{
	if( HasNoImage() || target == nullptr )
		return false;

	// OnDrawAlpha is called in pairs around the blit, with the sprite's alpha before and 255
	// after. A return added between the two would leave the sprite's alpha set.
	OnDrawAlpha( myAlpha );
	CRect< int > dst, src;
	ComputeDrawRects( target, myRect, myScrollRect, dst, src );
	const bool result = BlitImage( target, src, dst );
	OnDrawAlpha( 255 );
	return result;
}

bool CSprite::DrawRect(CSprite* target, const CRect< int >& area)
{
	if( HasNoImage() || target == nullptr )
		return false;

	OnDrawAlpha( myAlpha );
	// Only the part of the sprite inside the area is drawn. A sprite at (100, 50), 64 by 64, with
	// an area of (120, 40, 100, 30) has (120, 50, 44, 20) inside; the shift is 20 and 0, so src
	// becomes (20, 0, 44, 20).
	const CRect< int > inside = Intersection( area, myRect );
	CRect< int > dst, src;
	// No clip is passed yet: the scroll rectangle is applied below, to rectangles already narrowed
	// to the area, so that both cuts add up in src.
	ComputeDrawRects( target, myRect, nullptr, dst, src );
	const int shiftX = inside.x - myRect.x;
	const int shiftY = inside.y - myRect.y;
	dst = CRect< int >( dst.x + shiftX, dst.y + shiftY, inside.w, inside.h );
	src = CRect< int >( src.x + shiftX, src.y + shiftY, inside.w, inside.h );
	if( myScrollRect )
		ClipTo( *myScrollRect, dst, src );
	const bool result = BlitImage( target, src, dst );
	OnDrawAlpha( 255 );
	return result;
}

bool CSprite::SaveBackground(CSprite* target)
{
	if( HasNoImage() || !myBackgroundUsage || target == nullptr )
		return false;

	// Remembered even when the sprite lies off the target, since RestoreBackground and the dirty
	// rectangles go by the place of the last save.
	mySavedRect = myRect;
	if( !Overlaps( myRect, target->myRect ) )
		return false;

	CRect< int > dst, src;
	ComputeDrawRects( target, mySavedRect, myScrollRect, dst, src );

	// A background a little too large is kept, so that sprites that change
	// size a bit do not reallocate every frame.
	if( myBackground == nullptr || myBackground->GetWidth() < mySavedRect.w || myBackground->GetHeight() < mySavedRect.h ||
		myBackground->GetWidth() > mySavedRect.w + 20 || myBackground->GetHeight() > mySavedRect.h + 20 )
	{
		// For a sprite 64 wide, backgrounds from 64 to 84 wide are kept; one of 63 or 85 is
		// replaced.
		RenewBackground( mySavedRect.w, mySavedRect.h );
	}

	// The blit runs backwards, from the target into the background, hence dst before src. Each
	// pixel is stored where the picture's own pixel lies, and RestoreBackground uses the same
	// mapping the other way.
	if( target->myImage && myBackground )
		return target->myImage->BlitTo( myBackground, dst, src );
	return false;
}

bool CSprite::RestoreBackground(CSprite* target)
{
	if( HasNoImage() || myBackground == nullptr || target == nullptr )
		return false;

	CRect< int > dst, src;
	// Goes by the saved rectangle, not the present one: the sprite may have moved since, and the
	// pixels belong to its old place.
	ComputeDrawRects( target, mySavedRect, myScrollRect, dst, src );
	if( target->myImage )
		return myBackground->BlitTo( target->myImage, src, dst );
	return false;
}

bool CSprite::EraseFrom(CSprite* target)
{
	// A second erase before the redraw counts as done. Restoring again could paint old pixels over
	// what has been drawn there meanwhile.
	if( myErased )
		return true;
	if( HasNoImage() )
		return false;
	myErased = true;
	return RestoreBackground( target );
}

bool CSprite::RedrawOn(CSprite* target)
{
	if( HasNoImage() || !myErased )
		return false;
	// The background must be saved before the sprite is drawn, or the sprite's own pixels would be
	// stored as what lies beneath it.
	SaveBackground( target );
	Draw( target );
	myErased = false;
	// From here on the next change is reported to the layer again.
	myDirtyReported = false;
	return true;
}

void CSprite::SetInLayer(bool inLayer)
{
	if( inLayer )
	{
		// Has no effect on a hidden sprite, whose parent is null. The second call below, after the
		// parent is set again, is the one that can reach the layer.
		MakeDirty();
		if( myHiddenFrom )
		{
			CSpriteLayer* layer = myHiddenFrom;
			myHiddenFrom = nullptr;
			layer->ShowChild( this );
			myParent = layer;
			MakeDirty();
		}
	}
	else if( myParent )
	{
		// The layer is told while it is still the parent. It is then remembered in myHiddenFrom,
		// so that a later SetInLayer( true ) knows where to return; a second hide finds no parent
		// and does nothing.
		MakeDirty();
		myParent->HideChild( this );
		myHiddenFrom = myParent;
		myParent = nullptr;
	}
}

void CSprite::FreeDerivedImage()
{
	// myImage still points to the freed surface afterwards, so the caller must assign it at once.
	// The source is never freed here, as the next image is made from it.
	if( myImage != mySourceImage )
		Free( myImage );
}

void CSprite::FreeBackground()
{
	Free( myBackground );
	myBackground = nullptr;
}

void CSprite::RenewBackground(int w, int h)
{
	FreeBackground();
	myBackground = Gfx::NewBuffer( w, h, Gfx::ColorKey() );
}

void CSprite::Resize(int w, int h)
{
	if( HasNoImage() )
		return;

	// The size drawn, not the rectangle: a back end may keep the image's own
	// size in the rectangle and draw it scaled.
	const int drawnW = Round( myRect.w * myScaleX );
	const int drawnH = Round( myRect.h * myScaleY );
	if( w == drawnW && h == drawnH )
		return;

	MakeDirty();
	FreeDerivedImage();
	// Made from the source, not from the present image, so that repeated resizing does not degrade
	// the picture step by step.
	if( mySourceImage )
		myImage = mySourceImage->Resize( w, h );
	if( myImage == nullptr )
		myImage = CPixelNull::GetSingleton();
	if( myBackgroundUsage )
		RenewBackground( myImage->GetWidth(), myImage->GetHeight() );

	const int imageW = myImage->GetWidth();
	const int imageH = myImage->GetHeight();
	// The scale covers what the back end left undone: if 200 is asked for and the new image is 100
	// wide, the scale is 2; if the image is 200 wide, it is 1. An empty image gets 1 instead of a
	// division by zero.
	myScaleX = imageW > 0 ? static_cast< float >( w ) / static_cast< float >( imageW ) : 1.0f;
	myScaleY = imageH > 0 ? static_cast< float >( h ) / static_cast< float >( imageH ) : 1.0f;
	myRect.w = imageW;
	myRect.h = imageH;
}

void CSprite::SetScale(float sx, float sy)
{
	if( myImage == nullptr )
		return;

	// The factors apply to the present image's size: 64 wide with 1.5 gives 96. Resize keeps the
	// top left corner, so the centre is noted before and put back after.
	const int w = math::TruncateToInt( static_cast< double >( myImage->GetWidth() ) * sx );
	const int h = math::TruncateToInt( static_cast< double >( myImage->GetHeight() ) * sy );
	const math::CVector2< float > centre = GetCenterPos();
	Resize( w, h );
	SetCenterPos( centre );
}

void CSprite::SetRotationDegrees(float degrees)
{
	if( HasNoImage() || std::fabs( myRotationDegrees - degrees ) <= 0.00001f )
		return;

	MakeDirty();
	FreeDerivedImage();
	// The source is turned by the full angle, not the present image by the difference, so errors
	// do not pile up over many turns.
	if( mySourceImage )
		myImage = mySourceImage->Rotate( degrees );
	if( myImage == nullptr )
		myImage = CPixelNull::GetSingleton();
	if( myBackgroundUsage )
		RenewBackground( myImage->GetWidth(), myImage->GetHeight() );
	myRotationDegrees = degrees;
}

void CSprite::SetRotation(float radians)
{
	if( HasNoImage() )
		return;

	// A sprite without a centre point turns about the middle of its rectangle.
	if( myTransform == nullptr )
		SetCenterPoint( Round( myRect.w * 0.5f ), Round( myRect.h * 0.5f ) );

	if( std::fabs( myTransform->angle - radians ) <= 0.000075f )
		return;

	MakeDirty();
	// The sprite's middle is carried around the centre point and the corner is worked out from it.
	// A 20 by 20 sprite at (100, 100) with centre point (0, 0) has its middle at (110, 110); half
	// a turn takes it to (90, 90), so the corner goes to (80, 80).
	const math::CVector2< float > centre( myTransform->centreX + GetX(), myTransform->centreY + GetY() );
	math::CVector2< float > middle( myTransform->posX + myRect.w * 0.5f, myTransform->posY + myRect.h * 0.5f );
	// Only the change of angle is applied, because the middle already stands where the last angle
	// put it.
	lastTurn.Set( radians - myTransform->angle );
	middle = math::RotateAround( middle, centre, lastTurn.cosine, lastTurn.sine );

	// The image's degrees run against the radians: a quarter turn, 1.5708, becomes 270.
	// GetRotation converts back the same way.
	SetRotationDegrees( 360.0f - radians * DEGREES_PER_RADIAN );
	myTransform->angle = radians;

	const float posX = middle.x - myRect.w * 0.5f;
	const float posY = middle.y - myRect.h * 0.5f;
	MoveTo( Round( posX ), Round( posY ) );
	// MoveTo shifts the exact position by whole pixels; this one is exact.
	myTransform->posX = posX;
	myTransform->posY = posY;
	// The centre point counts from the corner, which has just moved. It is worked out anew so that
	// the point the sprite turns about stays where it was.
	myTransform->centreX = centre.x - GetX();
	myTransform->centreY = centre.y - GetY();
}

void CSprite::SetAlpha(int alpha)
{
	// Only the low eight bits count, so 256 means 0; callers with wider values clamp them first.
	const unsigned char value = static_cast< unsigned char >( alpha & 0xFF );
	if( HasNoImage() || value == myAlpha )
		return;

	MakeDirty();
	myAlpha = value;
	FreeDerivedImage();
	if( mySourceImage )
		myImage = mySourceImage->SetAlpha( value );
	if( myImage == nullptr )
		myImage = CPixelNull::GetSingleton();
}

std::vector< float > CSprite::GetColor() const
{
	return myImage ? myImage->GetColor() : std::vector< float >();
}

void CSprite::SetColor(const std::vector< float >& color)
{
	if( myImage )
		myImage->SetColor( color );
}

void CSprite::MoveTo(int x, int y)
{
	if( x == myRect.x && y == myRect.y )
		return;

	MakeDirty();
	// Keeps the exact position of a turning sprite with the sprite, or the
	// next turn would start from where it was before the move.
	if( myTransform )
	{
		// In double: a move across the whole int range overflows an int.
		myTransform->posX += static_cast< float >( static_cast< double >( x ) - myRect.x );
		myTransform->posY += static_cast< float >( static_cast< double >( y ) - myRect.y );
	}
	myRect.x = x;
	myRect.y = y;
}

void CSprite::SetCenterPos(const math::CVector2< float >& p)
{
	// With a centre point set, that point is placed at p, not the middle of the picture. Without
	// one the drawn size counts: 50 by 30 centred on (100, 100) puts the corner at (75, 85).
	if( myTransform )
		MoveTo( Round( p.x - myTransform->centreX ), Round( p.y - myTransform->centreY ) );
	else
	{
		const math::CVector2< float > size = GetDrawnSize();
		MoveTo( Round( p.x - size.x * 0.5f ), Round( p.y - size.y * 0.5f ) );
	}
}

void CSprite::SetCenterPos(int x, int y)
{
	SetCenterPos( math::CVector2< float >( static_cast< float >( x ), static_cast< float >( y ) ) );
}

void CSprite::SetCenterPoint(float cx, float cy)
{
	// myTurn is a member, so nothing is allocated or freed; a non-null myTransform is what marks a
	// sprite with a centre point. cx and cy count from the sprite's corner.
	myTransform = &myTurn;
	myTransform->centreX = cx;
	myTransform->centreY = cy;
	myTransform->posX = static_cast< float >( myRect.x );
	myTransform->posY = static_cast< float >( myRect.y );
	// Never turned means angle 0, not a full turn.
	myTransform->angle = myRotationDegrees == 0.0f ? 0.0f : ( 360.0f - myRotationDegrees ) / DEGREES_PER_RADIAN;
}

void CSprite::SetCenterPoint(int cx, int cy)
{
	SetCenterPoint( static_cast< float >( cx ), static_cast< float >( cy ) );
}

void CSprite::SetUseCamera(bool useCamera)
{
	myUseCamera = useCamera;
	if( myImage )
		myImage->SetProperty( PIXEL_PROPERTY_USE_CAMERA, CAnyContainer( useCamera ) );
}

void CSprite::SetParent(CSpriteLayer* layer)
{
	// With a null layer only the pointer is dropped. The old layer is not called, so whoever
	// passes null must take the sprite off its list.
	if( myParent && layer )
		myParent->RemoveChild( this );
	myParent = layer;
	// A sprite new to a layer counts as erased: RedrawOn will draw it, and EraseFrom will not
	// restore a background that was never saved there.
	myErased = true;
	if( layer )
		layer->AddChild( this );
}

void CSprite::MakeDirty()
{
	// Without a parent the flag stays as it is, so a change made outside a layer does not use up
	// the report.
	if( myParent && !myDirtyReported )
	{
		myParent->OnChildDirty( this );
		myDirtyReported = true;
	}
}

void CSprite::SetImage(IPixel* image)
{
	if( image == myImage )
		return;

	MakeDirty();
	// Back to the source: only the derived copy is freed, as the source is now the image shown.
	if( image == mySourceImage )
	{
		Free( myImage );
		myImage = image;
		return;
	}

	if( myImage != Gfx::GetScreen() )
	{
		// The sprite owns its images, so the old ones go here and the new one must not be freed by
		// the caller.
		if( mySourceImage != myImage )
			Free( mySourceImage );
		Free( myImage );
	}

	if( myBackgroundUsage )
	{
		FreeBackground();
		if( image == Gfx::GetScreen() )
			myBackgroundUsage = false;
		else if( image )
			myBackground = Gfx::NewBuffer( image->GetWidth(), image->GetHeight(), Gfx::ColorKey() );
	}

	myImage = image;
	mySourceImage = image;
	myRect.w = image ? image->GetWidth() : 0;
	myRect.h = image ? image->GetHeight() : 0;
}

int CSprite::GetDirtyRectCount() const
{
	if( !myDirtyReported )
		return 0;
	// A sprite that moved or changed size needs two places redrawn, where it was last saved and
	// where it is now; otherwise one is enough.
	return mySavedRect == myRect ? 1 : 2;
}

CRect< int > CSprite::GetDirtyRect(int index) const
{
	return index == 1 ? mySavedRect : GetRect();
}

IPixel* CSprite::GetImageOf(CSprite* other) const
{
	return other ? other->myImage : nullptr;
}

math::CVector2< float > CSprite::GetCenterPos() const
{
	if( myTransform )
		return math::CVector2< float >( GetX() + myTransform->centreX, GetY() + myTransform->centreY );
	const math::CVector2< float > size = GetDrawnSize();
	return math::CVector2< float >( GetX() + size.x * 0.5f, GetY() + size.y * 0.5f );
}

math::CVector2< float > CSprite::GetDrawnSize() const
{
	return math::CVector2< float >( myRect.w * myScaleX, myRect.h * myScaleY );
}

float CSprite::GetRotation() const
{
	if( myTransform )
		return myTransform->angle;
	if( myRotationDegrees == 0.0f )
		return 0.0f;
	return ( 360.0f - myRotationDegrees ) * RADIANS_PER_DEGREE;
}

void CSprite::ForgetLayer(const CSpriteLayer* layer)
{
	// The layer itself is not called. Once both pointers are clear, the destructor no longer calls
	// RemoveChild on a layer that may be gone.
	if( myParent == layer )
		myParent = nullptr;
	if( myHiddenFrom == layer )
		myHiddenFrom = nullptr;
}

} // end of namespace vorn
