/*
 * Shows the player's options in a pop-up and carries them back into the game's record when the box
 * is destroyed. The constructor builds the widgets, connects their signals and then lets
 * ShowOptions copy the record into them. While the box is open, volume and language changes act at
 * once through console commands and the locale functions, yet the record still holds the old
 * values. The destructor calls ApplyOptions, which reads the controls back, has the game apply the
 * record and, if the language differs from the stored one, opens a notice through a replaceable
 * function.
 */
#include "quillo_full/optionsbox.h"

#include <iterator>
#include <map>
#include <sstream>

#include "quillo_full/executeconsolecommand.h"
#include "quillo_full/locales.h"
#include "quillo_full/options/globaloptions.h"
#include "quillo_full/popuphandler.h"
#include "quillo_full/quillomanagertask.h"
#include "quillo_full/texthelpers.h"
#include "vorn/kernel.h"
#include "vorn/log.h"
#include "vorn/ui/desktopwidget.h"
#include "vorn/utils/signalslot/slotconnection.h"

namespace quillo {

namespace {

// The argument list is ignored, since the box takes its state from the game options.
IPopUpWindow* MakeOptionsBox( const std::vector< std::string >& )
{
	return new COptionsBox( vorn::ui::CDesktopWidget::GetSingleton() );
}

// Made during static initialisation, this object ties the pop-up kind to its maker, so nothing
// else here has to call MakeOptionsBox.
const CPopUpKindRegistration theOptionsKind( POPUP_OPTIONS, &MakeOptionsBox );

// The notice is a message box without command or title, asked of the
// manager task itself: its text never becomes part of a console line.
void OpenNoticeOfManager( const std::string& text )
{
	// The kernel is asked for only if it exists. The cast also gives null when no task is found or
	// the task is of another type, so all these cases end in the one warning below.
	CQuilloManagerTask* manager = vorn::CKernel::HasSingleton() ?
		dynamic_cast< CQuilloManagerTask* >( vorn::CKernel::GetSingleton()->FindTask( "Game" ) ) : nullptr;
	if( manager == nullptr )
	{
		vorn::CLog::GetSingleton()->Warning() << "COptionsBox - no task \"Game\" to show the language notice" << std::endl;
		return;
	}
	manager->OpenPopUp( POPUP_MESSAGEBOX, { text, "", "", "" }, true );
}

// Shared by all option boxes and never null, because SetNoticeOpener replaces null with the
// default; ApplyOptions therefore calls it untested.
COptionsBox::NoticeOpener theNoticeOpener = &OpenNoticeOfManager;

// The number is an index into myDecorations. The constructor also relies on entry i - 1 belonging
// to decoration i for the first six, so the table's order matters as well as its numbers.
struct SLabel
{
	int decoration;
	const char* key;
};

// Decorations 1 to 7 with their texts.
const SLabel LABELS[] = {
	{ 1, "LOL_SOUND_EFFECTS" },
	{ 2, "LOL_MUSIC_VOLUME" },
	{ 3, "LOL_RESOLUTION" },
	{ 4, "LOL_SWITCHES_BETWEEN_WINDOWED" },
	{ 5, "LOL_DOWNLOAD_UPDATES_AUTOMATICALLY" },
	{ 6, "LOL_REMOVE_OBJECTS_WITH" },
	{ 7, "LOL_LANGUAGE" },
};

} // namespace

// The pointers start as null, which ApplyOptions tests for before reading a control. The widgets
// get this box as their parent, and the destructor here deletes none of them.
COptionsBox::COptionsBox( vorn::ui::CWidget* parent ) :
	CPopUpBox( parent, vorn::CRect< int >( 276, 110, 475, 529 ), "options_box",
		"data/gfx/ui/options_background.xml", Position( 276, 110 ), Position( 276, -600 ) ),
	myLanguageButton( nullptr ),
	myPreviousLanguage( nullptr ),
	myNextLanguage( nullptr ),
	mySoundSlider( nullptr ),
	myMusicSlider( nullptr ),
	myResolutionSlider( nullptr ),
	myFullscreen( nullptr ),
	myAutomaticUpdates( nullptr ),
	myTablet( nullptr ),
	myCloseButton( nullptr ),
	myCreditsButton( nullptr ),
	myResolutionLabel( nullptr )
{
	using vorn::CRect;
	using vorn::ui::CCheckboxWidget;
	using vorn::ui::CSliderWidget;

	// The order of these calls gives the indexes that LABELS uses: 0 is the title, and the
	// language label comes last as 7 although it sits highest of the seven texts. A decoration put
	// in between would shift the texts after it.
	myDecorations.reserve( 8 );
	AddDecoration( "data/gfx/ui/options_title.png", CRect< int >( 148, 0, 190, 46 ) );
	AddDecoration( "data/gfx/ui/options_slider_text.xml", CRect< int >( 37, 117, 167, 35 ) );
	AddDecoration( "data/gfx/ui/options_slider_text.xml", CRect< int >( 37, 154, 167, 35 ) );
	AddDecoration( "data/gfx/ui/options_slider_text.xml", CRect< int >( 37, 191, 167, 35 ) );
	AddDecoration( "data/gfx/ui/options_small_desc.xml", CRect< int >( 101, 285, 220, 21 ) );
	AddDecoration( "data/gfx/ui/options_small_desc.xml", CRect< int >( 101, 345, 220, 21 ) );
	AddDecoration( "data/gfx/ui/options_small_desc.xml", CRect< int >( 101, 405, 220, 21 ) );
	AddDecoration( "data/gfx/ui/options_slider_text.xml", CRect< int >( 37, 55, 167, 35 ) );

	myLanguageButton = AddButton( "budget_button", "data/gfx/ui/options_language_button.xml", CRect< int >( 247, 50, 160, 52 ) );
	SetChildText( myLanguageButton, Localize( "LOL_LOCALE" ) );
	myPreviousLanguage = AddButton( "budget_button", "data/gfx/ui/options_language_previous.png", CRect< int >( 217, 50, 52, 52 ) );
	myNextLanguage = AddButton( "budget_button", "data/gfx/ui/options_language_next.png", CRect< int >( 384, 50, 52, 52 ) );

	const char* const slider = "data/gfx/ui/options_slider.xml";
	mySoundSlider = new CSliderWidget( this, CRect< int >( 247, 117, 167, 34 ), true, "slider", slider, CRect< int >( 523, 207, 167, 34 ) );
	myMusicSlider = new CSliderWidget( this, CRect< int >( 247, 154, 167, 34 ), true, "slider", slider, CRect< int >( 523, 244, 167, 34 ) );
	myResolutionSlider = new CSliderWidget( this, CRect< int >( 247, 191, 167, 34 ), true, "slider", slider, CRect< int >( 523, 281, 167, 34 ) );
	const char* const checkbox = "data/gfx/ui/options_checkme.xml";
	myFullscreen = new CCheckboxWidget( this, CRect< int >( 93, 251, 288, 92 ), true, "checkbox", checkbox, false );
	myAutomaticUpdates = new CCheckboxWidget( this, CRect< int >( 93, 311, 288, 92 ), true, "checkbox", checkbox, false );
	myTablet = new CCheckboxWidget( this, CRect< int >( 93, 371, 288, 92 ), true, "checkbox", checkbox, false );
	myCloseButton = AddButton( "budget_button", "data/gfx/ui/options_close_button.xml", CRect< int >( 321, 446, 123, 54 ) );
	myCreditsButton = AddButton( "budget_button", "data/gfx/ui/options_credits_button.xml", CRect< int >( 23, 448, 158, 52 ) );
	// A button used as plain text: it gets no click handler, and OnResolutionChanged fills it.
	myResolutionLabel = AddButton( "slider_txt", "data/gfx/ui/options_slider_desc.xml", CRect< int >( 37, 221, 167, 21 ) );
	for( int i = 1; i <= 6; ++i )
		SetChildText( myDecorations[ i ], Localize( LABELS[ i - 1 ].key ) );
	SetChildText( myDecorations[ 7 ], Localize( "LOL_LANGUAGE" ) );
	SetChildText( myFullscreen, Localize( "LOL_FULLSCREEN" ) );
	SetChildText( myAutomaticUpdates, Localize( "LOL_AUTOMATIC_UPDATES" ) );
	SetChildText( myTablet, Localize( "LOL_TABLETPC_CONTROLS" ) );
	SetChildText( myCloseButton, Localize( "LOL_CLOSE" ) );
	SetChildText( myCreditsButton, Localize( "LOL_CREDITS" ) );

	myLanguageButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &COptionsBox::NextLanguage ) );
	myNextLanguage->myOnClicked.Connect( new vorn::CSlotConnection( this, &COptionsBox::NextLanguage ) );
	myPreviousLanguage->myOnClicked.Connect( new vorn::CSlotConnection( this, &COptionsBox::PreviousLanguage ) );
	myCloseButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &COptionsBox::Close ) );
	myCreditsButton->myOnClicked.Connect( new vorn::CSlotConnection( this, &COptionsBox::OnCreditsClicked ) );
	mySoundSlider->myOnValueChanged.Connect( new vorn::CSlotConnection( this, &COptionsBox::OnSoundVolumeChanged ) );
	myMusicSlider->myOnValueChanged.Connect( new vorn::CSlotConnection( this, &COptionsBox::OnMusicVolumeChanged ) );
	myResolutionSlider->myOnValueChanged.Connect( new vorn::CSlotConnection( this, &COptionsBox::OnResolutionChanged ) );

	// Has to follow the connections: setting the resolution slider is what sends
	// OnResolutionChanged the value for the label.
	ShowOptions();
}

