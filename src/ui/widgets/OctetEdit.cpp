#include "ui/widgets/OctetEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace quillon {

namespace {

constexpr int kCorrectionLength = 3;
constexpr long long kOctetMax = 255;
constexpr int kLongestPrefix = 32;

bool isMoveOnKey(int key)
{
    // The keypad's decimal key arrives as a full stop or, in some layouts, as a comma.
    return key == Qt::Key_Period || key == Qt::Key_Comma;
}

bool isEditingKey(int key)
{
    return key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Return
        || key == Qt::Key_Enter || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
        || key == Qt::Key_AltGr || key == Qt::Key_Meta;
}

// Keys that move the caret or only modify others; they never put a character into the field.
bool isCaretOrModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

} // namespace

OctetEdit::OctetEdit(Mode mode, QWidget* parent) : QLineEdit(parent), mode_(mode)
{
    connect(this, &QLineEdit::textChanged, this, &OctetEdit::applyChangeRule);
    // Dropped text would bypass the paste rules.
    setAcceptDrops(false);
}

std::optional<long long> OctetEdit::ReadWholeNumber(const QString& text)
{
    // Checked by hand: the fields run this at every keystroke and at every start.
    const QString number = text.trimmed();
    const qsizetype digitsFrom = number.startsWith(u'+') || number.startsWith(u'-') ? 1 : 0;
    if (number.size() == digitsFrom
        || !std::all_of(number.begin() + digitsFrom, number.end(),
                        [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return std::nullopt;
    }
    bool ok = false;
    const long long value = number.toLongLong(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

std::optional<OctetEdit::PastedAddress> OctetEdit::ReadPastedAddress(const QString& text)
{
    static const QRegularExpression address(QStringLiteral(
        "^\\s*(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})(?:/(\\d{1,2}))?\\s*$"));
    const QRegularExpressionMatch match = address.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    QStringList octets;
    for (int part = 1; part <= 4; ++part) {
        const int value = match.captured(part).toInt();
        if (value > kOctetMax) {
            return std::nullopt;
        }
        octets.append(QString::number(value));
    }
    PastedAddress pasted{octets.join(QLatin1Char('.')), std::nullopt};
    if (match.hasCaptured(5)) {
        const int prefix = match.captured(5).toInt();
        if (prefix > kLongestPrefix) {
            return std::nullopt;
        }
        pasted.prefixLength = prefix;
    }
    return pasted;
}

void OctetEdit::PasteText(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        return; // nothing to paste: the paste does nothing by itself
    }
    if (ReadWholeNumber(text)) {
        emit aboutToEdit();
        insert(text.trimmed());
    } else if (const std::optional<PastedAddress> address = ReadPastedAddress(text)) {
        emit aboutToEdit();
        emit addressPasted(address->dotted, address->prefixLength);
    } else {
        emit pasteRefused(text);
    }
}

void OctetEdit::Cut()
{
    if (!hasSelectedText())
        return;
    emit aboutToEdit();
    cut();
}

void OctetEdit::restoreText(const QString& text)
{
    correcting_ = true;
    setText(text);
    correcting_ = false;
}

void OctetEdit::ControlKey(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
        QLineEdit::keyPressEvent(event);
    } else if (event->matches(QKeySequence::Paste)) {
        PasteText(QApplication::clipboard()->text());
    } else if (event->matches(QKeySequence::Cut)) {
        Cut();
    } else if (event->matches(QKeySequence::Undo)) {
        emit undoRequested();
    } else if (isCaretOrModifierKey(event->key())) {
        QLineEdit::keyPressEvent(event);
    }
}

void OctetEdit::keyPressEvent(QKeyEvent* event)
{
    emit keyDown();
    const bool arrivedByMove = std::exchange(arrivedByMove_, false);
    const int key = event->key();
    if (event->modifiers() & Qt::ControlModifier) {
        ControlKey(event);
        return;
    }
    if (isEditingKey(key)) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            emit aboutToEdit();
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (isCaretOrModifierKey(key)) {
        // A modifier on its way to a full stop (Shift on some layouts) keeps the move pending.
        arrivedByMove_ = arrivedByMove && isModifierKey(key);
        QLineEdit::keyPressEvent(event);
        return;
    }
    // After the move the full stop only confirms it; in a row's last field it stays in the row.
    if (isMoveOnKey(key) && !arrivedByMove && !lastOfRow_ && !text().isEmpty()) {
        focusNextChild();
    }
}

void OctetEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QClipboard* clipboard = QApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        // The press has placed the caret; a pasted number takes the octet's place all the same.
        selectAll();
        PasteText(clipboard->text(QClipboard::Selection));
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    selectAll();
    emit clicked();
}

void OctetEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason) {
        selectAll(); // a click selects on release, after the press has placed the caret
    }
}

void OctetEdit::focusOutEvent(QFocusEvent* event)
{
    arrivedByMove_ = false;
    QLineEdit::focusOutEvent(event);
}

void OctetEdit::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // The menu's own Paste would insert the clipboard as it stands, and its Undo and Cut would
    // pass the row by. The toolkit names its actions by their (translated) captions only.
    const auto redirect = [this](QAction* action, std::function<void()> command) {
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, std::move(command));
    };
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(QLineEdit::tr("&Paste"))) {
            redirect(action, [this] { PasteText(QApplication::clipboard()->text()); });
        } else if (action->text().startsWith(QLineEdit::tr("&Undo"))) {
            action->setEnabled(true);
            redirect(action, [this] { emit undoRequested(); });
        } else if (action->text().startsWith(QLineEdit::tr("Cu&t"))) {
            redirect(action, [this] { Cut(); });
        }
    }
    menu->exec(event->globalPos());
}

void OctetEdit::applyChangeRule(const QString& text)
{
    if (correcting_) {
        return;
    }
    const bool reached = mode_ == Mode::MainWindow ? text.size() >= kCorrectionLength
                                                   : text.size() == kCorrectionLength;
    if (!reached) {
        return;
    }
    const std::optional<long long> value = ReadWholeNumber(text);
    if (!value) {
        emit notANumber(text);
        return;
    }
    const QString corrected = correctedText(text, *value);
    if (corrected != text) {
        correcting_ = true; // the corrected text must not move the focus a second time
        setText(corrected);
        correcting_ = false;
    }
    moveOn();
}

QString OctetEdit::correctedText(const QString& text, long long value) const
{
    if (value > kOctetMax) {
        return QString::number(kOctetMax);
    }
    if (value < 0) {
        return QStringLiteral("0");
    }
    return mode_ == Mode::MainWindow ? QString::number(value) : text;
}

void OctetEdit::moveOn()
{
    // Only the user's own typing or pasting moves on; filling a field from the program doesn't.
    if (!hasFocus()) {
        return;
    }
    if (lastOfRow_) {
        selectAll();
        arrivedByMove_ = true;
        return;
    }
    focusNextChild();
    if (auto* next = qobject_cast<OctetEdit*>(QApplication::focusWidget()))
        next->arrivedByMove_ = true;
}

} // namespace quillon
