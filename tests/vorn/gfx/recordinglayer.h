/*
 * Lets a test see which layer methods a sprite triggers and in what order, while the layer still
 * works as a real one: each override appends its own name to one list and then passes the call to
 * CSpriteLayer.
 */
#ifndef TESTS_VORN_GFX_RECORDINGLAYER_H
#define TESTS_VORN_GFX_RECORDINGLAYER_H

#include <string>
#include <vector>

#include "vorn/gfx/spritelayer.h"

namespace vorn {
namespace test {

// A sprite layer that notes every call its children make on it.
class CRecordingLayer : public CSpriteLayer
{
public:
	void AddChild(CSprite* child) override { calls.push_back( "AddChild" ); CSpriteLayer::AddChild( child ); }
	void RemoveChild(CSprite* child) override { calls.push_back( "RemoveChild" ); CSpriteLayer::RemoveChild( child ); }
	void SortChildren() override { calls.push_back( "SortChildren" ); CSpriteLayer::SortChildren(); }
	void OnZChanged(int z) override { calls.push_back( "OnZChanged" ); CSpriteLayer::OnZChanged( z ); }
	void OnChildDirty(CSprite* child) override { calls.push_back( "OnChildDirty" ); CSpriteLayer::OnChildDirty( child ); }
	void HideChild(CSprite* child) override { calls.push_back( "HideChild" ); CSpriteLayer::HideChild( child ); }
	void ShowChild(CSprite* child) override { calls.push_back( "ShowChild" ); CSpriteLayer::ShowChild( child ); }

	// Oldest first, names without arguments. Nothing here empties it, so tests clear it before the
	// step they check.
	std::vector< std::string > calls;
};

} // end of namespace test
} // end of namespace vorn

#endif
