#ifndef VORN_GFX_SCREENSURFACE_H
#define VORN_GFX_SCREENSURFACE_H

#include <string>
#include <utility>

#include "vorn/gfx/pixel.h"
#include "vorn/log.h"

namespace vorn {

// The window as a surface of a back end, over that back end's texture
// surface (Base): sprites are drawn onto it, but it has no pixels of its own
// to put, read, clean, resize, turn, fade, copy or save. Those calls change
// nothing and log "<class>::<call>() : not implemented!" with the back end's
// screen class name.
template< class Base >
class CScreenSurface : public Base
{
public:
	bool IsEmpty() const override { return false; }
	void PutPixel(int, int, const CColor< unsigned char >&) override { NotImplemented( "PutPixel" ); }
	CColor< unsigned char > GetPixel(int, int) const override
	{
		NotImplemented( "GetPixel" );
		return CColor< unsigned char >( 0, 0, 0, 0 );
	}
	void Clean(const CRect< int >&) override { NotImplemented( "Clean" ); }
	IPixel* Resize(int, int) override { return NotImplementedHere( "Resize" ); }
	IPixel* Rotate(float) override { return NotImplementedHere( "Rotate" ); }
	IPixel* SetAlpha(int) override { return NotImplementedHere( "SetAlpha" ); }
	IPixel* Clone() override { return NotImplementedHere( "Clone" ); }
	using Base::BlitTo;
	bool BlitTo(IPixel*, const CRect< int >&, const CRect< int >&) override
	{
		NotImplemented( "BlitTo" );
		return true;
	}
	bool BlitTo(IPixel*) override
	{
		NotImplemented( "BlitTo" );
		return true;
	}
	void SetProperty(unsigned int, const CAnyContainer&) override {}
	bool SaveTo(const std::string&) override
	{
		NotImplemented( "SaveTo" );
		return false;
	}
	std::string GetFileName() const override { return this->myName; }
	bool IsScreen() const override { return true; }

protected:
	template< class... Arguments >
	explicit CScreenSurface(const char* className, Arguments&&... arguments)
		: Base( std::forward< Arguments >( arguments )... )
		, myClassName( className )
	{
	}

private:
	void NotImplemented(const char* call) const
	{
		CLog::GetSingleton()->Error() << myClassName << "::" << call << "() : not implemented!" << std::endl;
	}
	IPixel* NotImplementedHere(const char* call)
	{
		NotImplemented( call );
		return this;
	}

	const char* myClassName;
};

} // end of namespace vorn

#endif
