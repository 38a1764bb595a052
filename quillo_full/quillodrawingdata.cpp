/*
 * Keeps strokes as two point lists, the outline and the dense stamps, and moves, turns, erases and
 * stores them as XML. The dense list is filled by the first erase or by reading, and from then on
 * the transforms have to treat both lists alike. A collection hands the operations on to the
 * members it owns, while the free functions at the end clone, shake and filter drawings. EraseAt
 * first looks at the cached bounding box, so code that changes points by other ways than MoveBy
 * has to call UpdateBoundingBox before it erases.
 */
#include "quillo_full/quillodrawingdata.h"

#include <algorithm>
#include <cmath>

#include "quillo_full/brushfile.h"
#include "quillo_full/slowdrawer.h"
#include "vorn/gfx/brush/brushdrawing.h"
#include "vorn/log.h"
#include "vorn/utils/filesystem/datafile.h"
#include "vorn/utils/math/mathutils.h"
#include "vorn/utils/random/random.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

using vorn::CXmlNode;
using vorn::CXmlSerializer;
using vorn::math::TruncateToInt;

namespace {

// What the writer writes; every older form stays readable.
const char* const DRAWDATA_VERSION = "1.3.1";
// Versions compare as text, character by character: "1.10.0" is older
// than "1.2.0". Stored files were written that way and are read that way.
const char* const FIRST_VERSION_WITHOUT_OFFSET = "1.1.0";
// A drawing read from an older form keeps the brush file name it already had, which for a new
// object is the default.
const char* const FIRST_VERSION_WITH_BRUSH_FILE = "1.2.0";
// The oldest drawings were drawn on a screen placed this far from ours.
const Vec2f OLDEST_FORM_OFFSET( 112, 84 );

// A box starts inside out, from plus to minus this value, so that the first point sets both
// corners. A drawing without points keeps the inside-out box, which EraseAt's test then turns
// away.
const float BOX_START = 1000000;

Vec2i TruncatePoint( const Vec2f& p )
{
	return Vec2i( TruncateToInt( p.x ), TruncateToInt( p.y ) );
}

float DistanceSquared( const Vec2f& a, const Vec2f& b )
{
	const float dx = a.x - b.x;
	const float dy = a.y - b.y;
	return dx * dx + dy * dy;
}

Vec2f TurnAbout( const Vec2f& p, const Vec2f& pivot, float angle )
{
	return vorn::math::RotateAround( p, pivot, std::cos( angle ), std::sin( angle ) );
}

void MovePoints( PointList& points, const Vec2f& offset )
{
	for( Vec2f& p : points )
		p = p + offset;
}

// Scales the distance from the pivot, not the coordinate: with the pivot at 100 and a factor of 2,
// a point at 110 goes to 120.
void ScalePoints( PointList& points, const Vec2f& factor, const Vec2f& pivot )
{
	for( Vec2f& p : points )
		p = Vec2f( pivot.x + ( p.x - pivot.x ) * factor.x, pivot.y + ( p.y - pivot.y ) * factor.y );
}

// The angle is in radians. Its cosine and sine are taken once for the whole list.
void RotatePoints( PointList& points, float angle, const Vec2f& pivot )
{
	const float c = std::cos( angle );
	const float s = std::sin( angle );
	for( Vec2f& p : points )
		p = vorn::math::RotateAround( p, pivot, c, s );
}

int ReadIntAttribute( const CXmlNode* node, const char* name, int value )
{
	return node->HasAttribute( name ) ? vorn::CAnyContainerToInt( node->GetAttribute( name ) ) : value;
}

} // end of anonymous namespace

//-----------------------------------------------------------------------------

CQuilloDrawingData::CQuilloDrawingData() :
	myIsErasable( true ),
	myColor( 0, 0, 0, 255 ),
	myCenter( 0, 0 ),
	myBrushFile( DEFAULT_BRUSH_FILE ),
	myPlacement( nullptr )
{
}