// Applying here, not in Close, covers a box that is removed or replaced without Close being
// called.
COptionsBox::~COptionsBox()
{
	ApplyOptions();
}

// Just raises the flag; the options are written later, when the box is destroyed.
void COptionsBox::Close()
{
	if( !IsMoving() )
		myIsDone = true;
}

// Each place lies near the middle of the third that WidthForSliderValue maps back to the same
// width: 800 shows at 0.5, and 0.5 reads as 800. A width in between goes up to the next step, so
// 700 also shows at 0.5.
float COptionsBox::SliderValueForWidth( int width )
{
	if( width <= 640 )
		return 0.17f;
	if( width <= 800 )
		return 0.5f;
	if( width <= 1024 )
		return 0.83f;
	return 1.0f;
}

// The result is one of three widths, wherever the slider stands: 0.4 gives 800, 0.7 gives 1024.
int COptionsBox::WidthForSliderValue( float value )
{
	if( value <= 0.33f )
		return 640;
	if( value <= 0.67f )
		return 800;
	return 1024;
}

void COptionsBox::ShowOptions()
{
	COptionsGame& options = GameOptions();
	// The window as it is, not as the options last said.
	options.UpdateFullscreenFromWindow();
	// A new slider stands at 1: only other values move it, and so are heard
	// once as the box opens.
	mySoundSlider->SetValue( options.soundFxVolume );
	myMusicSlider->SetValue( options.musicVolume );
	myResolutionSlider->SetValue( SliderValueForWidth( options.resolution ) );
	// Both modes without a normal window, 1 and 2, show as checked.
	myFullscreen->SetChecked( options.fullscreen != 0 );
	myAutomaticUpdates->SetChecked( options.automaticUpdates );
	myTablet->SetChecked( options.touchpadControlsInUse );
}

