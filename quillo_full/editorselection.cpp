/*
 * Holds several level objects as one draggable and passes each drag, turn or scaling on to the
 * member handles. Adding, dragging, turning and writing first go through DropGoneMembers, which
 * deletes the handles of vanished objects and has UpdateHandles choose the rotate point and the
 * sprites anew. A drag is measured from starts recorded by its first DragTo; a turn, EndDrag or a
 * change of members clears them, so the next DragTo records them again. A turn by the handle is
 * measured from the mouse point that IsOnRotationHandle or the hover update stored. Releasing the
 * members needs the physics task to be set.
 */
#include "quillo_full/editorselection.h"

#include <algorithm>
#include <cmath>

#include "quillo_full/draggablebodies.h"
#include "quillo_full/draggablefactory.h"
#include "quillo_full/draggablepins.h"
#include "quillo_full/levelsprite.h"
#include "quillo_full/physicstask.h"
#include "quillo_full/physicstaskimpl.h"
#include "vorn/gfx/rectxml.h"
#include "vorn/log.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

const char* const who = "CEditorSelection";
const char* const CENTRE_SPRITE_FILE = "data/gfx/editor/center_point.xml";
const char* const ROTATION_SPRITE_FILE = "data/gfx/editor/rotation_point.xml";
// How near the pointer must be to the rotate point to grab the handle.
const float HANDLE_REACH = 10.0f;
// The smallest turn the rotation handle gives; smaller sweeps add up.
const float MIN_HANDLE_TURN = 0.05f;

// Left squared to spare the square root, so callers must compare it with a squared reach.
float DistanceSquared(const CFloatPoint& a, const CFloatPoint& b)
{
	return ( a - b ).LengthSquared();
}

// The angle of the unit vector from the centre towards the point; 0 for the
// centre itself.
float DirectionAngle(const CFloatPoint& centre, const CFloatPoint& point)
{
	const CFloatPoint d = point - centre;
	const float length = d.Length();
	// Written as a negation so that a NaN length also ends here instead of reaching the division.
	if( !( length > 0.0f ) )
		return 0.0f;
	return std::atan2( d.y / length, d.x / length );
}

void CentreSpriteOn(const vorn::CSmartPtr< vorn::CSprite >& sprite, const CFloatPoint& point)
{
	if( sprite.IsValid() )
		sprite->SetCenterPos( point );
}

} // end of anonymous namespace

bool IsDraggableObjectGone(const IDraggableInterface* draggable)
{
	if( draggable == nullptr )
		return true;
	// The type value decides the cast, so a handle must report the type that matches its class.
	// Types without a case here, a nested selection among them, count as present.
	switch( draggable->GetType() )
	{
	case DRAGGABLE_WALL_PIN:
		return static_cast< const CDraggableWallPin* >( draggable )->GetPin() == nullptr;
	case DRAGGABLE_STAR:
		return !static_cast< const CDraggableCollectable* >( draggable )->IsValid();
	case DRAGGABLE_BODY:
		return static_cast< const CDraggableBody* >( draggable )->GetBody() == nullptr;
	case DRAGGABLE_FORCE_OBJECT:
		return static_cast< const CDraggableForceObject* >( draggable )->GetForceObject() == nullptr;
	case DRAGGABLE_USER_PIN:
		return static_cast< const CDraggableUserPin* >( draggable )->GetPin() == nullptr;
	case DRAGGABLE_BODIES:
		return static_cast< const CDraggableBodies* >( draggable )->GetBodies().empty();
	default:
		return false;
	}
}

void InstallEditorSelectionMaker(CPhysicsTask* task)
{
	if( task == nullptr )
		return;
	task->GetImpl()->SetEditorSelectionMaker(
		[]( CPhysicsTask* owner, IDraggableInterfaceFactory* factory ) -> IDraggableInterface*
		{
			// The lambda captures nothing: the owner and the factory arrive with each call. The
			// factory has to be set before the selection is read, or Serialize makes no members.
			CEditorSelection* selection = new CEditorSelection;
			selection->SetPhysicsTask( owner );
			selection->SetFactory( factory );
			return selection;
		} );
}

//.............................................................................

CEditorSelection::CEditorSelection(bool seen) :
	myCentrePoint( 0, 0 ),
	myRotatePoint( 0, 0 ),
	myPhysicsTask( nullptr ),
	myScaleHandles( false ),
	myLastMousePoint( 0, 0 ),
	myFactory( nullptr ),
	mySeen( seen ),
	myDragStart( 0, 0 ),
	myRotateStart( 0, 0 )
{
}

CEditorSelection::~CEditorSelection()
{
	ReleaseDraggable( false );
	myCentreSprite = vorn::CSmartPtr< vorn::CSprite >();
	myRotationSprite = vorn::CSmartPtr< vorn::CSprite >();
}

bool CEditorSelection::IsSame(const IDraggableInterface* other) const
{
	// A selection held as a member of another therefore never matches in Contains.
	return false;
}

