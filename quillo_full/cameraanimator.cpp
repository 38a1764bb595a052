/*
 * Steers the shared camera toward targets or through animation files, one animation at a time.
 * AnimateTo and LoadAnimation build an animation and put it in place of the running one; Update
 * then measures the time since its last step, hands it on and deletes the animation once no step
 * is left. Idle therefore means that no animation is held. Since the camera is a singleton, the
 * view that one animator sets or resets is the same one that other animators work on.
 */
#include "quillo_full/cameraanimator.h"

#include <algorithm>

#include "quillo_full/camera.h"
#include "quillo_full/cameraanimation.h"
#include "quillo_full/numericfilter.h"
#include "vorn/utils/containers/anycontainer/anycontainerxml.h"
#include "vorn/utils/filesystem/datafile.h"
#include "vorn/utils/filesystem/filesystemutils.h"
#include "vorn/utils/timer/timer.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace quillo {

namespace {

// Updates closer together than this wait; a longer gap counts only this much.
const unsigned int SHORTEST_STEP = 16;
const unsigned int LONGEST_STEP = 350;

// An absent attribute leaves value alone, which is how defaults or a caller's settings survive a
// partial file.
void ReadIntAttribute( const vorn::CXmlNode* node, const char* name, int& value )
{
	if( node->HasAttribute( name ) )
		value = vorn::CAnyContainerToInt( node->GetAttribute( name ) );
}

// The global animator, destroyed once when the process ends.
class CGlobalCameraAnimator : public CCameraAnimator, public vorn::CSingleton< CGlobalCameraAnimator >
{
};

} // end of anonymous namespace

void CCameraTarget::Serialize( vorn::CXmlSerializer& xml )
{
	vorn::CXmlNode* node = xml.GetCurrentNode();
	if( node == nullptr )
		return;
	if( xml.IsWriting() )
	{
		xml.WriteAttribute( "angle_filter", angleFilter );
		xml.WriteAttribute( "scale_filter", scaleFilter );
		xml.WriteAttribute( "offset_filter", offsetFilter );
		xml.WriteChildValue( angle, "Angle" );
		xml.WriteChildValue( zoom, "Scale" );
		xml.StartNode( "Offset" );
		vorn::XmlWritePoint( &xml, offset );
		xml.EndNode( "Offset" );
		return;
	}
	ReadIntAttribute( node, "angle_filter", angleFilter );
	ReadIntAttribute( node, "scale_filter", scaleFilter );
	ReadIntAttribute( node, "offset_filter", offsetFilter );
	xml.ReadChildValue( angle, "Angle" );
	xml.ReadChildValue( zoom, "Scale" );
	if( vorn::CXmlNode* point = xml.GetChild( "Offset" ) )
	{
		vorn::CXmlSerializer child( point, vorn::CXmlSerializer::MODE_READ );
		vorn::XmlReadPoint( &child, offset );
	}
}

bool LoadCameraTargetFile( CCameraTarget& target, const std::string& file, const std::string& rootName )
{
	return vorn::LoadObjectFromXmlFile( target, file, rootName );
}

CFloatPoint TargetDisplayToScreen( const CCameraTarget& target, const CIntPoint& display )
{
	// A transformer of its own carries the target's view, so the answer comes without moving the
	// live camera.
	CCamera::CCameraTransformer view;
	view.SetAngle( target.angle );
	view.SetZoom( target.zoom );
	view.SetOffset( target.offset );
	return view.DisplayToScreenFloat( display );
}

void ResetCameraView()
{
	// Without a camera there is nothing to reset: a new one starts with
	// this view. Asking would make one, also while the process ends.
	if( !CCamera::HasSingleton() )
		return;
	CCamera* camera = CCamera::GetSingleton();
	camera->SetAngle( 0 );
	camera->SetScale( 1 );
	camera->SetOffset( CFloatPoint( 512, 384 ) );
}

//-----------------------------------------------------------------------------

