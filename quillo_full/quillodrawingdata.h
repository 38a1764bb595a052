#ifndef QUILLO_QUILLODRAWINGDATA_H
#define QUILLO_QUILLODRAWINGDATA_H

#include <string>
#include <vector>

#include "quillo_full/utils/colorelement.h"
#include "quillo_full/utils/vertexserializer.h"
#include "vorn/gfx/brush/brush.h"
#include "vorn/utils/math/vector2.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

typedef vorn::math::CVector2< float > Vec2f;
typedef vorn::math::CVector2< int > Vec2i;

enum
{
	DRAWING_TYPE_SINGLE = 1,
	DRAWING_TYPE_COLLECTION = 2
};

// Where a drawn body's sprite has gone since the stroke was drawn: turning a
// point of the scene by angle about pivot after adding offset gives the
// point in the frame the drawing was drawn in. The graphics bridge keeps it
// up to date; only erasing reads it.
struct CDrawingPlacement
{
	float angle = 0;
	Vec2f pivot;
	Vec2f offset;
};

struct CDrawingBox
{
	Vec2f min;
	Vec2f max;
};

// One stroke with the hand-drawn look, in pixels of the 1024 x 768 virtual
// screen: its outline points as drawn, the single stamps left by an eraser
// (the dense points), the brush and colour, the centre its sprite turns
// about, and whether erasers may touch it. Its XML form is the "DrawData"
// element; the element's name is the caller's.
class CQuilloDrawingData
{
public:
	CQuilloDrawingData();
	CQuilloDrawingData( const PointList& points, const Color& color, const Vec2i& centre );
	// Copies everything but the placement; the brush pictures are shared.
	CQuilloDrawingData( const CQuilloDrawingData& other );
	// Finishes at once any slow drawing of this drawing that still runs.
	virtual ~CQuilloDrawingData();

	virtual int GetType() const { return DRAWING_TYPE_SINGLE; }
	virtual bool IsEmpty() const { return myPoints.empty(); }
	virtual void Serialize( vorn::CXmlSerializer& xml );
	// Moves both point lists, the box and the centre (by the offset
	// truncated toward zero).
	virtual void MoveBy( const Vec2f& offset );
	virtual void UpdateBoundingBox();
	virtual Vec2f GetTopLeft() const;
	// Both point lists and the centre; the box is left as it was.
	virtual void Scale( const Vec2f& factor, const Vec2f& pivot );
	virtual void Rotate( float angle, const Vec2f& pivot );
	// Removes the stamps within radius of the point (a point of the scene;
	// see CDrawingPlacement). A drawing with nothing left becomes empty.
	virtual void EraseAt( const Vec2f& point, float radius );

	PointList& GetPoints() { return myPoints; }
	const PointList& GetPoints() const { return myPoints; }
	PointList& GetDensePoints() { return myDensePoints; }
	const PointList& GetDensePoints() const { return myDensePoints; }

	bool IsErasable() const { return myIsErasable; }
	void SetErasable( bool erasable ) { myIsErasable = erasable; }

	const Color& GetColor() const { return myColor; }
	void SetColor( const Color& color ) { myColor = color; }

	const Vec2i& GetCenter() const { return myCenter; }
	void SetCenter( const Vec2i& centre ) { myCenter = centre; }

	vorn::CBrush& GetBrush() { return myBrush; }
	const std::string& GetBrushFile() const { return myBrushFile; }
	void SetBrushFile( const std::string& file ) { myBrushFile = file; }
	// Loads the brush from the brush file unless it is loaded already.
	void LoadBrushIfEmpty();

	const CDrawingBox& GetBoundingBox() const { return myBoundingBox; }

	// Null while the drawing has not moved since it was drawn.
	const CDrawingPlacement* GetPlacement() const { return myPlacement; }
	void SetPlacement( const CDrawingPlacement& placement );
	void ClearPlacement();

protected:
	void SetBoundingBox( const CDrawingBox& box ) { myBoundingBox = box; }

private:
	CQuilloDrawingData& operator=( const CQuilloDrawingData& ) = delete;