bool CEditorSelection::Contains(const IDraggableInterface* draggable)
{
	if( draggable == nullptr )
		return false;
	DropGoneMembers();
	for( IDraggableInterface* member : myMembers )
		if( member->IsSame( draggable ) )
			return true;
	return false;
}

void CEditorSelection::AddDraggable(IDraggableInterface* draggable)
{
	if( draggable == nullptr )
		return;
	// Vanished members go first, so that if none is left the new handle counts as the first and
	// sets the centre.
	DropGoneMembers();
	// Later members leave the centre where it is; it is not an average of the positions.
	if( myMembers.empty() )
		myCentrePoint = draggable->GetScreenPosition();
	else if( Contains( draggable ) )
	{
		DeleteMember( draggable );
		UpdateHandles();
		return;
	}
	myMembers.push_back( draggable );
	if( mySeen )
		draggable->SetHighlight( true );
	UpdateHandles();
}

void CEditorSelection::DeleteMember(IDraggableInterface* member)
{
	if( myPhysicsTask )
		myPhysicsTask->DeleteDraggable( member );
	else
		delete member;
}

void CEditorSelection::DropGoneMembers()
{
	// A partition rather than a remove, because the handles at the tail are still needed for
	// deletion. With B gone, A B C becomes A C, then B. Being stable, it keeps the order of the
	// rest, and so which member gives the rotate point.
	const std::vector< IDraggableInterface* >::iterator gone =
		std::stable_partition( myMembers.begin(), myMembers.end(), []( IDraggableInterface* member ) { return !IsDraggableObjectGone( member ); } );
	if( gone == myMembers.end() )
		return;
	for( std::vector< IDraggableInterface* >::iterator i = gone; i != myMembers.end(); ++i )
		DeleteMember( *i );
	myMembers.erase( gone, myMembers.end() );
	// Only after the erase, since UpdateHandles calls into every member left in the list.
	UpdateHandles();
}

void CEditorSelection::UpdateHandles()
{
	// The recorded starts may no longer fit the members, so a drag under way takes new ones at its
	// next step.
	myMemberStarts.clear();
	if( myMembers.empty() )
	{
		myCentreSprite = vorn::CSmartPtr< vorn::CSprite >();
		myRotationSprite = vorn::CSmartPtr< vorn::CSprite >();
		myScaleHandles = false;
		return;
	}

	bool hasRotation = false;
	bool allScale = true;
	for( IDraggableInterface* member : myMembers )
	{
		// The first member in list order that can be turned wins. If none can, the rotate point
		// keeps its old value.
		if( !hasRotation && member->HasRotationHandle() )
		{
			hasRotation = true;
			myRotatePoint = member->GetRotationHandlePosition();
		}
		if( !member->HasScaleHandle() )
			allScale = false;
	}

	// An unseen selection still gets its rotate point above, but no sprites, and its scale flag
	// stays false.
	if( !mySeen )
		return;
	if( !myCentreSprite.IsValid() )
		myCentreSprite = LoadLevelSprite( CENTRE_SPRITE_FILE, who );
	if( hasRotation && !myRotationSprite.IsValid() )
		myRotationSprite = LoadLevelSprite( ROTATION_SPRITE_FILE, who );
	else if( !hasRotation )
		myRotationSprite = vorn::CSmartPtr< vorn::CSprite >();
	// One member without a scale handle turns scaling off for the whole selection.
	myScaleHandles = allScale && hasRotation;
	PlaceSprites();
}

void CEditorSelection::PlaceSprites()
{
	CentreSpriteOn( myCentreSprite, myCentrePoint );
	CentreSpriteOn( myRotationSprite, myRotatePoint );
}

void CEditorSelection::ReleaseDraggable(bool unhighlight)
{
	if( myPhysicsTask == nullptr )
	{
		// Without the task nothing is changed, not even the sprites.
		vorn::CLog::GetSingleton()->Error() << "CEditorSelection::ReleaseDraggable() - myPhysicsTask == NULL" << std::endl;
		return;
	}
	for( IDraggableInterface* member : myMembers )
	{
		if( unhighlight )
			member->SetHighlight( false );
		myPhysicsTask->DeleteDraggable( member );
	}
	myMembers.clear();
	myMemberStarts.clear();
	myCentreSprite = vorn::CSmartPtr< vorn::CSprite >();
	myRotationSprite = vorn::CSmartPtr< vorn::CSprite >();
	myScaleHandles = false;
}

void CEditorSelection::DragTo(const CFloatPoint& screen)
{
	DropGoneMembers();
	// Every member goes by the way from where it was as the drag began, not
	// by the steps between: steps add up their rounding, and back at its
	// start a member would stand off its place.
	if( myMemberStarts.size() != myMembers.size() || myMembers.empty() )
	{
		myMemberStarts.clear();
		for( IDraggableInterface* member : myMembers )
			myMemberStarts.push_back( member->GetScreenPosition() );
		myDragStart = myCentrePoint;
		myRotateStart = myRotatePoint;
	}
	// With the centre at (100, 100) and a member at (130, 90), a pointer at (105, 100) gives a way
	// of (5, 0) and puts the member at (135, 90).
	const CFloatPoint way = screen - myDragStart;
	for( std::size_t i = 0; i < myMembers.size(); ++i )
		myMembers[ i ]->DragTo( myMemberStarts[ i ] + way );
	myCentrePoint = screen;
	myRotatePoint = myRotateStart + way;
	PlaceSprites();
}

