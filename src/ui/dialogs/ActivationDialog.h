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

    void SetCaption(const QString& caption) override;
    void SetButtonText(const QString& text) override;
    void SetStatusText(const QString& text) override;
    void SetResult(ResultRow row, const QString& text, ResultColour colour) override;
    void SetResultText(ResultRow row, const QString& text) override;
    void SetResultToolTip(ResultRow row, const QString& tip) override;
    void ShowMessage(const QString& text) override;
    void ProcessPendingEvents() override;
    // Keep and Restore take the button's place, the status line counts down.
    KeepAnswer AskToKeep(int seconds) override;
    void Close() override;
    void EndProgram() override;

    void btnCloseClick();
    void FormShow();

signals:
    // The dialog as the program's main window was closed, or the activation asked to end.
    void programEndRequested();
    // The activation has reached its end state (its status line is written only then).
    void activationEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Row {
        QLabel* caption;
        QLabel* result;
    };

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