// The box is worked out at once, since EraseAt would otherwise test against a box that does not
// fit the points.
CQuilloDrawingData::CQuilloDrawingData( const PointList& points, const Color& color, const Vec2i& centre ) :
	myPoints( points ),
	myIsErasable( true ),
	myColor( color ),
	myCenter( centre ),
	myBrushFile( DEFAULT_BRUSH_FILE ),
	myPlacement( nullptr )
{
	UpdateBoundingBox();
}

// The placement belongs to one drawing, whose destructor deletes it; sharing the pointer would
// free it twice.
CQuilloDrawingData::CQuilloDrawingData( const CQuilloDrawingData& other ) :
	myPoints( other.myPoints ),
	myDensePoints( other.myDensePoints ),
	myIsErasable( other.myIsErasable ),
	myColor( other.myColor ),
	myCenter( other.myCenter ),
	myBrush( other.myBrush ),
	myBrushFile( other.myBrushFile ),
	myBoundingBox( other.myBoundingBox ),
	myPlacement( nullptr )
{
}

CQuilloDrawingData::~CQuilloDrawingData()
{
	// This has to come first, while the points and the brush still exist. For a collection the
	// derived destructor has already run and freed the members by now.
	FinishSlowDrawersOf( this );
	delete myPlacement;
}

// A drawing whose file name is empty simply keeps its empty brush.
void CQuilloDrawingData::LoadBrushIfEmpty()
{
	if( myBrush.IsEmpty() && !myBrushFile.empty() )
		LoadBrushFromFile( myBrush, myBrushFile );
}

// Stores a copy and reuses the object once it is made, so a pointer from GetPlacement stays good
// until ClearPlacement, a new reading or the drawing's end.
void CQuilloDrawingData::SetPlacement( const CDrawingPlacement& placement )
{
	if( myPlacement == nullptr )
		myPlacement = new CDrawingPlacement( placement );
	else
		*myPlacement = placement;
}

void CQuilloDrawingData::ClearPlacement()
{
	delete myPlacement;
	// The null matters: EraseAt takes it to mean that nothing has moved, and the destructor
	// deletes the pointer again.
	myPlacement = nullptr;
}

void CQuilloDrawingData::MoveBy( const Vec2f& offset )
{
	MovePoints( myPoints, offset );
	MovePoints( myDensePoints, offset );
	myBoundingBox.min = myBoundingBox.min + offset;
	myBoundingBox.max = myBoundingBox.max + offset;
	// The centre holds whole pixels: an offset of (2.7, -1.5) moves the points by just that, but
	// the centre by (2, -1).
	myCenter = myCenter + TruncatePoint( offset );
}

// Only the outline counts; the dense points are not looked at.
void CQuilloDrawingData::UpdateBoundingBox()
{
	myBoundingBox.min = Vec2f( BOX_START, BOX_START );
	myBoundingBox.max = Vec2f( -BOX_START, -BOX_START );
	for( const Vec2f& p : myPoints )
	{
		myBoundingBox.min.x = std::min( myBoundingBox.min.x, p.x );
		myBoundingBox.min.y = std::min( myBoundingBox.min.y, p.y );
		myBoundingBox.max.x = std::max( myBoundingBox.max.x, p.x );
		myBoundingBox.max.y = std::max( myBoundingBox.max.y, p.y );
	}
}

// Works from the points at each call, so it is also right after Scale or Rotate, which leave the
// box behind. Without points the large starts themselves come back.
Vec2f CQuilloDrawingData::GetTopLeft() const
{
	// Two different large starts, as stored pictures were placed with them.
	Vec2f topLeft( 100000000, 10000000 );
	for( const Vec2f& p : myPoints )
	{
		topLeft.x = std::min( topLeft.x, p.x );
		topLeft.y = std::min( topLeft.y, p.y );
	}
	return topLeft;
}

void CQuilloDrawingData::Scale( const Vec2f& factor, const Vec2f& pivot )
{
	ScalePoints( myPoints, factor, pivot );
	ScalePoints( myDensePoints, factor, pivot );
	const Vec2i p = TruncatePoint( pivot );
	// The half added before the cut rounds to the nearest pixel: a centre at 13 with the pivot at
	// 10 and a factor of 1.5 gives 10 + 5 = 15.
	myCenter.x = p.x + TruncateToInt( ( myCenter.x - p.x ) * factor.x + 0.5f );
	myCenter.y = p.y + TruncateToInt( ( myCenter.y - p.y ) * factor.y + 0.5f );
}

