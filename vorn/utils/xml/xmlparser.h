#ifndef VORN_UTILS_XML_XMLPARSER_H
#define VORN_UTILS_XML_XMLPARSER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vorn/utils/xml/xmlhandler.h"

namespace vorn {

// Reads the engine's own small XML dialect, fed a piece at a time, and
// reports tags and text runs to a handler.
//
// The dialect, as the engine's files rely on it:
// - every piece is trimmed and pieces are joined with nothing between, so
//   line breaks and indentation vanish and a start tag must stand on one line;
// - comments, doctype lines and other "<!" markup are skipped up to their
//   first ">"; a declaration "<?...?>" is an ordinary start tag;
// - end tags close the open element whatever their name;
// - attribute values end at the first blank, tab or "/" outside double
//   quotes; single quotes are removed but do not protect blanks.
// Malformed text is never reported; the parser makes what it can of it.
class CXmlParser
{
public:
	CXmlParser();

	// The handler is not owned; without one the events go nowhere.
	void SetHandler( CXmlHandlerInterface* handler );
	CXmlHandlerInterface* GetHandler() const { return myHandler; }

	// Reads the file line by line; lines longer than 256 characters are fed
	// in pieces that each end just after a ">". A file that cannot be opened
	// or read through is logged as an error and reads as an empty document,
	// or as what came before the failure.
	void ParseFile( const std::string& fileName );

	// The same for a file its caller has opened: from where the descriptor
	// stands, up to maxBytes bytes. Answers 0 when the file was read to its
	// end, EFBIG when it holds more than maxBytes (the rest is not read),
	// else errno of the read that failed; what came before is parsed.
	// Logs nothing: the caller knows which file it was.
	int ParseOpenFile( int descriptor, long long maxBytes );

	// The text of a file read already, parsed as ParseFile parses the file.
	void ParseFileText( const char* text, size_t size );

	// Feeds the text in pieces that each end just after a ">"; line breaks
	// reach the parser as characters.
	void ParseString( const std::string& text );

	void Feed( const std::string& piece );

private:
	CXmlParser( const CXmlParser& ) = delete;
	CXmlParser& operator=( const CXmlParser& ) = delete;

	// One attribute as written in a start tag, its value decoded. A plain
	// tag's names, and its values that need no decoding, are only pointed
	// at where they stand in the tag; the strings hold the others, and are
	// kept between tags to reuse their room.
	struct CTagAttribute
	{
		std::string_view Name() const { return myNameInTag ? std::string_view( myNameInTag, myNameLength ) : std::string_view( myName ); }
		std::string_view Value() const { return myValueInTag ? std::string_view( myValueInTag, myValueLength ) : std::string_view( myValue ); }

		std::string myName;
		std::string myValue;
		const char* myNameInTag = nullptr;
		size_t myNameLength = 0;
		const char* myValueInTag = nullptr;
		size_t myValueLength = 0;
	};

