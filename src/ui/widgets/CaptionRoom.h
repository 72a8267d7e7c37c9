#pragma once

class QLabel;
class QWidget;

namespace quillon {

// The width a control needs to show its caption whole at its own font, with what the style
// draws around the text (a button's margins, a check box's mark).
int CaptionWidth(const QWidget& control);

// Widens a control whose caption does not fit to the width the caption needs; a control that
// has room keeps its width. Returns the width it has then.
int WidenToCaption(QWidget& control);

// The height a word-wrapped label needs for its text at its present width, at least
// minimumHeight.
int WrappedHeight(const QLabel& label, int minimumHeight);

} // namespace quillon