class CCameraAnimator::CImpl
{
public:
	CImpl() :
		myTimer( *vorn::CGlobalAppTimer::GetSingleton() ),
		myLastStep( 0 ),
		myAnimation( nullptr )
	{
	}

	~CImpl()
	{
		delete myAnimation;
	}

	void Replace( CCameraAnimation* animation )
	{
		// The old animation dies here, so pointers handed out earlier by AnimateTo, LoadAnimation
		// or GetAnimation end with it.
		delete myAnimation;
		myAnimation = animation;
	}

	vorn::CTimer myTimer;
	unsigned int myLastStep;
	CCameraAnimation* myAnimation;
};

CCameraAnimator::CCameraAnimator() :
	myImpl( new CImpl )
{
}

CCameraAnimator::~CCameraAnimator()
{
	delete myImpl;
	ResetCameraView();
}

CCameraAnimator* CCameraAnimator::GetSingleton()
{
	// Both bases of the global animator declare GetSingleton, so the call has to name the one
	// meant.
	return vorn::CSingleton< CGlobalCameraAnimator >::GetSingleton();
}

void CCameraAnimator::Update()
{
	const unsigned int now = myImpl->myTimer.GetTime();
	unsigned int d = now - myImpl->myLastStep;
	// myLastStep stays put on this return, so short gaps add up: with calls 10 ms apart, the first
	// sees 10 and waits, the second sees 20 and runs.
	if( d <= SHORTEST_STEP )
		return;
	// Moved on even when nothing plays, so an animation started after an idle stretch is not
	// charged for it, as long as Update kept being called. Time above the cap is lost: a gap of
	// 1000 counts as 350.
	myImpl->myLastStep = now;
	d = std::min( d, LONGEST_STEP );
	if( myImpl->myAnimation == nullptr )
		return;
	myImpl->myAnimation->Update( d, CCamera::GetSingleton() );
	if( myImpl->myAnimation->IsEmpty() )
		myImpl->Replace( nullptr );
}

CCameraAnimation* CCameraAnimator::AnimateTo( const CCameraTarget& target, unsigned int ms )
{
	CCameraAnimationBasics* zoom = new CCameraAnimScale( target.zoom );
	zoom->SetFilter( GetNumericFilter( target.scaleFilter ) );
	CCameraAnimationBasics* angle = new CCameraAnimAngle( target.angle );
	angle->SetFilter( GetNumericFilter( target.angleFilter ) );
	CCameraAnimationBasics* offset = new CCameraAnimOffset( target.offset );
	offset->SetFilter( GetNumericFilter( target.offsetFilter ) );

	CCameraAnimationStep* step = new CCameraAnimationStep;
	// All three get the same length, so they finish in the same update and the step empties at
	// once. Their start values are read from the camera at the next Update that runs, not here.
	for( CCameraAnimationBasics* updator : { zoom, angle, offset } )
	{
		updator->SetLength( ms );
		step->Add( updator );
	}
	CCameraAnimation* animation = new CCameraAnimation;
	animation->AddStep( step );
	myImpl->Replace( animation );
	return animation;
}

CCameraAnimation* CCameraAnimator::LoadAnimation( const std::string& file )
{
	CCameraAnimation* animation = new CCameraAnimation;
	// Level scripts name these files; only files of the data folder are read.
	const std::string checked = vorn::CheckDataFileName( file, std::string(), "CCameraAnimator::LoadAnimation" );
	if( !checked.empty() )
		vorn::LoadObjectFromDataFile( *animation, checked, "CameraAnimation" );
	// Done even when nothing was read, so the running animation ends either way.
	myImpl->Replace( animation );
	return animation;
}

void CCameraAnimator::Clear()
{
	myImpl->Replace( nullptr );
	ResetCameraView();
}

bool CCameraAnimator::IsIdle() const
{
	return myImpl->myAnimation == nullptr;
}

CCameraAnimation* CCameraAnimator::GetAnimation() const
{
	return myImpl->myAnimation;
}

} // end of namespace quillo
