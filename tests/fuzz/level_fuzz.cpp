// Fuzz target: a level file from outside (levels are shared online) through
// the level reader of the physics task, as the game loads it: the XML
// parser, every part of the level element in its current and older
// versions, the bodies built from it, the level written and read back, and
// a few steps of the world. No body may ever hold a number that is not
// finite, and a level saved, read and saved again gives the same bytes.
// Run from the repository's folder, so that the game's own sprite files are
// found (scripts/fuzz.sh does).

#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "quillo_full/physicstask.h"
#include "tests/fuzz/fuzzfolders.h"
#include "tests/vorn/gfx/memorysurface.h"
#include "vorn/gfx/gfx.h"
#include "vorn/log.h"
#include "vorn/physics/box2d/Source/Collision/Shapes/b2Shape.h"
#include "vorn/physics/box2d/Source/Dynamics/b2Body.h"
#include "vorn/physics/box2d/Source/Dynamics/b2World.h"
#include "vorn/utils/xml/xmlnode.h"
#include "vorn/utils/xml/xmlstreamhandler.h"

namespace {

using namespace vorn::physics;

int memoryFile = -1;
std::string path;
quillo::CPhysicsTask* task = nullptr;

void Require(bool condition)
{
	if( !condition )
		std::abort();
}

bool IsFinite(const b2PhysVec2& v)
{
	return std::isfinite( v.x ) && std::isfinite( v.y );
}

// Every body and shape of the world holds finite numbers.
void RequireFiniteWorld(b2PhysWorld* world)
{
	Require( world != nullptr );
	for( b2PhysBody* body = world->GetBodyList(); body; body = body->GetNext() )
	{
		Require( IsFinite( body->GetCenterPosition() ) && std::isfinite( body->GetRotation() ) );
		Require( IsFinite( body->GetLinearVelocity() ) && std::isfinite( body->GetAngularVelocity() ) );
		Require( std::isfinite( body->GetMass() ) && std::isfinite( body->GetInertia() ) );
		Require( std::isfinite( body->m_invMass ) && std::isfinite( body->m_invI ) );
		for( b2Shape* shape = body->GetShapeList(); shape; shape = shape->GetNext() )
			Require( IsFinite( shape->GetPosition() ) && std::isfinite( shape->m_friction ) && std::isfinite( shape->m_restitution ) );
	}
}

// The level as the task saves it, in the text of a level file.
std::string LevelText()
{
	vorn::CXmlNode* level = task->GetLevelXml();
	Require( level != nullptr );
	std::ostringstream text;
	vorn::CXmlStreamHandler writer;
	writer.WriteNode( level, text );
	vorn::ReleaseXmlNode( level );
	return text.str();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	// The game's options, which the task reads, are written back as the
	// program ends: into a home of the run's own, which goes after them.
	static const vorn::fuzz::CFuzzHome home( "quillo_level_fuzz" );
	// Every refusal logs a line; the log file would only slow the run.
	vorn::CLog::GetSingleton()->SetFileMinType( vorn::CLog::LINE_ERROR + 1 );
	vorn::Gfx::SetGfxFactory( new vorn::test::CGfxFactoryMemory );
	// The reader takes a file: the input becomes one that lives in memory.
	memoryFile = memfd_create( "level", 0 );
	Require( memoryFile >= 0 );
	path = "/proc/self/fd/" + std::to_string( memoryFile );
	// One task for every input, as the game keeps one for every level.
	task = new quillo::CPhysicsTask;
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	Require( ftruncate( memoryFile, 0 ) == 0 && pwrite( memoryFile, data, size, 0 ) == static_cast< ssize_t >( size ) );

	task->LoadLevel( path );
	RequireFiniteWorld( task->GetWorld() );

	// What the writer makes of the level as read (as the editor saves it)
	// reads back as itself: the level read again from the text it was saved
	// as saves as the same bytes. A level saved while it plays is not held to
	// this: its pins join what has moved under them when it is read again.
	const std::string saved = LevelText();
	Require( ftruncate( memoryFile, 0 ) == 0 && pwrite( memoryFile, saved.data(), saved.size(), 0 ) == static_cast< ssize_t >( saved.size() ) );
	Require( task->LoadLevel( path ) );
	RequireFiniteWorld( task->GetWorld() );
	if( LevelText() != saved )
	{
		std::fprintf( stderr, "The level saved, read and saved again changed:\n%s\n---\n%s\n", saved.c_str(), LevelText().c_str() );
		std::abort();
	}

	// A few steps of the level.
	for( int i = 0; i < 3; ++i )
		task->Update( 0.017f );
	RequireFiniteWorld( task->GetWorld() );
	return 0;
}