void CQuilloDrawingData::Rotate( float angle, const Vec2f& pivot )
{
	RotatePoints( myPoints, angle, pivot );
	RotatePoints( myDensePoints, angle, pivot );
	// The centre turns as a float point and is rounded only afterwards, so that it goes round the
	// same unrounded pivot as the points.
	const Vec2f c = TurnAbout( Vec2f( static_cast< float >( myCenter.x ), static_cast< float >( myCenter.y ) ), pivot, angle );
	myCenter = Vec2i( TruncateToInt( c.x + 0.5f ), TruncateToInt( c.y + 0.5f ) );
}

// Works in four steps: brings the point into the drawing's own frame, leaves if it is far from the
// box, makes the dense points if there are none, then collapses the stamps that were hit. The
// outline stays as it is unless nothing is left.
void CQuilloDrawingData::EraseAt( const Vec2f& point, float radius )
{
	if( !myIsErasable )
		return;

	Vec2f q = point;
	if( myPlacement != nullptr )
	{
		// The offset has to go in before the turn. For the point (0, 0), an offset of (10, 0), a
		// pivot at (0, 0) and half a turn, this gives (-10, 0); the other order would give (10,
		// 0).
		q = q + myPlacement->offset;
		if( myPlacement->angle != 0 )
			q = TurnAbout( q, myPlacement->pivot, myPlacement->angle );
	}

	const CDrawingBox& box = myBoundingBox;
	// The box is widened by the radius, as a stamp just inside the edge can be hit from outside.
	// Leaving here also spares a stroke that is not hit the brush loading and the dense list.
	if( !( q.x >= box.min.x - radius && q.x < box.max.x + radius && q.y >= box.min.y - radius && q.y < box.max.y + radius ) )
		return;

	// The first erase turns the outline into the stamps the brush would
	// make along it, so that single stamps can go.
	if( myDensePoints.empty() && myPoints.size() >= 2 )
	{
		// The brush is handed to BrushLinePoints, so it has to be loaded before the outline is
		// turned into stamps.
		LoadBrushIfEmpty();
		for( std::size_t i = 1; i < myPoints.size(); ++i )
			vorn::BrushLinePoints( TruncatePoint( myPoints[ i - 1 ] ), TruncatePoint( myPoints[ i ] ), &myBrush, myDensePoints );
	}
	// An outline of one point has no line to stamp, so without stored dense points it is left
	// whole.
	if( myDensePoints.empty() )
		return;

	const float r2 = radius * radius;
	// A copy, not a reference, as the loop may overwrite the front stamp. Stamps at this position
	// are not counted as kept, since earlier erasing may have piled collapsed ones there. With
	// stamps at 0, 10 and 20, erasing at 15 with radius 6 collapses the last two onto 0; nothing
	// is counted, and the drawing is emptied.
	const Vec2f first = myDensePoints.front();
	int kept = 0;
	for( std::size_t i = 0; i < myDensePoints.size(); ++i )
	{
		Vec2f& p = myDensePoints[ i ];
		if( DistanceSquared( p, q ) >= r2 )
		{
			if( p.x != first.x || p.y != first.y )
				++kept;
		}
		else if( myDensePoints.size() < 2 )
		{
			// A lone stamp has no neighbour to collapse onto, and index 1 below would lie past the
			// end.
			myDensePoints.clear();
			myPoints.clear();
			return;
		}
		else
		{
			// An erased stamp collapses onto the one before it; the
			// rasteriser stamps a position only once, which leaves the gap.
			p = myDensePoints[ i == 0 ? 1 : i - 1 ];
		}
	}
	if( kept == 0 )
	{
		// The outline has to go too: IsEmpty looks only at it, and the next erase would make all
		// the stamps anew from it.
		myDensePoints.clear();
		myPoints.clear();
	}
}

