/*
 * Returns the task named "Audio", starting a probe under that name if there is none yet.
 */
#include "tests/vorn/gfx/animation/audioprobe.h"

#include "vorn/tasks/taskfactory.h"

namespace vorn {
namespace test {

CAudioProbe* GetAudioProbe()
{
	CTaskFactory* factory = CTaskFactory::GetSingleton();
	if( CTask* task = factory->FindTask( "Audio" ) )
		return static_cast< CAudioProbe* >( task );
	factory->GetMakers().Register< CAudioProbe >( "gfx_test_audio_probe" );
	factory->StartTask( "gfx_test_audio_probe", "Audio", 0, nullptr );
	return static_cast< CAudioProbe* >( factory->FindTask( "Audio" ) );
}

} // end of namespace test
} // end of namespace vorn
