/*
 * Checks the rect and sound frames alone, wrapped in one another, made by the factory and carried
 * through XML. The fixture gives each test a sprite on a 64 by 32 buffer and an audio probe whose
 * recorded lines tell whether a sound was sent. The probe outlives a single test, so its lines are
 * cleared before each one. Tests hand a wrapped frame to its wrapper and from then on delete only
 * the outermost frame.
 */
#include <gtest/gtest.h>

#include "tests/vorn/gfx/animation/audioprobe.h"
#include "tests/vorn/gfx/animation/xmltext.h"
#include "tests/vorn/gfx/gfxtestfixture.h"
#include "vorn/gfx/animation/framefactory.h"
#include "vorn/gfx/animation/framerect.h"
#include "vorn/gfx/animation/framesound.h"
#include "vorn/gfx/sprite.h"
#include "vorn/utils/xml/xmlserializer.h"

namespace vorn {
namespace test {
namespace {

class FrameTest : public CGfxTest
{
protected:
	void SetUp() override
	{
		CGfxTest::SetUp();
		sprite = new CSprite( factory->NewBuffer( 64, 32 ) );
		audio = GetAudioProbe();
		// Stops the setup before the next line would read through a null probe.
		ASSERT_NE( nullptr, audio );
		audio->lines.clear();
	}

	void TearDown() override
	{
		delete sprite;
		CGfxTest::TearDown();
	}

	CSprite* sprite = nullptr;
	CAudioProbe* audio = nullptr;
	CLogCatcher log;
};

// Counts its updates and lends a fixed timing.
class CProbeFrame : public IFrame
{
public:
	CProbeFrame(unsigned int length, bool done) : myLength( length ), myDone( done ) {}
	frame_type GetType() const override { return frame_rect; }
	bool Update(CSprite*, unsigned int elapsed) override
	{
		++updates;
		lastElapsed = elapsed;
		return myDone;
	}
	// The extra 7 keeps delay and length apart, so a wrapper that forwards the wrong one of the
	// two is noticed.
	unsigned int GetDelay() const override { return myLength + 7; }
	unsigned int GetLength() const override { return myLength; }
	void Serialize(CXmlSerializer&) override {}