// Handles both directions. When reading, a missing erasable flag, brush file or centre leaves the
// value the object had, while the placement and the dense points are always dropped.
void CQuilloDrawingData::Serialize( CXmlSerializer& xml )
{
	CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;

	if( xml.IsWriting() )
	{
		xml.WriteAttribute( "version", std::string( DRAWDATA_VERSION ) );
		xml.WriteAttribute( "is_erasable", myIsErasable );
		xml.WriteChildObject( myColor, "Color" );
		xml.WriteChildValue( myBrushFile, "BrushFile" );
		xml.StartNode( "CenterPoint" );
		xml.WriteAttribute( "x", myCenter.x );
		xml.WriteAttribute( "y", myCenter.y );
		xml.EndNode( "CenterPoint" );
		WritePoints( xml );
		CVertexSerializer dense( myDensePoints );
		xml.WriteChildObject( dense, "UncompressedPoints" );
		return;
	}

	const std::string version = node->HasAttribute( "version" ) ? vorn::AnyToString( node->GetAttribute( "version" ) ) : std::string();
	if( node->HasAttribute( "is_erasable" ) )
		myIsErasable = vorn::CAnyContainerToBool( node->GetAttribute( "is_erasable" ) );
	vorn::XmlNodeToObject( xml.GetChild( "Color" ), myColor );
	if( version >= FIRST_VERSION_WITH_BRUSH_FILE && xml.HasChild( "BrushFile" ) )
	{
		// Levels are shared: only brush files of the data folder are read.
		std::string file;
		xml.ReadChildValue( file, "BrushFile" );
		myBrushFile = file.empty() ? file : vorn::CheckDataFileName( file, DEFAULT_BRUSH_FILE, "CQuilloDrawingData::Serialize" );
	}

	ClearPlacement();
	// Loads even over a brush already there, because the file name may just have changed;
	// LoadBrushIfEmpty would keep the old one.
	if( !myBrushFile.empty() )
		LoadBrushFromFile( myBrush, myBrushFile );
	myDensePoints.clear();

	// A file without a version gives an empty text, which sorts before every number and so counts
	// as the oldest form. Its dense points are not read.
	const bool oldestForm = version < FIRST_VERSION_WITHOUT_OFFSET;
	const Vec2f offset = oldestForm ? OLDEST_FORM_OFFSET : Vec2f( 0, 0 );
	if( const CXmlNode* centre = xml.GetChild( "CenterPoint" ) )
	{
		const Vec2i shift = TruncatePoint( offset );
		// In the oldest form a stored x of 100 becomes 212. The shift is taken off the fallback
		// first, so that a missing attribute leaves the centre where it was.
		myCenter.x = ReadIntAttribute( centre, "x", myCenter.x - shift.x ) + shift.x;
		myCenter.y = ReadIntAttribute( centre, "y", myCenter.y - shift.y ) + shift.y;
	}
	ReadPoints( xml, offset );
	if( !oldestForm )
	{
		CVertexSerializer dense( myDensePoints );
		xml.ReadChildObject( dense, "UncompressedPoints" );
	}
}

// Takes points as packed text or as single "P" elements, in which a missing coordinate counts as 0
// before the offset. Without a "Points" element the old points stay.
void CQuilloDrawingData::ReadPoints( CXmlSerializer& xml, const Vec2f& offset )
{
	const CXmlNode* points = xml.GetChild( "Points" );
	if( points != nullptr )
	{
		myPoints.clear();
		for( int i = 0; i < points->GetChildCount(); ++i )
		{
			const CXmlNode* child = points->GetChild( i );
			if( child->GetName() == "DrawData" )
			{
				ReadPointText( child->GetContent(), myPoints, offset );
			}
			else if( child->GetName() == "P" )
			{
				const float x = child->HasAttribute( "x" ) ? ReadFloatText( vorn::AnyToString( child->GetAttribute( "x" ) ) ) : 0;
				const float y = child->HasAttribute( "y" ) ? ReadFloatText( vorn::AnyToString( child->GetAttribute( "y" ) ) ) : 0;
				myPoints.push_back( Vec2f( x + offset.x, y + offset.y ) );
				vorn::CLog::GetSingleton()->Warning() << "Old .xml file format in use, the newer one is faster and takes much less diskspace!" << std::endl;
			}
		}
	}
	// The box is not stored in the file, so it has to be made from the points here.
	UpdateBoundingBox();
}

