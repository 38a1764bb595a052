#ifndef VORN_GFX_SPRITEFACTORY_H
#define VORN_GFX_SPRITEFACTORY_H

#include <map>
#include <string>

#include "vorn/designpatterns/singleton/singleton.h"

namespace vorn {

class CSprite;
class CXmlNode;

// Maps a type name of a sprite file to its number; anything else is a plain
// sprite (0).
int SpriteTypeFromName(const std::string& name);

// Turns file names into ready sprites placed in the scene: an image file
// gives a plain sprite over the image, an XML sprite file a sprite of the
// kind it names. Every sprite loaded from a file is a child of the screen
// layer and is named after its file; the caller holds it in a
// CSmartPtr< CSprite >.
class CSpriteFactory : public CStaticSingleton< CSpriteFactory >
{
public:
	typedef CSprite* (*SpriteMaker)();

	// Sprite kinds built in libraries above this one (the text sprite needs
	// fonts) register their maker before main runs. The kinds built in here
	// cannot be replaced.
	void RegisterSpriteKind(int type, SpriteMaker maker);

	// Null for a number that names no kind. Type 2 answers the screen layer
	// itself; every other sprite is new and in no layer.
	CSprite* CreateSprite(int type);

	CSprite* LoadSpriteFromImage(const std::string& file);
	// Never null, whatever the element holds.
	CSprite* CreateSpriteFromXml(CXmlNode* element);
	CSprite* LoadSpriteFromXml(const std::string& file);
	// A name ending in "xml" is a sprite file, anything else an image.
	CSprite* LoadSprite(const std::string& file);

private:
	std::map< int, SpriteMaker > myMakers;
};

} // end of namespace vorn

#endif