void CEditorSelection::EndDrag()
{
	DropGoneMembers();
	myMemberStarts.clear();
	for( IDraggableInterface* member : myMembers )
		member->EndDrag();
}

void CEditorSelection::RotateAround(const CFloatPoint& centre, float angle)
{
	DropGoneMembers();
	// The turn moves the members, so a later drag must not start from their old places.
	myMemberStarts.clear();
	for( IDraggableInterface* member : myMembers )
		member->RotateAround( centre, angle );
	myCentrePoint = RotateScreenPoint( myCentrePoint, centre, angle );
	myRotatePoint = RotateScreenPoint( myRotatePoint, centre, angle );
	PlaceSprites();
}

bool CEditorSelection::IsOnRotationHandle(const CFloatPoint& point)
{
	myLastMousePoint = point;
	// The edge is outside: a point 6 across and 8 down gives 36 + 64 = 100, which is not below 10
	// * 10.
	return DistanceSquared( point, myRotatePoint ) < HANDLE_REACH * HANDLE_REACH;
}

void CEditorSelection::UpdateRotationHandleHover(const CFloatPoint& point)
{
	if( point == myLastMousePoint )
		return;
	// DragRotationHandle measures its sweep from this same point, so a call between two of its
	// moves drops the small sweep gathered so far.
	myLastMousePoint = point;
	if( myRotationSprite.IsValid() )
		myRotationSprite->PlayAnimation( DistanceSquared( point, myRotatePoint ) < HANDLE_REACH * HANDLE_REACH ? "mouse_over" : "mouse_out" );
}

void CEditorSelection::DragRotationHandle(const CFloatPoint& point)
{
	DropGoneMembers();
	// A copy, because RotateAround takes its centre by reference and writes myCentrePoint before
	// it turns the rotate point.
	const CFloatPoint centre = myCentrePoint;
	// No wrap-around: a sweep across the negative x axis turns by nearly a
	// full circle the other way, which looks the same.
	const float turn = DirectionAngle( centre, point ) - DirectionAngle( centre, myLastMousePoint );
	// Below the limit the last point stays, so small moves add up: steps of 0.02 give 0.02, 0.04,
	// then 0.06, and only the third turns the selection, by the whole 0.06.
	if( std::fabs( turn ) > MIN_HANDLE_TURN )
	{
		myLastMousePoint = point;
		RotateAround( centre, turn );
	}
	// Scaling follows every move, also one too small to turn anything.
	if( myScaleHandles )
	{
		for( IDraggableInterface* member : myMembers )
			member->DragScaleHandle( centre, point );
	}
}

void CEditorSelection::Serialize(vorn::CXmlSerializer& xml)
{
	if( xml.IsWriting() )
	{
		DropGoneMembers();
		SerializeDraggableType( xml, DRAGGABLE_EDITOR_SELECTION );
		vorn::WriteFloatPointElement( xml, "CenterPoint", myCentrePoint.x, myCentrePoint.y );
		vorn::WriteFloatPointElement( xml, "RotateSpritePoint", myRotatePoint.x, myRotatePoint.y );
		vorn::CXmlNode* element = xml.GetCurrentNode();
		for( IDraggableInterface* member : myMembers )
		{
			vorn::CXmlNode* child = DraggableToXmlNode( *member, "Draggable" );
			// The parent takes the child only if both exist; otherwise the child is released here.
			if( element && child )
				element->AddChild( child );
			else
				vorn::ReleaseXmlNode( child );
		}
		return;
	}

	vorn::ReadFloatPointElement( xml, "CenterPoint", myCentrePoint.x, myCentrePoint.y );
	vorn::ReadFloatPointElement( xml, "RotateSpritePoint", myRotatePoint.x, myRotatePoint.y );
	// The points just read survive this, since releasing leaves them alone.
	ReleaseDraggable( false );
	vorn::CXmlNode* element = xml.GetCurrentNode();
	if( myFactory && element )
	{
		for( int i = 0; i < element->GetChildCount(); ++i )
		{
			vorn::CXmlNode* child = element->GetChild( i );
			if( child == nullptr || child->GetName() != "Draggable" )
				continue;
			IDraggableInterface* member = myFactory->CreateFromXml( child );
			// Added directly and not through AddDraggable, which would put the centre at the first
			// member instead of the point read from the file.
			if( member )
				myMembers.push_back( member );
		}
	}
	// Loads the sprites for the new members and puts them at the points; a member that can be
	// turned replaces the rotate point that was read.
	UpdateHandles();
}

} // end of namespace quillo