void CQuilloDrawingData::WritePoints( CXmlSerializer& xml ) const
{
	// Points closer than a pixel to the one written before add nothing to
	// the stroke; leaving them out keeps level files small.
	std::string text;
	Vec2f last( 0, 0 );
	for( const Vec2f& p : myPoints )
	{
		if( DistanceSquared( p, last ) < 1 )
			continue;
		AppendPointText( text, p );
		// Moves on only when a point is written. After a point at x = 10, those at 10.4 and 10.8
		// are left out and 11.2 is written; measured against its direct neighbour, every point of
		// a slowly drawn stroke would be dropped.
		last = p;
	}
	xml.StartNode( "Points" );
	xml.WriteChildValue( text, "DrawData" );
	xml.EndNode( "Points" );
}

//-----------------------------------------------------------------------------

CQuilloDrawingDataCollection::CQuilloDrawingDataCollection() :
	myMoveBy( 0, 0 )
{
}

// Both collections delete their members, so the copy needs its own. A member that cannot be cloned
// is left out.
CQuilloDrawingDataCollection::CQuilloDrawingDataCollection( const CQuilloDrawingDataCollection& other ) :
	CQuilloDrawingData( other ),
	myMoveBy( other.myMoveBy )
{
	myDrawings.reserve( other.myDrawings.size() );
	for( const CQuilloDrawingData* drawing : other.myDrawings )
		if( CQuilloDrawingData* copy = CloneDrawingData( drawing ) )
			myDrawings.push_back( copy );
}

CQuilloDrawingDataCollection::~CQuilloDrawingDataCollection()
{
	Clear();
}

void CQuilloDrawingDataCollection::Clear()
{
	// The list is emptied before the first delete, so whatever runs from a member's destructor
	// finds no pointer to a freed drawing in it.
	std::vector< CQuilloDrawingData* > drawings;
	drawings.swap( myDrawings );
	for( CQuilloDrawingData* drawing : drawings )
		delete drawing;
}

// Members without points are not written. When reading, each "DrawData" child becomes a single
// drawing and goes straight into the list, without AddDrawing's checks.
void CQuilloDrawingDataCollection::Serialize( CXmlSerializer& xml )
{
	CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;

	if( xml.IsWriting() )
	{
		xml.StartNode( "MoveBy" );
		xml.WriteAttribute( "x", myMoveBy.x );
		xml.WriteAttribute( "y", myMoveBy.y );
		xml.EndNode( "MoveBy" );
		for( const CQuilloDrawingData* drawing : myDrawings )
			if( !drawing->IsEmpty() )
				xml.WriteChildObject( *drawing, "DrawData" );
		return;
	}

	Clear();
	// Reset first, so a file without the element does not keep the offset of the picture held
	// before.
	myMoveBy = Vec2i( 0, 0 );
	if( const CXmlNode* moveBy = xml.GetChild( "MoveBy" ) )
	{
		myMoveBy.x = ReadIntAttribute( moveBy, "x", 0 );
		myMoveBy.y = ReadIntAttribute( moveBy, "y", 0 );
	}
	for( int i = 0; i < node->GetChildCount(); ++i )
	{
		CXmlNode* child = node->GetChild( i );
		if( child->GetName() != "DrawData" )
			continue;
		CQuilloDrawingData* drawing = new CQuilloDrawingData;
		vorn::XmlNodeToObject( child, *drawing );
		myDrawings.push_back( drawing );
	}
}

// Shifts the members themselves; myMoveBy and the collection's own box stay as they are.
void CQuilloDrawingDataCollection::MoveBy( const Vec2f& offset )
{
	for( CQuilloDrawingData* drawing : myDrawings )
		drawing->MoveBy( offset );
}

