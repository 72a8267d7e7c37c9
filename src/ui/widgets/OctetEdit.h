#pragma once

#include <QLineEdit>
#include <optional>

class QContextMenuEvent;

namespace quillon {

// One octet of an IPv4 address. Four of them side by side read as one address box. The field
// lets through digits and the editing keys only, corrects its text once three characters stand
// in it, moves the focus on like the Tab key, and selects its whole text on a click or when it
// receives the focus, so typing always replaces an octet. A full stop typed right after such a
// move is taken as that move, so a whole address can be typed over an old one.
class OctetEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Mode {
        // Corrects at three or more characters, drops leading zeros.
        MainWindow,
        // Corrects at exactly three characters, keeps leading zeros.
        AdditionalAddresses,
    };

    explicit OctetEdit(Mode mode = Mode::MainWindow, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    // The last field of a row keeps the focus after its third character and selects its text:
    // typing never runs on into the next row.
    void setLastOfRow(bool last) { lastOfRow_ = last; }
    bool isLastOfRow() const { return lastOfRow_; }
    // Sets the text as it was before (an undo): corrected already, and the focus stays.
    void restoreText(const QString& text);

    // The whole number a text reads as: optional blanks around an optional sign and decimal
    // digits; nullopt for anything else.
    static std::optional<long long> ReadWholeNumber(const QString& text);

    // A whole dotted address, optionally followed by a prefix length ("10.0.0.1/24"), in its
    // plain form (no leading zeros); nullopt for anything else.
    struct PastedAddress {
        QString dotted;
        std::optional<int> prefixLength;
    };
    static std::optional<PastedAddress> ReadPastedAddress(const QString& text);

signals:
    // Every key press, before the field decides on it (the main window marks its profile changed).
    void keyDown();
    // A click in the field, after its text has been selected.
    void clicked();
    // The text reached the correction length but reads as no whole number; it stays as it is.
    void notANumber(const QString& text);
    // A whole address was pasted into the field, by any means: its row takes it.
    void addressPasted(const QString& dotted, std::optional<int> prefixLength);
    // The clipboard held neither a number nor an address; nothing was pasted.
    void pasteRefused(const QString& text);
    // The text is about to change by the user's hand (typing, pasting, cutting).
    void aboutToEdit();
    // Ctrl+Z or the menu's Undo: the row puts back what it had before the last edit.
    void undoRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Every paste comes here (shortcut, context menu, middle click): a number is inserted, an
    // address goes to the row, anything else is refused with a message and changes nothing.
    void PasteText(const QString& text);
    void Cut();
    // Control shortcuts: copy, paste, cut, undo and select all work; the others do nothing.
    void ControlKey(QKeyEvent* event);
    void applyChangeRule(const QString& text);
    QString correctedText(const QString& text, long long value) const;
    void moveOn();

    Mode mode_;
    bool lastOfRow_ = false;
    bool correcting_ = false;
    // The focus came here by the change rule's move; a full stop typed now is that move.
    bool arrivedByMove_ = false;
};

} // namespace quillon
