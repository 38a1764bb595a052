#ifndef VORN_GFX_SPRITE_H
#define VORN_GFX_SPRITE_H

#include <string>
#include <vector>

#include "vorn/gfx/pixel.h"
#include "vorn/utils/math/vector2.h"
#include "vorn/utils/memorypool/memorypool.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace vorn {

class CSprite;
class CSpriteLayer;
class CXmlSerializer;

// Sprite kinds, the answers of CSprite::GetType, and their names in sprite
// files.
enum
{
	SPRITE_TYPE_BASE = 0,
	SPRITE_TYPE_LAYER = 1,
	SPRITE_TYPE_SCREENLAYER = 2,
	SPRITE_TYPE_TEXT = 3,
	SPRITE_TYPE_ANIMATED = 4,
	SPRITE_TYPE_SLIDER = 5,
	SPRITE_TYPE_COLLECTION = 6
};

// "" for a number that names no kind.
std::string SpriteTypeToName(int type);

// Told when the sprite it watches is destroyed.
class ISpriteWatcher
{
public:
	virtual ~ISpriteWatcher() {}
	virtual void OnSpriteDeleted(CSprite* sprite) = 0;
};

// The rotation of a sprite about a centre point.
struct CSpriteTransform
{
	float angle = 0;
	// Relative to the sprite's position.
	float centreX = 0;
	float centreY = 0;
	// The position as floats, kept exact while the sprite turns.
	float posX = 0;
	float posY = 0;
};

// A rectangle of the 1024 x 768 virtual screen that shows an image at a
// depth z. The layer that holds the sprite draws it; the sprite keeps its
// images in step with its settings and tells its layer when its picture
// changes. A smaller z is drawn later, on top.
//
// Every setter compares first and does nothing when the value is unchanged,
// so that unchanged values cost no redraw.
class CSprite : public CMemoryPoolObject< CSprite, 150 >
{
public:
	CSprite();
	explicit CSprite(IPixel* image);
	virtual ~CSprite();

	virtual int GetType() const { return SPRITE_TYPE_BASE; }
	// The null surface counts as an image.
	virtual bool HasNoImage() const { return myImage == nullptr; }

	virtual void AddWatcher(ISpriteWatcher* watcher);
	virtual void RemoveWatcher(ISpriteWatcher* watcher);

	virtual void Serialize(CXmlSerializer& xml);

	virtual std::string GetName() const { return myName; }
	virtual void SetName(const std::string& name) { myName = name; }

	virtual void SetX(int x) { MoveTo( x, myRect.y ); }
	virtual void SetY(int y) { MoveTo( myRect.x, y ); }
	virtual void SetZ(int z);
	virtual void SetRect(const CRect< int >& rect);

	int GetX() const { return myRect.x; }
	int GetY() const { return myRect.y; }
	virtual int GetZ() const { return myZ; }
	// A sprite that stays put (the paper, the ground) and lies under every
	// sprite that does not: the screen may keep the picture of those drawn
	// first.
	void SetStaysPut(bool staysPut) { myStaysPut = staysPut; }
	bool StaysPut() const { return myStaysPut; }
	virtual CRect< int > GetRect() const { return myRect; }

	// The part of the image the sprite shows; the sprite takes its size.
	virtual void SetImageRect(const CRect< int >& rect);
	virtual CRect< int > GetImageRect() const;

	// Clip rectangle in screen coordinates.
	virtual void SetScrollRect(const CRect< int >& rect);
	virtual CRect< int > GetScrollRect() const;

	virtual bool DrawRect(CSprite* target, const CRect< int >& area);
	virtual bool Draw(CSprite* target);
	virtual bool RestoreBackground(CSprite* target);
	virtual bool SaveBackground(CSprite* target);
	virtual bool EraseFrom(CSprite* target);
	virtual bool RedrawOn(CSprite* target);

	// Hides the sprite from its layer (false) or shows it again (true).
	virtual void SetInLayer(bool inLayer);

