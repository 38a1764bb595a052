#ifndef QUILLO_BACKGROUNDELEMENT_H
#define QUILLO_BACKGROUNDELEMENT_H

#include <string>
#include <vector>

#include "vorn/gfx/sprite.h"
#include "vorn/utils/smartptr/smartptr.h"

namespace vorn {
class CXmlSerializer;
}

namespace quillo {

class CQuilloDrawingDataCollection;

// One layer of a level's background.
class IBackgroundImage
{
public:
	virtual ~IBackgroundImage() {}
	virtual void OnUserPinPlaced() = 0;
	virtual void Serialize( vorn::CXmlSerializer& xml ) {}
};

// When a background element shows.
enum
{
	BACKGROUND_SHOW_ALWAYS = 0,
	BACKGROUND_SHOW_AFTER_USERPIN = 1,
	BACKGROUND_HIDE_AFTER_USERPIN = 2,
	BACKGROUND_HIDDEN = 3
};

// "show_always", "show_after_userpin", "hide_after_userpin", "hidden"; ""
// for other codes.
const char* BackgroundModeToName( int mode );
// Every other text is "show_always".
int BackgroundModeFromName( const std::string& name );

// A background element: drawings and/or a picture file under an id, shown
// from the start, after the player's first pin, or when a level script asks.
// Its XML content: the attributes "id" and "type" (the mode's name) and the
// children "BackgroundDrawingData" (a drawing collection) and
// "BackgroundFile" (a picture of the data folder).
class CBackgroundDrawingDataImage : public IBackgroundImage
{
public:
	CBackgroundDrawingDataImage();
	~CBackgroundDrawingDataImage() override;

	// Once per element: the first pin fades in a "show_after_userpin" and
	// fades out a "hide_after_userpin" element.
	void OnUserPinPlaced() override;
	// Reading starts the element afresh and shows an element of mode 0 or 2
	// at once, without a fade.
	void Serialize( vorn::CXmlSerializer& xml ) override;

	// Only from hidden: loads the picture and fades it in over a second,
	// and draws the drawings progressively.
	void FadeIn();
	// Only from shown: fades both sprites out over a second and lets go of
	// them; the drawings are dropped, so a later FadeIn shows the picture
	// only.
	void FadeOut();

	const std::string& GetId() const { return myId; }
	void SetId( const std::string& id ) { myId = id; }
	int GetMode() const { return myMode; }
	bool IsHidden() const { return myHidden; }
	const std::string& GetFileName() const { return myFileName; }
	vorn::CSprite* GetFileSprite() const { return myFileSprite.Get(); }
	vorn::CSprite* GetDrawingSprite() const { return myDrawingSprite.Get(); }
	CQuilloDrawingDataCollection* GetDrawings() const { return myDrawings; }

private:
	CBackgroundDrawingDataImage( const CBackgroundDrawingDataImage& ) = delete;
	CBackgroundDrawingDataImage& operator=( const CBackgroundDrawingDataImage& ) = delete;

	void Reset();
	bool HasDrawings() const;

	int myMode;
	bool myPinHandled;
	vorn::CSmartPtr< vorn::CSprite > myDrawingSprite;
	vorn::CSmartPtr< vorn::CSprite > myFileSprite;
	std::string myFileName;
	std::string myId;
	bool myHidden;
	CQuilloDrawingDataCollection* myDrawings;
};

// The background elements of a level, in order; owns them.
class CBackgroundElementList
{
public:
	CBackgroundElementList() {}
	~CBackgroundElementList();

	// The first element of that id, or null.
	CBackgroundDrawingDataImage* Find( const std::string& id ) const;
	// An element read from a file of the data folder (its root element's
	// content), under the given id whatever the file says. A file that
	// cannot be read, or is not one of the data folder, leaves an empty
	// element.
	void AddElement( const std::string& file, const std::string& id );
	void HideElement( const std::string& id );
	void ShowElement( const std::string& id );
	void OnUserPinPlaced();

	// The "BackgroundHandler" element: "BackgroundElement" children, and
	// "ExternalBackgroundElement" children ("filename", "id") when reading.
	// Reading replaces every element.
	void Serialize( vorn::CXmlSerializer& xml );

	const std::vector< CBackgroundDrawingDataImage* >& GetElements() const { return myElements; }

private:
	CBackgroundElementList( const CBackgroundElementList& ) = delete;
	CBackgroundElementList& operator=( const CBackgroundElementList& ) = delete;

	void Clear();

	std::vector< CBackgroundDrawingDataImage* > myElements;
};

} // end of namespace quillo

#endif