// Repeats the constructor's texts, so a new localized text belongs in both places. The resolution
// label is left out because it holds only numbers.
void COptionsBox::RefreshTexts()
{
	for( const SLabel& label : LABELS )
		SetChildText( myDecorations[ label.decoration ], Localize( label.key ) );
	SetChildText( myLanguageButton, Localize( "LOL_LOCALE" ) );
	SetChildText( myFullscreen, Localize( "LOL_FULLSCREEN" ) );
	SetChildText( myAutomaticUpdates, Localize( "LOL_AUTOMATIC_UPDATES" ) );
	SetChildText( myTablet, Localize( "LOL_TABLETPC_CONTROLS" ) );
	SetChildText( myCloseButton, Localize( "LOL_CLOSE" ) );
	SetChildText( myCreditsButton, Localize( "LOL_CREDITS" ) );
}

void COptionsBox::NextLanguage()
{
	ChangeLanguage( 1 );
}

void COptionsBox::PreviousLanguage()
{
	ChangeLanguage( -1 );
}

// Steps through the locale table in the order of its codes and wraps at both ends: with de, en and
// fi, a step of 1 from fi gives de and a step of -1 from de gives fi. Only the sign of the step
// counts. A current code that is not in the table is set again unchanged.
void COptionsBox::ChangeLanguage( int step )
{
	std::string code = GetLanguage();
	// A copy: loading a language may touch the table.
	const std::map< std::string, std::string > names = GetLocaleNames();
	const auto current = names.find( code );
	if( current != names.end() )
	{
		if( step > 0 )
		{
			auto next = std::next( current );
			code = next != names.end() ? next->first : names.begin()->first;
		}
		else
		{
			code = current != names.begin() ? std::prev( current )->first : names.rbegin()->first;
		}
	}
	// The language must be set before the texts are fetched again, or they would come out in the
	// old one.
	SetLanguage( code );
	RefreshTexts();
}

