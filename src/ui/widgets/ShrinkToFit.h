#pragma once

class QWidget;

namespace quillon {

// Gives a control of fixed width the font of its parent, made smaller in small steps until the
// control's text fits its width or the smallest readable size is reached. Long captions of
// some languages then stay readable in the fixed window instead of being cut off.
void ShrinkToFit(QWidget& control);

} // namespace quillon
