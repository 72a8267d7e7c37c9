#pragma once

#include "engine/ActivationView.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace quillon {

struct ActivationState;

// The progress dialog every activation reports into: one caption and one result word per group
// of settings, and a button that first asks the activation to stop and then closes the dialog.
class ActivationDialog : public QWidget, public ActivationView {
    Q_OBJECT
public:
    explicit ActivationDialog(ActivationState& state, QWidget* parent = nullptr);

    // The window the dialog is centred over each time it is shown; none: centred on the screen.
    void SetCentreOver(QWidget* window);
    // As the program's main window (started with -a or -as) closing the dialog ends the program.
    void SetProgramMainWindow(bool isMainWindow);
    bool IsProgramMainWindow() const;

    // Shows the dialog (resetting it when it was hidden) or, when it is already visible,
    // brings it to the front as it stands.
    void ShowAndRaise();

    // The caption of a result row, e.g. "IP + Subnet Mask".
    QString RowCaption(ResultRow row) const;

    // Each outcome shows at once: the dialog handles the events waiting (a repaint, a click on
    // its button) before the activation goes on.
    void Started() override;
    void ProfileRead(const QString& name) override;
    void GroupStarted(ResultRow row) override;
    // An error's reason becomes the row's tool tip.
    void GroupDone(ResultRow row, StepCode code, const QString& reason) override;
    void GroupDoneAs(ResultRow row, StepCode code, const QString& account) override;
    void GroupFailed(ResultRow row, const QString& text) override;
    void GroupWaiting(ResultRow row, const QString& text) override;
    // What differs, for a group not restored, becomes the row's tool tip.
    void GroupRestored(ResultRow row, bool restored, const QString& difference) override;
    void Cancelled() override;
    // The button closes, the status line says so; a silent run without an error closes the
    // dialog, and from the command line asks for the program's end.
    void Finished(const ActivationOutcome& outcome) override;
    void ShowMessage(const QString& text) override;
    // Keep and Restore take the button's place, the status line counts down.
    KeepAnswer AskToKeep(int seconds) override;

    void btnCloseClick();
    void FormShow();

signals:
    // The dialog as the program's main window was closed, or the activation asked to end.
    void programEndRequested();
    // The activation has reached its end state (its status line is written only then).
    void activationEnded(const ActivationOutcome& outcome);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Row {
        QLabel* caption;
        QLabel* result;
    };

    // A new outcome replaces the reason of an earlier one.
    void SetResult(ResultRow row, const QString& text, ResultColour colour,
                   const QString& tip = QString());
    void SetResultText(ResultRow row, const QString& text);
    void BuildRows();
    void Arrange();
    void ApplyRowCaptions();
    QLabel* ResultLabel(ResultRow row) const;
    QColor ColourOf(ResultColour colour) const;

    ActivationState& state_;
    QPointer<QWidget> centreOver_;
    bool programMainWindow_ = false;
    QLabel* lblWait_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QPushButton* btnKeep_ = nullptr;
    QPushButton* btnRestore_ = nullptr;
    QList<Row> rows_; // in the order of ResultRow
};

// Colours of the result words.
QColor ResultGreen();
QColor ResultRed();

} // namespace quillon
