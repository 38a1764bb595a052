/*
 * Turns a file name found in level data into a sprite, with the factory given only the name that
 * CheckDataFileName returns, not the raw one.
 */
#include "quillo_full/levelsprite.h"

#include "vorn/gfx/spritefactory.h"
#include "vorn/utils/filesystem/datafile.h"

namespace quillo {

vorn::CSmartPtr< vorn::CSprite > LoadLevelSprite(const std::string& file, const std::string& who)
{
	const std::string checked = vorn::CheckDataFileName( file, std::string(), who );
	if( checked.empty() )
		return vorn::CSmartPtr< vorn::CSprite >();
	return vorn::CSmartPtr< vorn::CSprite >( vorn::CSpriteFactory::GetSingleton()->LoadSprite( checked ) );
}

} // end of namespace quillo
