#ifndef VORN_GFX_SPRITECOLLECTION_H
#define VORN_GFX_SPRITECOLLECTION_H

#include <string>
#include <vector>

#include "vorn/gfx/sprite.h"

namespace vorn {

// A group of sprites that move, turn, fade, show, hide and animate together.
// The collection has no picture of its own: every member keeps its image and
// depth and is drawn by its own layer.
class CSpriteCollection : public CSprite
{
public:
	struct SpriteEntry
	{
		CSmartPtr< CSprite > sprite;
		// The member's centre minus the collection's position.
		math::CVector2< float > offset;
	};

	CSpriteCollection();
	~CSpriteCollection() override;

	int GetType() const override { return SPRITE_TYPE_COLLECTION; }
	bool HasNoImage() const override { return myEntries.empty(); }
	// Reading drops the entries held before. An entry that names no member
	// is left out with a log line.
	void Serialize(CXmlSerializer& xml) override;
	void SetInLayer(bool inLayer) override;
	void Resize(int w, int h) override {}
	void SetRotationDegrees(float degrees) override {}
	// Turns every member about its own centre; members are not carried
	// around the collection.
	void SetRotation(float radians) override;
	void SetAlpha(int alpha) override;
	void MoveTo(int x, int y) override;
	void PlayAnimation(const std::string& name) override;
	void SetUseCamera(bool useCamera) override;

	// An empty handle adds nothing.
	void AddSprite(const CSmartPtr< CSprite >& sprite);
	// Removes every entry of the sprite; the last entry fills each gap.
	void RemoveSprite(const CSmartPtr< CSprite >& sprite);

	int GetEntryCount() const { return static_cast< int >( myEntries.size() ); }
	const SpriteEntry& GetEntry(int index) const { return myEntries[ index ]; }

private:
	std::vector< SpriteEntry > myEntries;
};

} // end of namespace vorn

#endif
