#include "quillo_full/options/globaloptions.h"

namespace quillo {

namespace {

CGlobalOptions::Reader optionsReader = nullptr;

} // end of anonymous namespace

CGlobalOptions::CGlobalOptions() :
	myDebug( new COptionsDebug ),
	myGameplay( new COptionsGameplay ),
	myGame( new COptionsGame )
{
}

CGlobalOptions::~CGlobalOptions()
{
	delete myGame;
	delete myGameplay;
	delete myDebug;
}

void CGlobalOptions::SetReader(Reader reader)
{
	optionsReader = reader;
}

void CGlobalOptions::Reload()
{
	if( optionsReader )
		optionsReader( *this );
}

} // end of namespace quillo
