/*
 * Shows an activation while it runs: a status line, a row per profile group with its result, and a
 * button that cancels or closes. The activation reports through Started, the Group methods and
 * Finished; most of these handle pending events at once, so the window repaints and takes clicks
 * although the work holds the thread. Results go through SetResult and SetResultText, which call
 * Arrange when the layout no longer fits. The button answers through the shared state's StopFlag.
 * AskToKeep runs an event loop of its own until there is an answer or the time is up.
 */
#include "ui/dialogs/ActivationDialog.h"

#include "engine/Activation.h"
#include "groups/ProfileGroupTable.h"
#include "lang/LangText.h"
#include "ui/dialogs/CentreWindow.h"
#include "ui/widgets/CaptionRoom.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

namespace quillon {

namespace {

constexpr int kClientWidth = 282;
constexpr int kClientHeight = 228;
constexpr int kMargin = 8;
constexpr int kLineHeight = 16;
constexpr int kFirstRowTop = 32;
constexpr int kCaptionWidth = 132;
constexpr int kColumnGap = 8;
// What the margins, the caption column and the gap leave: 282 - 8 - 132 - 8 - 8 = 126.
constexpr int kResultWidth = kClientWidth - kMargin - kCaptionWidth - kColumnGap - kMargin;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonTop = 190;

// A row's caption in the current language, from the text numbers of its group.
QString CaptionOf(const ProfileGroupRow& group)
{
    // A fixed caption wins and is not translated. Otherwise the texts that are set are joined, so
    // two of them read "A + B" and a single one stands without the plus.
    if (group.fixedCaption)
        return QLatin1String(group.fixedCaption);
    QStringList parts;
    for (const std::optional<Text>& text : group.captionTexts) {
        if (text)
            parts.append(LangText(*text));
    }
    return parts.join(QStringLiteral(" + "));
}

// Rows that show only once they have a result, each making the window a line taller: the
// network check and the proxy, which most profiles leave alone.
bool ShownWhenSet(qsizetype row)
{
    return kProfileGroupRows[static_cast<std::size_t>(row)].shownOnlyWithResult;
}

// Changes a copy of the label's own palette, so its other colours and the other labels stay as
// they are.
void SetTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QFont DialogFont()
{
    QFont font = QApplication::font();
    const QString preferred = QStringLiteral("Tahoma");
    // Without this family the application's font stays, at the same 8 points.
    if (QFontDatabase::hasFamily(preferred))
        font.setFamily(preferred);
    font.setPointSize(8);
    return font;
}

} // namespace

QColor ResultGreen()
{
    return QColor(0, 128, 0);
}

QColor ResultRed()
{
    return QColor(255, 0, 0);
}

ActivationDialog::ActivationDialog(ActivationState& state, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::CustomizeWindowHint),
      state_(state)
{
    setObjectName(QStringLiteral("activatingform"));
    // The program decides when closing this window ends it, not Qt's last-window rule.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Set before the rows are built: BuildRows derives its bold font from this one, and Arrange
    // measures texts in it.
    setFont(DialogFont());

    lblWait_ = new QLabel(this);
    lblWait_->setObjectName(QStringLiteral("lblWait"));
    lblWait_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    BuildRows();

    btnClose_ = new QPushButton(this);
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    btnClose_->setDefault(true);
    connect(btnClose_, &QPushButton::clicked, this, &ActivationDialog::btnCloseClick);

    btnKeep_ = new QPushButton(this);
    btnKeep_->setObjectName(QStringLiteral("btnKeep"));
    btnKeep_->hide();
    btnRestore_ = new QPushButton(this);
    btnRestore_->setObjectName(QStringLiteral("btnRestore"));
    btnRestore_->hide();
    // Has to come last, as it measures the rows and all three buttons.
    Arrange();
}

// Works out the whole layout from the texts as they are now, starting from the designed widths, so
// a column that grew for a long word shrinks again once the word is gone. Call it after changing a
// caption, a button's text or whether an optional row has a result.
void ActivationDialog::Arrange()
{
    // Captions of a language, or result words, that need more room than designed widen their
    // column, and the window with it.
    int captionWidth = kCaptionWidth;
    int resultWidth = kResultWidth;
    for (const Row& row : rows_) {
        captionWidth = std::max(captionWidth, CaptionWidth(*row.caption));
        resultWidth = std::max(resultWidth, CaptionWidth(*row.result));
    }
    int buttonWidth = kButtonWidth;
    for (const QPushButton* button : {btnClose_, btnKeep_, btnRestore_})
        buttonWidth = std::max(buttonWidth, CaptionWidth(*button));
    const int resultLeft = kMargin + captionWidth + kColumnGap;
    // Wide enough for both columns and for two buttons side by side. With the designed sizes the
    // columns need 148 + 126 + 8 = 282 and the buttons 16 + 150 + 8 = 174, so the columns decide.
    const int clientWidth =
        std::max(resultLeft + resultWidth + kMargin, 2 * kMargin + 2 * buttonWidth + kColumnGap);
    lblWait_->setGeometry(kMargin, kMargin, clientWidth - 2 * kMargin, kLineHeight);
    int top = kFirstRowTop;
    int extraHeight = 0;
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        if (ShownWhenSet(i)) {
            const bool shown = !row.result->text().isEmpty();
            row.caption->setVisible(shown);
            row.result->setVisible(shown);
            // A hidden row does not move top, so the rows after it close up.
            if (!shown)
                continue;
            extraHeight += kLineHeight;
        }
        row.caption->setGeometry(kMargin, top, captionWidth, kLineHeight);
        row.result->setGeometry(resultLeft, top, clientWidth - resultLeft - kMargin, kLineHeight);
        top += kLineHeight;
    }
    // An optional row that shows pushes the buttons and the lower edge down by its own 16 pixels:
    // with one of them the buttons stand at 206 and the window is 244 high.
    const int buttonTop = kButtonTop + extraHeight;
    btnClose_->setGeometry((clientWidth - buttonWidth) / 2, buttonTop, buttonWidth, kButtonHeight);
    // Keep and Restore are centred as a pair, in the same line as the close button they replace:
    // at the designed sizes they start at 62 and 145.
    const int keepLeft = (clientWidth - 2 * buttonWidth - kColumnGap) / 2;
    btnKeep_->setGeometry(keepLeft, buttonTop, buttonWidth, kButtonHeight);
    btnRestore_->setGeometry(keepLeft + buttonWidth + kColumnGap, buttonTop, buttonWidth,
                             kButtonHeight);
    setFixedSize(clientWidth, kClientHeight + extraHeight);
}