	void Feed( const char* begin, const char* end );
	// A file's text, in the blocks nextBlock gives (it points its argument
	// at the next block and answers its size, 0 at the end), cut into lines
	// and fed: short lines whole, long ones in pieces.
	template< class Next >
	void FeedFileBlocks( Next nextBlock );
	// A line of a file: whole when short, else in pieces.
	void FeedLine( const char* begin, const char* end );
	void FeedInPieces( const char* begin, const char* end );
	// A part of a long line of a file, begin to end, that follows the
	// unfinished piece before it (empty for none). The pieces that end there
	// are fed, and piece becomes the unfinished one after them; when the
	// line ends there, that one is fed too.
	void FeedLongLine( std::string& piece, const char* begin, const char* end, bool lineEnds );
	// The piece that starts at begin, when it is a tag alone or a text and a
	// tag and ends before end, while the parser reads text and has none
	// collected: it is taken as Feed would take it. Returns
	// where the next piece starts, or null, having done nothing, for any
	// other.
	const char* TakeSimplePiece( const char* begin, const char* end );
	// Takes such pieces from begin on, for a plain tree builder, which is
	// then given the text and tags straight; returns where the first other
	// one, or end, starts.
	const char* TakeTreePieces( const char* begin, const char* end );
	// A line of a file that starts at line and ends before end, when it is
	// one of the commonest kinds, a tag or a text alone on a short line, and
	// the parser reads text: it
	// is taken as FeedLine would take it, without being looked for first.
	// Returns where the next line starts, or null, having done nothing, for
	// any other line.
	// TREE tells that the handler is a plain tree builder, which is then
	// given the text and tags straight.
	// lastLong is the address of the last line start from which a line
	// runs over LONGEST_WHOLE_LINE + 1 characters before end, 0 when none
	// does: worked out once for the lines up to end.
	template< bool TREE >
	const char* TakeSimpleLine( const char* line, const char* end, std::uintptr_t lastLong );
	// The parts of TakeSimpleLine for a line whose first character that is
	// not a blank or a tab stands at at: a "<" whose tag's first ">", line
	// feed or "=" stands at close, limit when there is none before it; or
	// the start of a text whose first line feed, "<" or "&" stands at
	// newline, limit likewise.
	template< bool TREE >
	const char* TakeTagLine( const char* at, const char* close, const char* limit );
	template< bool TREE >
	const char* TakeTextLine( const char* line, const char* at, const char* newline, const char* limit );
	// The line whose first "<" stands at open, and the ">" of that tag at
	// close (withEquals tells whether a "=" comes between), when it is a
	// tag, a text and a tag, as "<x>0</x>", ending before limit
	// (LONGEST_WHOLE_LINE + 1 characters after the line's start at most),
	// the parser reads text and the handler is a plain tree builder: it is
	// taken as FeedLine would take it. Returns where the next line starts,
	// or null, having done nothing, for any other line. Apart, as many
	// files have none.
	__attribute__(( noinline )) const char* TakeTreeTextLine( const char* open, const char* close, bool withEquals, const char* limit );
	// In TakeTreePieces, the element of a text alone whose start tag, from
	// tag to tagEnd, is followed by a text from content on with an "&" at
	// ampersand: when the text ends, without a blank, at an end tag whose
	// ">" comes before end, the element is made with its text decoded and
	// where the characters after that ">" start is returned; null, having
	// done nothing, otherwise. Apart, as such texts are few.
	__attribute__(( noinline )) const char* TakeTreeEntityTextElement( const char* tag, const char* tagEnd, const char* content, const char* ampersand, const char* end );
	// In TakeTreePieces, the element of a text alone at open, the "<" of its
	// start tag, when the tag, its text and its end tag all lie in the
	// sixteen characters after open, as "<x>0</x>" does, and the text would
	// be taken as a plain one: it is made from the one look at those, and
	// where the characters after its end tag start is returned, made
	// telling whether its node could be made; null, having done nothing,
	// otherwise. There must be more than sixteen characters from open to
	// end, and a current node.
	const char* TakeTreeTextElementInChunk( const char* open, const char* end, bool& made );
	// Takes such elements, blanks before each allowed, from begin on, after
	// one that would have fit a chunk: they come in runs, as the points of
	// a drawing. Returns where the first other piece, or end, starts.
	// Apart, so that lines of other tags pay nothing for it.
	__attribute__(( noinline )) const char* TakeTreeTextElementsInChunks( const char* begin, const char* end );
	// Takes such lines from at on; returns where the first other one, or
	// the first that does not end before end, starts.
	const char* TakeSimpleLines( const char* at, const char* end );
	template< bool TREE >
	const char* TakeSimpleLinesFor( const char* at, const char* end );
	// A text-only part of a line joins the text run; plain tells that it
	// holds no "&".
	void CollectText( const char* begin, const char* end, bool plain = false );
	// A text run ends, of the characters between begin and end.
	void FlushText( const char* begin, const char* end );
	// Hands a text run over as it is.
	void DeliverText( const char* begin, const char* end );
	// The text run so far: the pending text when there is any, else what
	// myTextBuffer holds. Empties both.
	void FlushCollectedText();
	// The text run gathered in myTextBuffer ends; empties it.
	void FlushTextBuffer();
	// Copies the pending text into myTextBuffer, before the line it lies in
	// is gone or more text joins it.
	void KeepPendingText();
	// A tag ends, of the characters between begin and end.
	void HandleTag( const char* begin, const char* end );
	// The same, of a tag trimmed already.
	void HandleCleanTag( const char* begin, const char* end );
	// The same, of a tag of which the caller knows whether it holds a "=",
	// as where the search for its ">" looked for that too.
	void HandleCleanTag( const char* begin, const char* end, bool withEquals );
	void HandleStartTag( const char* begin, const char* end, bool withEquals );
	// A tag, trimmed, for a plain tree builder.
	void HandleTreeTag( const char* begin, const char* end, bool withEquals );
	// A start tag, trimmed, for a plain tree builder.
	void OpenTreeElement( const char* begin, const char* end, bool withEquals );
	// The same, of a tag that holds a "=": its attributes are taken off and
	// given to the element in one call. Apart, as most tags have none.
	__attribute__(( noinline )) void OpenTreeElementWithAttributes( const char* begin, const char* end );
	// The same, of a tag of the form the writer writes whose attributes, a
	// few, go to the node as they stand, none with an entity: the node is
	// opened with them, read straight into its list. False, having done
	// nothing, for any other tag.
	__attribute__(( always_inline )) bool OpenListedTreeElement( const char* tag, const char* tagEnd );
	// Moves name and nameEnd, a start tag at first, to its element name,
	// taking its attributes to give off it when it holds a "=", and tells
	// whether the tag ends the element too. False for a tag without an
	// element name, which starts nothing.
	bool TakeElementName( const char*& name, const char*& nameEnd, bool& empty, bool withEquals );
	// The start tag, taken apart, goes to a handler other than a plain tree
	// builder through its events.
	__attribute__(( noinline )) void ReportStartTag( const char* name, const char* nameEnd, bool empty );
	// The attributes given go to the node the tree builder
	// has just opened.
	__attribute__(( always_inline )) void GiveAttributes( CXmlNode* node );
	// Takes the attributes to give off a start tag, and moves
	// name and nameEnd, the tag at first, to the element name. False for a
	// tag without an element name, which starts nothing.
	__attribute__(( always_inline )) bool TakeAttributes( const char*& name, const char*& nameEnd, bool& empty );
	// Takes the attributes off a start tag of the commonest form into
	// myTagAttributes, as TakeOffAttributes would, and tells where the
	// element name ends in the tag and whether the tag ends the element too.
	// False for a tag of another form, whose attributes are then taken off
	// by TakeOffAttributes anew. Where the first characters of the names
	// settle which attributes to give and in which order, as they mostly
	// do, those are set as OrderAttributes would set them, and settled
	// tells so.
	__attribute__(( always_inline )) bool TakePlainAttributes( const char* tag, const char* tagEnd, const char*& nameEnd, bool& empty, bool& settled );
	// Takes the attributes off a start tag into myTagAttributes, and the
	// text that is left, the element name, into myElementName.
	void TakeOffAttributes( const char* tag, const char* tagEnd );
	// The attributes of the tag to give, the first of each name only: in
	// the order read when there are few, else in ascending name order;
	// myAttributesInNameOrder tells which. They are the first myGivenCount
	// of myTagAttributes when none is dropped or moved, else in
	// myAttributeOrder.
	void OrderAttributes();
	const CTagAttribute& GivenAttribute( size_t i ) const { return myGivenFromTag ? myTagAttributes[ i ] : *myAttributeOrder[ i ]; }
	// Drops the later ones of each name from myTagAttributes, so that a tag
	// repeating one attribute endlessly takes no more room than its names.
	void DropRepeatedAttributes();