	virtual void Resize(int w, int h);
	// Keeps the centre where it is.
	virtual void SetScale(float sx, float sy);
	// The drawn size over the image's size, 1 for new sprites.
	float GetScaleX() const { return myScaleX; }
	float GetScaleY() const { return myScaleY; }
	virtual void SetRotationDegrees(float degrees);
	// Turns about the centre point, which stays fixed on the screen.
	virtual void SetRotation(float radians);
	virtual void SetAlpha(int alpha);
	virtual int GetAlpha() const { return myAlpha; }
	virtual std::vector< float > GetColor() const;
	virtual void SetColor(const std::vector< float >& color);

	virtual void MoveTo(int x, int y);
	virtual void SetCenterPos(const math::CVector2< float >& p);
	virtual void SetCenterPos(int x, int y);
	// The rotation centre, relative to the sprite's position.
	virtual void SetCenterPoint(float cx, float cy);
	virtual void SetCenterPoint(int cx, int cy);
	virtual const CSpriteTransform* GetTransform() const { return myTransform; }

	virtual void PlayAnimation(const std::string& name) {}
	virtual void SetText(const std::string& text) {}
	virtual std::string GetText() const { return ""; }

	// Whether the image is drawn through the camera; it does not hide the
	// sprite (SetInLayer does).
	virtual void SetUseCamera(bool useCamera);
	virtual bool GetUseCamera() const { return myUseCamera; }

	// The per-tick hook.
	virtual void Update() {}

	virtual void SetParent(CSpriteLayer* layer);
	// Takes effect with the next SetImage.
	virtual void SetBackgroundUsage(bool use) { myBackgroundUsage = use; }
	virtual void MakeDirty();
	virtual void SetImage(IPixel* image);

	virtual int GetDirtyRectCount() const;
	virtual CRect< int > GetDirtyRect(int index) const;

	virtual IPixel* GetImageOf(CSprite* other) const;
	// Called with the alpha just before a draw and with 255 just after.
	virtual void OnDrawAlpha(int alpha) {}

	math::CVector2< float > GetCenterPos() const;
	float GetRotation() const;

	CSpriteLayer* GetParent() const { return myParent; }
	// The layer a hidden sprite was taken out of.
	CSpriteLayer* GetHiddenFrom() const { return myHiddenFrom; }
	float GetRotationDegrees() const { return myRotationDegrees; }
	bool IsErased() const { return myErased; }
	bool GetBackgroundUsage() const { return myBackgroundUsage; }

	// A layer that goes away lets go of the sprite, so that the sprite never
	// reaches the deleted layer.
	void ForgetLayer(const CSpriteLayer* layer);

protected:
	// The size the sprite covers on the screen, from its top-left corner:
	// the rectangle at the drawing scale.
	virtual math::CVector2< float > GetDrawnSize() const;
	// Frees image unless it is the source image.
	void FreeDerivedImage();
	void RenewBackground(int w, int h);
	void FreeBackground();
	void ComputeDrawRects(const CSprite* target, const CRect< int >& rect, const CRect< int >* clip, CRect< int >& dst, CRect< int >& src) const;
	bool BlitImage(CSprite* target, const CRect< int >& src, const CRect< int >& dst);

	// What every frame reads and turns first, together at the front so
	// that a sprite costs few cache lines to draw; the rest after it.
	IPixel* myImage;
	IPixel* mySourceImage;
	CSpriteLayer* myParent;
	// Null until the sprite gets a rotation centre; then it points at
	// myTurn, kept inside the sprite rather than apart from it.
	CSpriteTransform* myTransform;
	CRect< int > myRect;
	CRect< int >* myScrollRect;
	CSpriteTransform myTurn;
	int myZ;
	float myScaleX;
	float myScaleY;
	float myRotationDegrees;
	unsigned char myAlpha;
	bool myDirtyReported;
	bool myErased;
	bool myBackgroundUsage;
	bool myUseCamera;
	bool myStaysPut = false;
	CSpriteLayer* myHiddenFrom;
	IPixel* myBackground;
	CRect< int > mySavedRect;
	std::vector< ISpriteWatcher* > myWatchers;
	std::string myName;

private:
	CSprite(const CSprite&) = delete;
	CSprite& operator=(const CSprite&) = delete;
};

// Sprites are shared through CSmartPtr< CSprite >. The screen layer belongs
// to the graphics task: a handle that reaches it never deletes it.
template <>
struct CSmartPtrDefaultDeletor< CSprite >
{
	void operator()(CSprite* sprite) const;
};

} // end of namespace vorn

#endif
