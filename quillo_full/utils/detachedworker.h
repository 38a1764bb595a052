#ifndef QUILLO_UTILS_DETACHEDWORKER_H
#define QUILLO_UTILS_DETACHEDWORKER_H

// Starts worker( data ) on a thread of its own that nobody waits for: the
// thread's resources go back to the system when the worker returns. The web
// requests and the update check run this way; each worker owns its data and
// deletes it. False (nothing started, data untouched) when the system gives
// no thread.
//
// A thread that is never joined and not detached (SDL 1.2 offers no
// detach) keeps its stack until the program ends, one for every request.
namespace quillo {

bool StartDetachedWorker( int ( *worker )( void* ), void* data );

} // end of namespace quillo

#endif