void CQuilloDrawingDataCollection::UpdateBoundingBox()
{
	CDrawingBox box;
	box.min = Vec2f( BOX_START, BOX_START );
	box.max = Vec2f( -BOX_START, -BOX_START );
	for( CQuilloDrawingData* drawing : myDrawings )
	{
		// The members' boxes are renewed first, as they may be stale after Scale or Rotate. An
		// empty member's inside-out box does not widen the result.
		drawing->UpdateBoundingBox();
		const CDrawingBox& member = drawing->GetBoundingBox();
		box.min.x = std::min( box.min.x, member.min.x );
		box.min.y = std::min( box.min.y, member.min.y );
		box.max.x = std::max( box.max.x, member.max.x );
		box.max.y = std::max( box.max.y, member.max.y );
	}
	SetBoundingBox( box );
}

Vec2f CQuilloDrawingDataCollection::GetTopLeft() const
{
	// An empty member answers with larger values than these, so it does not count.
	Vec2f topLeft( 1000000, 100000 );
	for( const CQuilloDrawingData* drawing : myDrawings )
	{
		const Vec2f member = drawing->GetTopLeft();
		topLeft.x = std::min( topLeft.x, member.x );
		topLeft.y = std::min( topLeft.y, member.y );
	}
	return topLeft;
}

void CQuilloDrawingDataCollection::Scale( const Vec2f& factor, const Vec2f& pivot )
{
	for( CQuilloDrawingData* drawing : myDrawings )
		drawing->Scale( factor, pivot );
}

void CQuilloDrawingDataCollection::Rotate( float angle, const Vec2f& pivot )
{
	for( CQuilloDrawingData* drawing : myDrawings )
		drawing->Rotate( angle, pivot );
}

void CQuilloDrawingDataCollection::EraseAt( const Vec2f& point, float radius )
{
	// The members' points lie from the collection's MoveBy origin, which
	// the picture adds.
	const Vec2f local( point.x - static_cast< float >( myMoveBy.x ), point.y - static_cast< float >( myMoveBy.y ) );
	// Each member decides by its own erasable flag and placement. One erased to nothing stays in
	// the list.
	for( CQuilloDrawingData* drawing : myDrawings )
		drawing->EraseAt( local, radius );
}

// The caller must not use the pointer afterwards, as the drawing may be deleted before this
// returns.
void CQuilloDrawingDataCollection::AddDrawing( CQuilloDrawingData* drawing )
{
	if( drawing == nullptr )
		return;

	if( drawing->GetType() == DRAWING_TYPE_COLLECTION )
	{
		CQuilloDrawingDataCollection* collection = static_cast< CQuilloDrawingDataCollection* >( drawing );
		// Members go in as clones because deleting the collection below frees the originals. The
		// recursion puts each of them through the same checks and takes nested collections apart.
		for( const CQuilloDrawingData* member : collection->GetDrawings() )
			AddDrawing( CloneDrawingData( member ) );
		delete collection;
		return;
	}

	if( drawing->GetType() == DRAWING_TYPE_SINGLE && !drawing->GetPoints().empty() )
		myDrawings.push_back( drawing );
	else
		delete drawing;
}

//-----------------------------------------------------------------------------

CQuilloDrawingData* CloneDrawingData( const CQuilloDrawingData* drawing )
{
	// Callers have to expect null for a drawing of an unknown kind as well.
	if( drawing == nullptr )
		return nullptr;
	if( drawing->GetType() == DRAWING_TYPE_SINGLE )
		return new CQuilloDrawingData( *drawing );
	if( drawing->GetType() == DRAWING_TYPE_COLLECTION )
		if( const CQuilloDrawingDataCollection* collection = dynamic_cast< const CQuilloDrawingDataCollection* >( drawing ) )
			return new CQuilloDrawingDataCollection( *collection );
	return nullptr;
}

CQuilloDrawingData* CreateEraserDrawing( const Vec2i& point )
{
	// With one point, both corners of the box are that point, and EraseAt finds no line to turn
	// into stamps.
	PointList points( 1, Vec2f( static_cast< float >( point.x ), static_cast< float >( point.y ) ) );
	return new CQuilloDrawingData( points, Color( 0, 0, 0, 0 ), Vec2i( 0, 0 ) );
}

// Both lists turn together so that they keep running the same way along the stroke.
void ReverseDrawingPoints( CQuilloDrawingData* drawing )
{
	if( drawing == nullptr )
		return;
	if( drawing->GetPoints().size() >= 2 )
		std::reverse( drawing->GetPoints().begin(), drawing->GetPoints().end() );
	if( drawing->GetDensePoints().size() >= 2 )
		std::reverse( drawing->GetDensePoints().begin(), drawing->GetDensePoints().end() );
}