// Blocks its caller, but not the window, until a button is pressed, the countdown ends or the
// application quits; the last two give NoAnswer.
KeepAnswer ActivationDialog::AskToKeep(int seconds)
{
    // Comes before the status is saved, because showing the window resets the rows and the status
    // text.
    if (!isVisible())
        ShowAndRaise();
    KeepAnswer answer = KeepAnswer::NoAnswer;
    int left = seconds;
    const QString statusBefore = lblWait_->text();
    const auto showLeft = [&] { lblWait_->setText(LangText(Text::KeepTheseSettings).arg(left)); };
    btnKeep_->setText(LangText(Text::Keep));
    btnRestore_->setText(LangText(Text::Restore));
    // The new button texts may be wider than the old ones, so the layout follows before the
    // buttons appear.
    Arrange();
    btnClose_->hide();
    btnKeep_->show();
    btnRestore_->show();
    btnKeep_->setDefault(true);
    showLeft();

    QEventLoop loop;
    QTimer tick;
    // With 10 seconds the text counts from 10 to 1 and the tenth tick ends the loop. Zero or less
    // ends it at the first tick, after a second.
    connect(&tick, &QTimer::timeout, &loop, [&] {
        if (--left <= 0)
            loop.quit();
        else
            showLeft();
    });
    // The loop is the context of these connections, so they end with it. Tied to the dialog they
    // would outlive this call, and a later click would write to locals that are gone.
    connect(btnKeep_, &QPushButton::clicked, &loop, [&] {
        answer = KeepAnswer::Keep;
        loop.quit();
    });
    connect(btnRestore_, &QPushButton::clicked, &loop, [&] {
        answer = KeepAnswer::Restore;
        loop.quit();
    });
    // Without this the inner loop could hold up the end of the application until the countdown is
    // over.
    connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    tick.start(1000);
    loop.exec();

    btnKeep_->hide();
    btnRestore_->hide();
    btnClose_->show();
    btnClose_->setDefault(true);
    lblWait_->setText(statusBefore);
    return answer;
}

