/* Linked into a build compiled with -finstrument-functions: notes each
 * function the first time it is entered, in that order, and writes the list
 * (offsets from the start of the program's image, one hexadecimal number a
 * line) to the file named by STARTUP_ORDER_OUT when the process gets
 * SIGUSR1. No allocation and no locks: a fixed table filled by
 * compare-and-swap, so that any thread may enter a function at any time. */
#include <signal.h>
#include <stdint.h>
#include <stdlib.h>
#include <fcntl.h>
#include <unistd.h>

#define SLOTS (1u << 18)

extern char __executable_start;

static uintptr_t seen[ SLOTS ];
static uintptr_t order[ SLOTS ];
static unsigned int orderCount;
static int handlerSet;

__attribute__(( no_instrument_function )) static void Dump(int signal_)
{
	(void)signal_;
	const char* path = getenv( "STARTUP_ORDER_OUT" );
	if( path == NULL )
		return;
	int file = open( path, O_WRONLY | O_CREAT | O_TRUNC, 0644 );
	if( file < 0 )
		return;
	const unsigned int count = __atomic_load_n( &orderCount, __ATOMIC_ACQUIRE );
	for( unsigned int i = 0; i < count && i < SLOTS; ++i )
	{
		char line[ 24 ];
		int n = 0;
		uintptr_t value = order[ i ];
		char digits[ 20 ];
		int d = 0;
		do
		{
			digits[ d++ ] = "0123456789abcdef"[ value & 15 ];
			value >>= 4;
		} while( value != 0 );
		while( d > 0 )
			line[ n++ ] = digits[ --d ];
		line[ n++ ] = '\n';
		if( write( file, line, (size_t)n ) != n )
			break;
	}
	close( file );
}

__attribute__(( no_instrument_function )) void __cyg_profile_func_enter(void* function, void* caller)
{
	(void)caller;
	if( !__atomic_exchange_n( &handlerSet, 1, __ATOMIC_ACQ_REL ) )
		signal( SIGUSR1, Dump );
	const uintptr_t offset = (uintptr_t)function - (uintptr_t)&__executable_start;
	unsigned int slot = (unsigned int)( ( offset * 0x9E3779B97F4A7C15ull ) >> 46 ) & ( SLOTS - 1 );
	for( unsigned int probes = 0; probes < SLOTS; ++probes, slot = ( slot + 1 ) & ( SLOTS - 1 ) )
	{
		uintptr_t current = __atomic_load_n( &seen[ slot ], __ATOMIC_ACQUIRE );
		if( current == offset + 1 )
			return;
		if( current == 0 )
		{
			uintptr_t expected = 0;
			if( __atomic_compare_exchange_n( &seen[ slot ], &expected, offset + 1, 0, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE ) )
			{
				const unsigned int index = __atomic_fetch_add( &orderCount, 1, __ATOMIC_ACQ_REL );
				if( index < SLOTS )
					order[ index ] = offset;
				return;
			}
			if( expected == offset + 1 )
				return;
		}
	}
}

__attribute__(( no_instrument_function )) void __cyg_profile_func_exit(void* function, void* caller)
{
	(void)function;
	(void)caller;
}