	int updates = 0;
	unsigned int lastElapsed = 0;

private:
	unsigned int myLength;
	bool myDone;
};

TEST(FrameTypeNames, MapBothWays)
{
	EXPECT_EQ( "frame_rect", IFrame::TypeToName( IFrame::frame_rect ) );
	EXPECT_EQ( "frame_sound", IFrame::TypeToName( IFrame::frame_sound ) );
	// Only two frame types have names, so the value 2 gives an empty one.
	EXPECT_EQ( "", IFrame::TypeToName( static_cast< IFrame::frame_type >( 2 ) ) );

	// Names must match exactly, including case and trailing blanks. Whatever does not match
	// becomes a rect frame.
	const struct { const char* name; IFrame::frame_type type; } cases[] = {
		{ "frame_sound", IFrame::frame_sound },
		{ "frame_rect", IFrame::frame_rect },
		{ "Frame_Sound", IFrame::frame_rect },
		{ "frame_sound ", IFrame::frame_rect },
		{ "", IFrame::frame_rect },
		{ "frame_movie", IFrame::frame_rect },
	};
	for( const auto& c : cases )
		EXPECT_EQ( c.type, IFrame::NameToType( c.name ) ) << "\"" << c.name << "\"";
}

TEST_F(FrameTest, RectFrameIsDoneOnceItsLengthHasPassed)
{
	CFrameRect frame( 100, CRect< int >( 16, 0, 16, 32 ) );
	EXPECT_FALSE( frame.Update( sprite, 99 ) );
	EXPECT_TRUE( frame.Update( sprite, 100 ) );
	EXPECT_TRUE( frame.Update( sprite, 5000 ) );
	EXPECT_EQ( 100u, frame.GetLength() );
	EXPECT_EQ( 100u, frame.GetDelay() );
	// The sprite shows the frame's cell and takes its size.
	EXPECT_TRUE( sprite->GetImageRect() == CRect< int >( 16, 0, 16, 32 ) );
	// The width is now that of the cell, 16, and no longer the 64 of the whole buffer.
	EXPECT_EQ( 16, sprite->GetRect().w );
}

TEST_F(FrameTest, AWrappedFrameTakesOverTheTiming)
{
	CProbeFrame* inner = new CProbeFrame( 40, false );
	// The wrapper's own length of 1000 is there to be ignored. By that length an elapsed time of
	// 5000 would be done, but the wrapped frame says it is not.
	CFrameRect frame( inner, 1000, CRect< int >( 32, 0, 32, 32 ) );
	EXPECT_EQ( 40u, frame.GetLength() );
	EXPECT_EQ( 47u, frame.GetDelay() );
	// The wrapper's own length plays no part: the wrapped frame answers.
	EXPECT_FALSE( frame.Update( sprite, 5000 ) );
	EXPECT_EQ( 1, inner->updates );
	EXPECT_EQ( 5000u, inner->lastElapsed );
	EXPECT_TRUE( sprite->GetImageRect() == CRect< int >( 32, 0, 32, 32 ) );
}

TEST_F(FrameTest, RectWrappingASoundSetsTheCellAndPlaysInOneUpdateAndLastsNoTime)
{
	CFrameSound* sound = new CFrameSound;
	sound->SetSoundFile( "data/sfx/click.ogg" );
	CFrameRect frame( sound, 500, CRect< int >( 0, 0, 8, 8 ) );
	// The sound's length of zero replaces the wrapper's 500, which is why the update at elapsed 0
	// is already done.
	EXPECT_EQ( 0u, frame.GetLength() );
	EXPECT_EQ( 0u, frame.GetDelay() );
	EXPECT_TRUE( frame.Update( sprite, 0 ) );
	EXPECT_TRUE( sprite->GetImageRect() == CRect< int >( 0, 0, 8, 8 ) );
	ASSERT_EQ( 1u, audio->lines.size() );
	// Looks just for the call itself, so the check does not depend on how the rest of the line
	// reaches the task.
	EXPECT_NE( std::string::npos, audio->lines[ 0 ].find( "PlayEffect( \"data/sfx/click.ogg\" )" ) ) << audio->lines[ 0 ];
}

TEST_F(FrameTest, SoundFrameSendsTheLineToTheAudioTask)
{
	EXPECT_EQ( "Audio::PlayEffect( \"a b.wav\" );", CFrameSound::MakePlayLine( "a b.wav" ) );
	// A name with a quote in it would close the argument early, so no line is made at all.
	EXPECT_EQ( "", CFrameSound::MakePlayLine( "a\" ); quit(); \".wav" ) );

	CFrameSound frame;
	frame.SetSoundFile( "sounds/pop one.wav" );
	EXPECT_TRUE( frame.Update( sprite, 0 ) );
	ASSERT_EQ( 1u, audio->lines.size() );
	EXPECT_NE( std::string::npos, audio->lines[ 0 ].find( "PlayEffect( \"sounds/pop one.wav\" )" ) ) << audio->lines[ 0 ];
	// The sound frame leaves the picture alone.
	EXPECT_TRUE( sprite->GetImageRect() == CRect< int >( 0, 0, 64, 32 ) );

	// Without a sound file the frame still reports itself done but sends nothing, so the count of
	// lines stays at 1.
	CFrameSound silent;
	EXPECT_TRUE( silent.Update( sprite, 0 ) );
	EXPECT_EQ( 1u, audio->lines.size() );
}

TEST_F(FrameTest, SoundNamesThatCouldBreakOutOfTheLineAreRefused)
{
	// A quote would end the argument and a newline would split the line. SetSoundFile keeps
	// neither name and logs the refusal, and the update that follows adds no second log line.
	const char* names[] = {
		"x\" ); Game::Quit( \"",
		"a\"b.wav",
		"line\nbreak.wav",
	};
	for( const char* name : names )
	{
		// Cleared for each name so that the count below belongs to that name alone.
		log.lines.clear();
		CFrameSound frame;
		frame.SetSoundFile( name );
		EXPECT_EQ( "", frame.GetSoundFile() ) << name;
		EXPECT_TRUE( frame.Update( sprite, 0 ) );
		EXPECT_EQ( 1, log.Count( "CFrameSound - refused" ) ) << name;
	}
	EXPECT_TRUE( audio->lines.empty() );

	// The same holds for names read from a file.
	CXmlNode* node = CXmlNode::Create();
	// The XML path does not go through a direct SetSoundFile call in this test, so the refusal is
	// checked for it separately.
	node->AddAttribute( "sound_file", CAnyContainer( std::string( "evil\";.wav" ) ) );
	CFrameSound read;
	XmlNodeToObject( node, read );
	EXPECT_EQ( "", read.GetSoundFile() );
	ReleaseXmlNode( node );
}

TEST_F(FrameTest, SoundFrameTimingComesFromItsWrappedFrame)
{
	CFrameSound plain;
	EXPECT_EQ( 0u, plain.GetLength() );
	EXPECT_EQ( 0u, plain.GetDelay() );

	CProbeFrame* inner = new CProbeFrame( 250, false );
	CFrameSound wrapping( inner );
	wrapping.SetSoundFile( "s.wav" );
	EXPECT_EQ( 250u, wrapping.GetLength() );
	EXPECT_EQ( 257u, wrapping.GetDelay() );
	// The sound frame borrows the timing but does not run the wrapped frame: it is done at once,
	// although the inner frame would never be, and the inner update count stays 0.
	EXPECT_TRUE( wrapping.Update( sprite, 0 ) );
	EXPECT_EQ( 0, inner->updates );
}

TEST(FrameFactory, BothKindsAreRegisteredBeforeMainAndTheFirstMakerStays)
{
	CFrameFactory* frames = CFrameFactory::GetSingleton();
	IFrame* rect = frames->Create( IFrame::frame_rect );
	IFrame* sound = frames->Create( IFrame::frame_sound );
	ASSERT_NE( nullptr, rect );
	ASSERT_NE( nullptr, sound );
	EXPECT_EQ( IFrame::frame_rect, rect->GetType() );
	EXPECT_EQ( IFrame::frame_sound, sound->GetType() );
	delete rect;
	delete sound;

	// A second maker for a type that already has one does not replace it: the factory goes on
	// making rect frames.
	frames->Register( IFrame::frame_rect, new CFrameFactory::CTemplateMaker< CFrameSound > );
	IFrame* again = frames->Create( IFrame::frame_rect );
	ASSERT_NE( nullptr, again );
	EXPECT_EQ( IFrame::frame_rect, again->GetType() );
	delete again;

	// A type without a maker gives null, so callers have to check the result.
	EXPECT_EQ( nullptr, frames->Create( static_cast< IFrame::frame_type >( 9 ) ) );
}

TEST(FrameFactory, AFactoryOfItsOwnStartsEmpty)
{
	// Makers belong to one factory object, so this one knows nothing of the two kinds registered
	// with the singleton. Its key is a plain int, which shows that the template is not tied to
	// frame types.
	CSingletonFactory< int, IFrame > own;
	EXPECT_EQ( nullptr, own.Create( 0 ) );
	own.Register( 3, new CSingletonFactory< int, IFrame >::CTemplateMaker< CFrameSound > );
	IFrame* frame = own.Create( 3 );
	ASSERT_NE( nullptr, frame );
	EXPECT_EQ( IFrame::frame_sound, frame->GetType() );
	delete frame;
}

TEST_F(FrameTest, RectFrameWritesAndReadsItsWrappedFrame)
{
	CFrameSound* sound = new CFrameSound;
	sound->SetSoundFile( "snd/tick.wav" );
	CFrameRect written( sound, 120, CRect< int >( 1, 2, 3, 4 ) );
	CXmlNode* node = ObjectToXmlNode( written, "Frame" );
	ASSERT_NE( nullptr, node );
	EXPECT_EQ( "frame_rect", AnyToString( node->GetAttribute( "type" ) ) );

	IFrame* read = CreateFrameFromXml( node );
	// Releasing the node before the checks shows that the frame keeps nothing that points into it.
	ReleaseXmlNode( node );
	ASSERT_NE( nullptr, read );
	ASSERT_EQ( IFrame::frame_rect, read->GetType() );
	CFrameRect* rect = static_cast< CFrameRect* >( read );
	EXPECT_TRUE( rect->GetRect() == CRect< int >( 1, 2, 3, 4 ) );
	// The wrapper's own length is read directly, because GetLength would answer with the wrapped
	// sound's 0.
	EXPECT_EQ( 120u, rect->GetFrameLength() );
	ASSERT_NE( nullptr, rect->GetWrapped() );
	ASSERT_EQ( IFrame::frame_sound, rect->GetWrapped()->GetType() );
	EXPECT_EQ( "snd/tick.wav", static_cast< CFrameSound* >( rect->GetWrapped() )->GetSoundFile() );
	delete read;
}

TEST_F(FrameTest, ReadingIgnoresAWrappedElementWithoutTypeAndMissingParts)
{
	// The inner element has no type, so it is skipped, and its length of 5 must not overwrite the
	// outer 75. The missing rect leaves all four values at 0.
	CXmlNode* root = LoadXmlTreeFromText( "<Frame type=\"frame_rect\"><FrameLength>75</FrameLength><Wrapped><FrameLength>5</FrameLength></Wrapped></Frame>" );
	ASSERT_NE( nullptr, root );
	IFrame* read = CreateFrameFromXml( root );
	ASSERT_NE( nullptr, read );
	CFrameRect* rect = static_cast< CFrameRect* >( read );
	EXPECT_EQ( nullptr, rect->GetWrapped() );
	EXPECT_EQ( 75u, rect->GetLength() );
	EXPECT_TRUE( rect->GetRect() == CRect< int >( 0, 0, 0, 0 ) );
	delete read;
	ReleaseXmlNode( root );

	CXmlNode* untyped = CXmlNode::Create();
	// A node without a type and a null node both give no frame.
	EXPECT_EQ( nullptr, CreateFrameFromXml( untyped ) );
	EXPECT_EQ( nullptr, CreateFrameFromXml( nullptr ) );
	ReleaseXmlNode( untyped );
}

TEST_F(FrameTest, FramesWrappedBeyondAnyUseAreCutOffWithALogLine)
{
	std::string text;
	const int depth = 200;
	// Nests 200 typed elements, one Frame around 199 Wrapped, with the length in the innermost.
	// The second loop closes them in reverse, so Frame comes last.
	for( int i = 0; i < depth; ++i )
		text += i == 0 ? "<Frame type=\"frame_rect\">" : "<Wrapped type=\"frame_rect\">";
	text += "<FrameLength>9</FrameLength>";
	for( int i = depth - 1; i >= 0; --i )
		text += i == 0 ? "</Frame>" : "</Wrapped>";

	CXmlNode* root = LoadXmlTreeFromText( text );
	ASSERT_NE( nullptr, root );
	IFrame* read = CreateFrameFromXml( root );
	ReleaseXmlNode( root );
	ASSERT_NE( nullptr, read );
	int levels = 0;
	// The cast holds at each level because every element in the text is of type frame_rect.
	for( IFrame* frame = read; frame != nullptr; frame = static_cast< CFrameRect* >( frame )->GetWrapped() )
		++levels;
	// The exact limit is left open: fewer levels than were written, but at least 8, so that
	// ordinary nesting still works.
	EXPECT_LT( levels, depth );
	EXPECT_GE( levels, 8 );
	EXPECT_EQ( 1, log.Count( "wrapped more than" ) );
	delete read;
}

} // end of anonymous namespace
} // end of namespace test
} // end of namespace vorn