	void ReadPoints( vorn::CXmlSerializer& xml, const Vec2f& offset );
	void WritePoints( vorn::CXmlSerializer& xml ) const;

	PointList myPoints;
	PointList myDensePoints;
	bool myIsErasable;
	Color myColor;
	Vec2i myCenter;
	vorn::CBrush myBrush;
	std::string myBrushFile;
	CDrawingBox myBoundingBox;
	CDrawingPlacement* myPlacement;
};

// A picture of several drawings, itself a drawing whose operations apply to
// every member. It owns its members. Its MoveBy offset is added to the
// members when the picture is rasterised. Its own fields of the base class
// are not stored; its brush only sets the margin of the picture's sprite.
class CQuilloDrawingDataCollection : public CQuilloDrawingData
{
public:
	CQuilloDrawingDataCollection();
	// Deep copy: every member is cloned.
	CQuilloDrawingDataCollection( const CQuilloDrawingDataCollection& other );
	~CQuilloDrawingDataCollection() override;

	int GetType() const override { return DRAWING_TYPE_COLLECTION; }
	bool IsEmpty() const override { return myDrawings.empty(); }
	// Reading replaces (and frees) the members held before.
	void Serialize( vorn::CXmlSerializer& xml ) override;
	void MoveBy( const Vec2f& offset ) override;
	void UpdateBoundingBox() override;
	Vec2f GetTopLeft() const override;
	void Scale( const Vec2f& factor, const Vec2f& pivot ) override;
	void Rotate( float angle, const Vec2f& pivot ) override;
	void EraseAt( const Vec2f& point, float radius ) override;

	// Takes ownership. A single drawing without points or a drawing of an
	// unknown kind is deleted instead of added; the members of a collection
	// are cloned one by one and the collection is deleted. Where a drawing
	// lies is not looked at: a level's reader turns away those of a damaged
	// file (leveldrawingcheck.h), and the map's pictures lie far right of
	// the screen.
	void AddDrawing( CQuilloDrawingData* drawing );

	// Deletes every member.
	void Clear();

	const std::vector< CQuilloDrawingData* >& GetDrawings() const { return myDrawings; }
	// The list itself, for code that reorders, removes or adds members (one
	// added here skips AddDrawing's checks); whoever takes a member out of
	// it owns that member.
	std::vector< CQuilloDrawingData* >& GetDrawings() { return myDrawings; }

	const Vec2i& GetMoveByOffset() const { return myMoveBy; }
	void SetMoveByOffset( const Vec2i& offset ) { myMoveBy = offset; }

private:
	CQuilloDrawingDataCollection& operator=( const CQuilloDrawingDataCollection& ) = delete;

	std::vector< CQuilloDrawingData* > myDrawings;
	Vec2i myMoveBy;
};

// A new copy of the same kind; null for null.
CQuilloDrawingData* CloneDrawingData( const CQuilloDrawingData* drawing );

// A drawing of one point, transparent black, that draws nothing; it widens
// a collection's box to a corner.
CQuilloDrawingData* CreateEraserDrawing( const Vec2i& point );

// Reverses the drawing's own outline and dense points (not a collection's
// members); null does nothing.
void ReverseDrawingPoints( CQuilloDrawingData* drawing );

// Shakes the outline points by up to amount in each axis and walks the
// dense points by up to a tenth of it per point, never further than amount.
void JitterDrawing( CQuilloDrawingData* drawing, float amount );

// Deletes every erasable member and keeps the others in order.
void RemoveErasableDrawings( CQuilloDrawingDataCollection* collection );

// Whether the eraser may take all of the drawing: a collection when every
// member may be erased; null holds nothing to keep.
bool IsWhollyErasable( const CQuilloDrawingData* drawing );

// Erases along the path, every spacing pixels, with the radius.
void StampBrushAlongPath( CQuilloDrawingData* drawing, PointList points, float radius, float spacing );

} // end of namespace quillo

#endif