	// Text gathered over several lines or pieces, in one block of the heap
	// grown by realloc: that moves the pages of a long text instead of
	// copying it at every doubling, as a string would.
	class CGatheredText
	{
	public:
		CGatheredText() = default;
		~CGatheredText();
		CGatheredText( const CGatheredText& ) = delete;
		CGatheredText& operator=( const CGatheredText& ) = delete;

		bool empty() const { return mySize == 0; }
		const char* data() const { return myData; }
		size_t size() const { return mySize; }
		// The room stays for the next text.
		void clear() { mySize = 0; }
		// Apart, as a string's append is: the callers are hot paths that
		// seldom gather.
		__attribute__(( noinline )) void append( const char* text, size_t length );

	private:

		char* myData = nullptr;
		size_t mySize = 0;
		size_t myCapacity = 0;
	};

	enum EState
	{
		STATE_TEXT = 0,
		STATE_TAG = 1
	};

	int myState;
	CXmlHandlerInterface* myHandler;
	// The handler when it is a plain tree builder, which is then given the
	// tree directly instead of through the events; null for any other.
	CXmlHandler* myTreeBuilder;
	// Text and tags that span pieces are collected here; those within one
	// piece are taken from it where they stand.
	CGatheredText myTextBuffer;
	// A file's line of text only, as the content of an element mostly is,
	// stays where it was read while ParseFile holds that line: its text
	// run is all there, and ends with the next line's tag. Null for none.
	const char* myPendingText;
	const char* myPendingTextEnd;
	// Whether the pending text was seen to hold no "&".
	bool myPendingTextPlain;
	// The text handed to the handler, kept to reuse its room.
	std::string myText;
	std::string myTagBuffer;
	// The attributes for a handler other than a plain tree builder.
	CXmlAttributeMap myAttributes;

	// The attributes of the tag being taken apart: the first
	// myTagAttributeCount are in use.
	std::vector< CTagAttribute > myTagAttributes;
	size_t myTagAttributeCount;
	// When so many are in use, repeated names are dropped.
	size_t myAttributesToDropRepeated;
	std::vector< const CTagAttribute* > myAttributeOrder;
	// The attributes to give to the element, none between tags.
	size_t myGivenCount;
	bool myGivenFromTag;
	bool myAttributesInNameOrder;
	// When TakePlainAttributes took the tag apart, the characters from its
	// first attribute name to its last closing quote: every name given lies
	// there, and every value that needed no decoding. Null otherwise.
	const char* myPlainSpan;
	const char* myPlainSpanEnd;
	std::string myElementName;
	// Scratch of TakeOffAttributes.
	std::string myHead;
	std::vector< std::string::size_type > myHeadBlanks;
};

} // end of namespace vorn

#endif
