#include "vorn/gfx/imagebuffer.h"

#include "vorn/log.h"

namespace vorn {

namespace {

// Sizes from files are untrusted; anything this large is a broken file, not
// an image.
const long long MAX_IMAGE_BUFFER_WORDS = 1LL << 30;

} // end of anonymous namespace

CImageBuffer::CImageBuffer() : width(0), height(0), pitch(0), xOffset(0), yOffset(0)
{
}

CImageBuffer::CImageBuffer(int w, int h) : width(0), height(0), pitch(0), xOffset(0), yOffset(0)
{
	const long long count = static_cast<long long>(w) * static_cast<long long>(h);
	if( w < 0 || h < 0 || count >= MAX_IMAGE_BUFFER_WORDS )
	{
		CLog::GetSingleton()->Error() << "CImageBuffer::CImageBuffer() - refusing a buffer of " << w << " x " << h << " pixels" << std::endl;
		return;
	}

	pixels.assign( static_cast<std::size_t>(count), 0 );
	width = w;
	height = h;
	pitch = static_cast<unsigned int>(w);
}

} // end of namespace vorn