// Changes the label alone; the width reaches the options in ApplyOptions. The height shown is
// three quarters of the width, so 800 gives "800 x 600".
void COptionsBox::OnResolutionChanged( float value )
{
	const int width = WidthForSliderValue( value );
	std::ostringstream label;
	label << width << " x " << ( width * 3 / 4 );
	SetChildText( myResolutionLabel, label.str() );
}

// Makes the new volume heard while the slider moves; the stored volume stays as it was until
// ApplyOptions.
void COptionsBox::OnSoundVolumeChanged( float value )
{
	ExecuteConsoleCommand( "Audio::SetEffectVolume(" + FormatSliderValue( value ) + ")" );
}

void COptionsBox::OnMusicVolumeChanged( float value )
{
	ExecuteConsoleCommand( "Audio::SetMusicVolume(" + FormatSliderValue( value ) + ")" );
}

void COptionsBox::OnCreditsClicked()
{
	ExecuteConsoleCommand( "Game::OpenPopUp(popup_slideshow,data/gfx/credits.xml)" );
}

void COptionsBox::ApplyOptions()
{
	COptionsGame& options = GameOptions();
	bool languageChanged = false;
	if( myLanguageButton != nullptr )
	{
		// Compares the live language with the stored one, so switching away and back again before
		// closing counts as no change and brings no notice.
		const std::string language = GetLanguage();
		if( language != options.language )
		{
			options.language = language;
			languageChanged = true;
		}
	}
	if( mySoundSlider != nullptr )
		options.soundFxVolume = mySoundSlider->GetValue();
	if( myMusicSlider != nullptr )
		options.musicVolume = myMusicSlider->GetValue();
	if( myResolutionSlider != nullptr )
		options.resolution = WidthForSliderValue( myResolutionSlider->GetValue() );
	// A checked box is stored as 2, the desktop-size window without frame, even if the mode was 1
	// before.
	if( myFullscreen != nullptr )
		options.fullscreen = myFullscreen->IsChecked() ? 2 : 0;
	if( myAutomaticUpdates != nullptr )
		options.automaticUpdates = myAutomaticUpdates->IsChecked();
	if( myTablet != nullptr )
		options.touchpadControlsInUse = myTablet->IsChecked();
	// The command carries no values, so the record must be complete before it runs.
	ExecuteConsoleCommand( "Game::ApplyGameOptions()" );
	if( languageChanged )
		theNoticeOpener( Localize( "LOL_LANGUAGE_CHANGE_MESSAGE" ) );
}

// Handing the returned opener back in a second call restores the earlier state.
COptionsBox::NoticeOpener COptionsBox::SetNoticeOpener( NoticeOpener opener )
{
	const NoticeOpener before = theNoticeOpener;
	theNoticeOpener = opener != nullptr ? opener : &OpenNoticeOfManager;
	return before;
}

} // end of namespace quillo
