#include "quillo_full/textframe.h"

#include <algorithm>

#include "quillo_full/texthelpers.h"
#include "vorn/gfx/textsprite.h"
#include "vorn/ui/widget.h"

namespace quillo {

STextFrame FrameOf( const vorn::CTextSprite& label )
{
	return STextFrame{ label.GetFontRect().h, label.GetRect().h };
}

STextLayout LayOutText( vorn::CTextSprite& label, const STextFrame& frame, const std::string& text, int room, int most )
{
	const int lineHeight = label.GetLineHeight();
	// The font draws a frame's first line however low the frame is.
	room = std::max( { room, frame.textHeight, lineHeight } );
	most = std::max( most, room );
	STextLayout laid{ FitText( text, [ &label, room ]( const std::string& fitted ) { return label.ShowsWhole( fitted, room ); } ), 0 };

	int height = frame.textHeight;
	if( lineHeight > 0 && !laid.shown.empty() )
	{
		// The font draws a frame's first line however low the frame is; a
		// frame that holds more holds whole lines, and any room beyond them
		// would let the line after the last begin there.
		const int frameLines = std::max( 1, frame.textHeight / lineHeight );
		const int wholeLines = frame.textHeight < lineHeight ? frame.textHeight : frameLines * lineHeight;
		const int mostLines = frameLines + std::max( 0, ( most - wholeLines ) / lineHeight );
		const int needed = label.GetHeightToShowWhole( laid.shown );
		const int lines = ( needed + lineHeight - 1 ) / lineHeight;
		if( lines > frameLines )
			height = wholeLines + ( std::min( lines, mostLines ) - frameLines ) * lineHeight;
	}
	laid.growth = std::max( 0, height - frame.textHeight );

	label.Resize( label.GetRect().w, frame.spriteHeight + laid.growth );
	vorn::CRect< int > textRect = label.GetFontRect();
	textRect.h = height;
	label.SetFontRect( textRect );
	return laid;
}

std::string SetWidgetText( vorn::ui::CWidget* widget, const std::string& text )
{
	if( widget == nullptr || !widget->GetSprite().IsValid() )
		return std::string();
	std::string shown = text;
	vorn::CSprite* sprite = widget->GetSprite().Get();
	if( sprite->GetType() == vorn::SPRITE_TYPE_TEXT )
	{
		vorn::CTextSprite& label = *static_cast< vorn::CTextSprite* >( sprite );
		shown = LayOutText( label, FrameOf( label ), text, 0, 0 ).shown;
	}
	widget->GetSpriteAdapter()->SetText( widget->GetSprite(), shown );
	return shown;
}

int ShowTipText( vorn::CTextSprite& tip, const STextFrame& frame, int frameTop, const std::string& text )
{
	const STextLayout laid = LayOutText( tip, frame, text, 0, frame.textHeight + std::max( 0, frameTop ) );
	tip.SetText( laid.shown );
	tip.MoveTo( tip.GetX(), frameTop - laid.growth );
	return laid.growth;
}

} // end of namespace quillo
