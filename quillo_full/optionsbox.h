#ifndef QUILLO_OPTIONSBOX_H
#define QUILLO_OPTIONSBOX_H

#include <string>

#include "quillo_full/popupbox.h"
#include "vorn/ui/checkboxwidget.h"
#include "vorn/ui/sliderwidget.h"

namespace quillo {

// The game options the player may see: language, sound-effect and music
// volume, screen resolution, fullscreen, automatic updates and the tablet
// controls, and the credits. The controls are set from the game options when
// the box opens; volumes are heard and languages shown at once while it is
// open, but the options themselves change, and are applied, only when the
// box goes, whatever closed or replaced it.
class COptionsBox : public CPopUpBox
{
public:
	// Opens the language-change notice with its text; the game's goes to the
	// manager task "Game".
	typedef void ( *NoticeOpener )( const std::string& text );

	explicit COptionsBox( vorn::ui::CWidget* parent );
	~COptionsBox() override;

	// Ignored while the box slides.
	void Close() override;

	// Sets the controls from the game options.
	void ShowOptions();
	// Every localized text again, in the current language.
	void RefreshTexts();
	void NextLanguage();
	void PreviousLanguage();
	void OnResolutionChanged( float value );
	// Writes the controls into the game options and applies them.
	void ApplyOptions();

	void OnSoundVolumeChanged( float value );
	void OnMusicVolumeChanged( float value );
	void OnCreditsClicked();

	vorn::ui::CButtonWidget* GetLanguageButton() const { return myLanguageButton; }
	vorn::ui::CButtonWidget* GetNextLanguageArrow() const { return myNextLanguage; }
	vorn::ui::CButtonWidget* GetPreviousLanguageArrow() const { return myPreviousLanguage; }
	vorn::ui::CSliderWidget* GetSoundSlider() const { return mySoundSlider; }
	vorn::ui::CSliderWidget* GetMusicSlider() const { return myMusicSlider; }
	vorn::ui::CSliderWidget* GetResolutionSlider() const { return myResolutionSlider; }
	vorn::ui::CCheckboxWidget* GetFullscreenCheckbox() const { return myFullscreen; }
	vorn::ui::CCheckboxWidget* GetUpdatesCheckbox() const { return myAutomaticUpdates; }
	vorn::ui::CCheckboxWidget* GetTabletCheckbox() const { return myTablet; }
	vorn::ui::CButtonWidget* GetCloseButton() const { return myCloseButton; }
	vorn::ui::CButtonWidget* GetCreditsButton() const { return myCreditsButton; }
	vorn::ui::CButtonWidget* GetResolutionLabel() const { return myResolutionLabel; }

	// Returns the opener used before; null puts the game's back.
	static NoticeOpener SetNoticeOpener( NoticeOpener opener );

	// The slider's place for a screen width and the width for a place: up
	// to 640, 800 and 1024 and above; at most 0.33, at most 0.67, above.
	static float SliderValueForWidth( int width );
	static int WidthForSliderValue( float value );

private:
	void ChangeLanguage( int step );

	vorn::ui::CButtonWidget* myLanguageButton;
	vorn::ui::CButtonWidget* myPreviousLanguage;
	vorn::ui::CButtonWidget* myNextLanguage;
	vorn::ui::CSliderWidget* mySoundSlider;
	vorn::ui::CSliderWidget* myMusicSlider;
	vorn::ui::CSliderWidget* myResolutionSlider;
	vorn::ui::CCheckboxWidget* myFullscreen;
	vorn::ui::CCheckboxWidget* myAutomaticUpdates;
	vorn::ui::CCheckboxWidget* myTablet;
	vorn::ui::CButtonWidget* myCloseButton;
	vorn::ui::CButtonWidget* myCreditsButton;
	vorn::ui::CButtonWidget* myResolutionLabel;
};

} // end of namespace quillo

#endif