// The amount must not be negative, as std::clamp needs its lower bound not above its upper one.
// The box is not renewed here.
void JitterDrawing( CQuilloDrawingData* drawing, float amount )
{
	if( drawing == nullptr )
		return;
	if( drawing->GetType() == DRAWING_TYPE_COLLECTION )
	{
		for( CQuilloDrawingData* member : static_cast< CQuilloDrawingDataCollection* >( drawing )->GetDrawings() )
			JitterDrawing( member, amount );
		return;
	}

	for( Vec2f& p : drawing->GetPoints() )
	{
		// Taking y before x fixes which random number goes to which axis; the other order would
		// change the shape a given seed makes.
		p.y += vorn::RandomFloat( -amount, amount );
		p.x += vorn::RandomFloat( -amount, amount );
	}

	// The stamps lie close together, so shaking each on its own would tear the line. With an
	// amount of 10, neighbours drift apart by at most 1 in each axis.
	const float step = amount / 10;
	Vec2f walk( 0, 0 );
	for( Vec2f& p : drawing->GetDensePoints() )
	{
		walk.y = std::clamp( walk.y + vorn::RandomFloat( -step, step ), -amount, amount );
		walk.x = std::clamp( walk.x + vorn::RandomFloat( -step, step ), -amount, amount );
		p = p + walk;
	}
}

void RemoveErasableDrawings( CQuilloDrawingDataCollection* collection )
{
	if( collection == nullptr )
		return;
	std::vector< CQuilloDrawingData* >& drawings = collection->GetDrawings();
	std::vector< CQuilloDrawingData* > kept;
	kept.reserve( drawings.size() );
	for( CQuilloDrawingData* drawing : drawings )
	{
		// Goes by the member's own flag, also for a nested collection, whose members are not
		// asked.
		if( drawing->IsErasable() )
			delete drawing;
		else
			kept.push_back( drawing );
	}
	drawings.swap( kept );
}

// A collection's own flag is not consulted, and one without members counts as erasable.
bool IsWhollyErasable( const CQuilloDrawingData* drawing )
{
	if( drawing == nullptr )
		return true;
	if( drawing->GetType() != DRAWING_TYPE_COLLECTION )
		return drawing->IsErasable();
	const std::vector< CQuilloDrawingData* >& members = static_cast< const CQuilloDrawingDataCollection* >( drawing )->GetDrawings();
	return std::all_of( members.begin(), members.end(), []( const CQuilloDrawingData* member ) { return IsWhollyErasable( member ); } );
}

void StampBrushAlongPath( CQuilloDrawingData* drawing, PointList points, float radius, float spacing )
{
	// A spacing of zero would never get along a segment.
	if( drawing == nullptr || !( spacing > 0 ) )
		return;
	// A path of fewer than two points erases nothing.
	for( std::size_t i = 1; i < points.size(); ++i )
	{
		const Vec2f from = points[ i - 1 ];
		const Vec2f to = points[ i ];
		const float d = std::sqrt( DistanceSquared( from, to ) );
		// A segment shorter than the spacing erases once, at its start. One of zero length ends
		// here too, which keeps the division by d below from dividing by zero.
		if( spacing > d )
		{
			drawing->EraseAt( from, radius );
			continue;
		}
		// Steps while the length left is above 0, so the last one may lie up
		// to one spacing beyond the segment's end. Counted up front, as a
		// float subtraction would stop shrinking on a very long segment.
		const Vec2f step( ( to.x - from.x ) / d * spacing, ( to.y - from.y ) / d * spacing );
		// A segment of 10 with a spacing of 4 gives 3 steps, erasing at 4, 8 and 12 from its
		// start; the start itself is not erased.
		const double steps = std::ceil( static_cast< double >( d ) / spacing );
		Vec2f position = from;
		for( double k = 0; k < steps; ++k )
		{
			position = position + step;
			drawing->EraseAt( position, radius );
		}
	}
}

} // end of namespace quillo
