#include "vorn/gfx/opengl/quadbatch.h"

#include <GL/gl.h>

#include <algorithm>

namespace vorn {

COpenGLQuadBatch::COpenGLQuadBatch()
	: myEnabled( true )
	, myStateSet( false )
	, myTexture( 0 )
	, myColor{ 1.0f, 1.0f, 1.0f, 1.0f }
	, myQuads( 0 )
	, myDrawCalls( 0 )
{
}

void COpenGLQuadBatch::Add(unsigned int texture, const float color[ 4 ], const float corners[ 4 ][ 2 ], const float texCoords[ 4 ][ 2 ])
{
	if( !myEnabled )
	{
		DrawAlone( texture, color, corners, texCoords );
		return;
	}

	if( myQuads != 0 && ( texture != myTexture || !std::equal( color, color + 4, myColor ) ) )
		Flush();
	if( !myStateSet )
	{
		glEnable( GL_TEXTURE_2D );
		glEnable( GL_BLEND );
		glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
		glEnableClientState( GL_VERTEX_ARRAY );
		glEnableClientState( GL_TEXTURE_COORD_ARRAY );
		myStateSet = true;
		myTexture = 0;
	}
	if( myQuads == 0 )
	{
		if( texture != myTexture )
			glBindTexture( GL_TEXTURE_2D, texture );
		std::copy( color, color + 4, myColor );
		glColor4f( myColor[ 0 ], myColor[ 1 ], myColor[ 2 ], myColor[ 3 ] );
		myTexture = texture;
	}

	if( myVertices.size() < ( myQuads + 1 ) * 16 )
		Grow();
	float* vertex = myVertices.data() + myQuads * 16;
	for( int i = 0; i < 4; ++i )
	{
		*vertex++ = corners[ i ][ 0 ];
		*vertex++ = corners[ i ][ 1 ];
		*vertex++ = texCoords[ i ][ 0 ];
		*vertex++ = texCoords[ i ][ 1 ];
	}
	++myQuads;
}

void COpenGLQuadBatch::Grow()
{
	const size_t quads = std::max< size_t >( 256, 2 * myQuads );
	myVertices.resize( quads * 16 );
	// A strip's second triangle is (2, 1, 3): the same corners in the same
	// order, so each pixel is covered and shaded as before.
	const size_t from = myIndices.size() / 6;
	myIndices.resize( quads * 6 );
	for( size_t quad = from; quad < quads; ++quad )
	{
		const unsigned int first = static_cast< unsigned int >( quad * 4 );
		unsigned int* index = myIndices.data() + quad * 6;
		index[ 0 ] = first;
		index[ 1 ] = first + 1;
		index[ 2 ] = first + 2;
		index[ 3 ] = first + 2;
		index[ 4 ] = first + 1;
		index[ 5 ] = first + 3;
	}
}

void COpenGLQuadBatch::Flush()
{
	if( myQuads == 0 )
		return;
	glVertexPointer( 2, GL_FLOAT, 4 * sizeof( float ), myVertices.data() );
	glTexCoordPointer( 2, GL_FLOAT, 4 * sizeof( float ), myVertices.data() + 2 );
	// The range spares the GL a pass over the indices to find it.
	glDrawRangeElements( GL_TRIANGLES, 0, static_cast< GLuint >( myQuads * 4 - 1 ), static_cast< GLsizei >( myQuads * 6 ), GL_UNSIGNED_INT, myIndices.data() );
	++myDrawCalls;
	myQuads = 0;
}

void COpenGLQuadBatch::Finish()
{
	if( !myStateSet )
		return;
	Flush();
	glDisableClientState( GL_TEXTURE_COORD_ARRAY );
	glDisableClientState( GL_VERTEX_ARRAY );
	glDisable( GL_BLEND );
	glDisable( GL_TEXTURE_2D );
	myStateSet = false;
}

void COpenGLQuadBatch::SetEnabled(bool enabled)
{
	Finish();
	myEnabled = enabled;
}

void COpenGLQuadBatch::DrawAlone(unsigned int texture, const float color[ 4 ], const float corners[ 4 ][ 2 ], const float texCoords[ 4 ][ 2 ])
{
	glBindTexture( GL_TEXTURE_2D, texture );
	glEnable( GL_TEXTURE_2D );
	glEnable( GL_BLEND );
	glBlendFunc( GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA );
	glColor4f( color[ 0 ], color[ 1 ], color[ 2 ], color[ 3 ] );
	glBegin( GL_TRIANGLE_STRIP );
	for( int i = 0; i < 4; ++i )
	{
		glTexCoord2f( texCoords[ i ][ 0 ], texCoords[ i ][ 1 ] );
		glVertex2f( corners[ i ][ 0 ], corners[ i ][ 1 ] );
	}
	glEnd();
	glDisable( GL_BLEND );
	glDisable( GL_TEXTURE_2D );
	++myDrawCalls;
}

COpenGLQuadBatch& GetQuadBatch()
{
	static COpenGLQuadBatch batch;
	return batch;
}

} // end of namespace vorn