// Appends the rows in the order of kProfileGroupRows. Every later access relies on it: a
// ResultRow, cast to a number, is an index both into rows_ and into that table.
void ActivationDialog::BuildRows()
{
    QFont bold = font();
    bold.setBold(true);
    for (const ProfileGroupRow& group : kProfileGroupRows) {
        Row row{new QLabel(this), new QLabel(this)};
        row.caption->setObjectName(QString::fromLatin1(group.captionLabel));
        row.caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.result->setObjectName(QString::fromLatin1(group.resultLabel));
        row.result->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        row.result->setFont(bold);
        rows_.append(row);
    }
}

void ActivationDialog::SetCentreOver(QWidget* window)
{
    centreOver_ = window;
}

void ActivationDialog::SetProgramMainWindow(bool isMainWindow)
{
    programMainWindow_ = isMainWindow;
}

bool ActivationDialog::IsProgramMainWindow() const
{
    return programMainWindow_;
}

void ActivationDialog::ShowAndRaise()
{
    show();
    raise();
    activateWindow();
}

QString ActivationDialog::RowCaption(ResultRow row) const
{
    return rows_.at(static_cast<qsizetype>(row)).caption->text();
}

// The button means Cancel from here until Finished turns it into OK.
void ActivationDialog::Started()
{
    btnClose_->setText(LangText(Text::Cancel));
    QCoreApplication::processEvents();
}

void ActivationDialog::ProfileRead(const QString& name)
{
    setWindowTitle(name);
}

void ActivationDialog::GroupStarted(ResultRow row)
{
    const ResultWord word = ResultWordFor(StepCode::UnderWay);
    SetResult(row, word.text, word.colour);
    QCoreApplication::processEvents();
}

// The reason does not fit the row, so what RowResultFor makes of it goes into the tooltip.
void ActivationDialog::GroupDone(ResultRow row, StepCode code, const QString& reason)
{
    const RowResult result = RowResultFor(row, code, reason);
    SetResult(row, result.word.text, result.word.colour, result.why);
    QCoreApplication::processEvents();
}

// Takes its wording from the account given, and passes no explanation for the tooltip.
void ActivationDialog::GroupDoneAs(ResultRow row, StepCode code, const QString& account)
{
    const RowResult result = RowResultAs(code, account);
    SetResult(row, result.word.text, result.word.colour);
    QCoreApplication::processEvents();
}

void ActivationDialog::GroupFailed(ResultRow row, const QString& text)
{
    SetResult(row, text, ResultColour::Red);
    QCoreApplication::processEvents();
}

// Replaces the text alone: the row keeps its colour and tooltip, and no events are handled here.
void ActivationDialog::GroupWaiting(ResultRow row, const QString& text)
{
    SetResultText(row, text);
}

// The difference explains a failed restore, so it is dropped when the restore succeeded.
void ActivationDialog::GroupRestored(ResultRow row, bool restored, const QString& difference)
{
    const ResultWord word = RestoredWord(restored);
    SetResult(row, word.text, word.colour, restored ? QString() : difference);
    QCoreApplication::processEvents();
}

void ActivationDialog::Cancelled()
{
    setWindowTitle(LangText(Text::Cancelled));
}

