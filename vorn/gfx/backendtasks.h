#ifndef VORN_GFX_BACKENDTASKS_H
#define VORN_GFX_BACKENDTASKS_H

#include "vorn/tasks/taskloader.h"

namespace vorn {

// A graphics back end's task library: its window, event and graphics tasks
// under the names the start script starts them by.
template< class WindowTask, class EventTask, class GfxTask >
void LoadBackEndTasks(CTaskFactory::MakerRegistry& makers)
{
	makers.Register< WindowTask >( "window" );
	makers.Register< EventTask >( "event" );
	makers.Register< GfxTask >( "gfx" );
}

} // end of namespace vorn

#endif