void ActivationDialog::Finished(const ActivationOutcome& outcome)
{
    btnClose_->setText(LangText(Text::Ok));
    lblWait_->setText(LangText(Text::Done));
    // Listeners hear of the outcome while the window is still open, before it may close and before
    // the program is asked to end.
    emit activationEnded(outcome);
    if (outcome.ClosesDialog())
        close();
    if (outcome.EndsProgram())
        emit programEndRequested();
}

void ActivationDialog::SetResult(ResultRow row, const QString& text, ResultColour colour,
                                 const QString& tip)
{
    // Written for every result, so an explanation from an earlier state of the row does not stay
    // behind.
    ResultLabel(row)->setToolTip(tip);
    SetResultText(row, text);
    SetTextColour(ResultLabel(row), ColourOf(colour));
}

void ActivationDialog::SetResultText(ResultRow row, const QString& text)
{
    QLabel* label = ResultLabel(row);
    // Compared before the new text is set, as the old one is needed: an optional row going from
    // empty to a word, or back, changes the window's height. Other rows always show.
    const bool appearsOrGoes =
        ShownWhenSet(static_cast<qsizetype>(row)) && label->text().isEmpty() != text.isEmpty();
    label->setText(text);
    // A new layout is made only when a row comes or goes or the text outgrows its label, so
    // ordinary results do not make the window jump.
    if (appearsOrGoes || CaptionWidth(*label) > label->width())
        Arrange();
}

void ActivationDialog::ShowMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, this);
    box.exec();
}

// The first click during a run only raises the flag and leaves the window open for the activation
// to stop. Once the flag is set, by a click or otherwise, a click closes the window.
void ActivationDialog::btnCloseClick()
{
    if (state_.StopFlag)
        close();
    else
        state_.StopFlag = true;
}

// Brings the dialog back to its starting state at each new showing, so one dialog can serve
// several runs. Captions are fetched again too, in the language now set.
void ActivationDialog::FormShow()
{
    ApplyRowCaptions();
    setWindowTitle(LangText(Text::PleaseWait));
    lblWait_->setText(LangText(Text::ApplyingNewSettings));
    for (const Row& row : rows_)
        SetTextColour(row.result, QColor(Qt::black));
    for (const Row& row : rows_) {
        // Cleared directly and not through SetResultText, which could lay the window out once per
        // row; the single Arrange below hides the emptied optional rows.
        row.result->clear();
        // An error's explanation belongs to the run that showed it.
        row.result->setToolTip(QString());
    }
    Arrange();
}

void ActivationDialog::ApplyRowCaptions()
{
    for (qsizetype i = 0; i < rows_.size(); ++i)
        rows_[i].caption->setText(CaptionOf(kProfileGroupRows[static_cast<std::size_t>(i)]));
}

void ActivationDialog::showEvent(QShowEvent* event)
{
    // The window system's own show events (e.g. un-minimising) are no new showing.
    if (!event->spontaneous()) {
        // The reset may change the window's size, so it comes before the centring that depends on
        // it.
        FormShow();
        CentreWindow(*this, centreOver_);
    }
    QWidget::showEvent(event);
}

// Closing is never refused. It asks for the program's end only when this dialog serves as the main
// window; the constructor has switched off Qt's own quitting for it.
void ActivationDialog::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (programMainWindow_)
        emit programEndRequested();
}

QLabel* ActivationDialog::ResultLabel(ResultRow row) const
{
    return rows_.at(static_cast<qsizetype>(row)).result;
}

QColor ActivationDialog::ColourOf(ResultColour colour) const
{
    switch (colour) {
    case ResultColour::Green:
        return ResultGreen();
    case ResultColour::Red:
        return ResultRed();
    case ResultColour::WindowText:
        break;
    }
    // Taken from the dialog's palette, so a plain result follows the system's colours and is not
    // fixed to black.
    return palette().color(QPalette::WindowText);
}

} // namespace quillon
