/*
 * Tests the activation dialog in two ways: by calling its progress methods directly, and by
 * letting RunActivation drive it against a simulated machine. The dialog and the run share one
 * ActivationState, through which a click on the dialog's button asks the run to stop. The last two
 * tests put a ConsoleResultEcho in front of the dialog, which passes progress on to it and writes
 * text lines as well. Widgets are found by object name, so renaming one in the dialog breaks the
 * tests here.
 */
#include "ui/dialogs/ActivationDialog.h"
#include "engine/Activation.h"
#include "lang/LangText.h"
#include "platform/sim/SimPlatform.h"
#include "ui/terminal/ConsoleResultEcho.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace quillon;

namespace {

// Object names of the result labels, in the same row order as kRows below. A row added to one list
// belongs in the other too, or the reset test fills a row it does not check. The network check is
// left out because it has a test of its own.
const QStringList kResultNames = {
    "lblIPResult",           "lblGatewayResult",   "lblDNSResult",
    "lblComputernameResult", "lblWorkgroupResult", "lblDNSDomainResult",
    "lblWINSResult",         "lblPrinterResult",   "lblScriptResult"};
const ResultRow kRows[] = {ResultRow::IP,           ResultRow::Gateway,   ResultRow::DNS,
                           ResultRow::Computername, ResultRow::Workgroup, ResultRow::DNSDomain,
                           ResultRow::WINS,         ResultRow::Printer,   ResultRow::Script};

// A QLabel draws its text in the WindowText role, so this reads the colour from the palette
// without rendering anything.
QColor TextColour(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

// The simulated machine with one adapter, and a settings.ini whose profile 0 uses it.
struct ActivationFixture {
    // The folder is removed with the fixture, so a settings path from WriteSettings is valid no
    // longer than the fixture itself.
    QTemporaryDir dir;
    SimPlatform platform{MachineWithOneAdapter()};

    // Static because it is called while the platform member is being initialised, before the
    // fixture is complete.
    static SimState MachineWithOneAdapter()
    {
        SimState state;
        SimAdapter adapter;
        // Has to equal the SettingID that WriteSettings puts under Device0, which is how the
        // profile finds this adapter.
        adapter.settingId = "{sim0}";
        adapter.caption = "[00000001] Sim adapter";
        adapter.ipAddress = QStringList{"10.0.0.1"};
        adapter.ipSubnet = QStringList{"255.0.0.0"};
        state.adapters.append(adapter);
        return state;
    }

    // Writes a file with one adapter and profile 0, and returns its path, or an empty string if
    // the file cannot be opened. Leaving the function closes the file, so the content is on disk
    // before a run reads it.
    QString WriteSettings(const QByteArray& profile, bool silent)
    {
        const QString path = dir.filePath("settings.ini");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        // The profile lines go last, so they fall into section [0]. Its DeviceID=0 leads to
        // [Device0], and from there to the simulated adapter.
        file.write("[Settings]\nSilentMode=" + QByteArray(silent ? "1" : "0")
                   + "\n[Device0]\nSettingID={sim0}\n[0]\nname=Office\nDeviceID=0\n" + profile);
        return path;
    }

    // Counts the address changes that the simulated machine recorded; 0 shows that a cancelled run
    // did not reach them.
    int EnableStaticCalls() { return int(platform.state().callsOf("EnableStatic").size()); }
};

} // namespace

class ActivationDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void isASmallToolWindowThatStaysOnTop();
    void showingResetsCaptionsTextsAndColours();
    void showingAVisibleDialogKeepsItsRows();
    void resultWordsAreBoldInTheirColours();
    void longResultWordWidensTheDialogUntilShownAgain();
    void keepQuestionButtonsShowTheirCaptionsWhole();
    void networkCheckRowShowsOnlyWithItsResult();
    void buttonStopsFirstAndClosesOnceStopped();
    void closeBoxHidesUnlessItIsTheMainWindow();

    void silentRunWithoutErrorsClosesByItself();
    void silentRunWithAnErrorStaysOpenDone();
    void cancelOnceStopsBeforeTheAddresses();
    void cancelTwiceClosesAndStillStops();

    void echoWritesFinalWordsAndTheEnd();
    void rowsAndReasonsSpeakTheLanguage_data();
    void rowsAndReasonsSpeakTheLanguage();

private:
    // Passed by reference to the dialogs and to the runs, so a StopFlag set by the button is seen
    // by both sides.
    ActivationState state_;
};

void ActivationDialogTest::init()
{
    SelectLanguage("en");
    // A StopFlag left over from a cancelled run would otherwise be there when the next test
    // starts.
    state_ = ActivationState{};
}

void ActivationDialogTest::isASmallToolWindowThatStaysOnTop()
{
    ActivationDialog dialog(state_);
    QVERIFY(dialog.windowFlags().testFlag(Qt::Tool));
    QVERIFY(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The designed size. The tests that let the dialog grow compare against it when the dialog is
    // shown again.
    QCOMPARE(dialog.size(), QSize(282, 228));
    QCOMPARE(dialog.objectName(), QString("activatingform"));
    QVERIFY(dialog.findChild<QPushButton*>("btnClose"));
    QVERIFY(dialog.findChild<QLabel*>("lblWait"));
}

void ActivationDialogTest::showingResetsCaptionsTextsAndColours()
{
    ActivationDialog dialog(state_);
    dialog.show();
    for (ResultRow row : kRows) {
        // Give each row a word, a colour and a tool tip first, so the second showing has something
        // to clear.
        dialog.GroupDone(row, StepCode::Failed, "stale reason");
    }
    dialog.ProfileRead("Office");
    dialog.Finished({});
    dialog.hide();
    // Set while the dialog is hidden, to show below that the reset covers the widgets and not the
    // shared state.
    state_.StopFlag = true;

    dialog.show();

    const QList<QPair<QString, QString>> captions = {
        {"lblIP", "IP + Subnet Mask"}, {"lblGateway", "Default Gateway"},
        {"lblDNS", "DNS Server"},      {"lblComputername", "PC Name"},
        {"lblWorkgroup", "Workgroup"}, {"lblDNSDomain", "DNS Domain"},
        {"lblWINS", "WINS"},           {"lblPrinter", "Printer"},
        {"lblScript", "Script"}};
    for (const auto& [name, text] : captions)
        QCOMPARE(dialog.findChild<QLabel*>(name)->text(), text);
    QCOMPARE(dialog.windowTitle(), LangText(Text::PleaseWait));
    QCOMPARE(dialog.findChild<QLabel*>("lblWait")->text(), LangText(Text::ApplyingNewSettings));
    for (const QString& name : kResultNames) {
        const QLabel* result = dialog.findChild<QLabel*>(name);
        QVERIFY2(result->text().isEmpty(), qPrintable(name));
        QVERIFY2(result->toolTip().isEmpty(), qPrintable(name));
        QCOMPARE(TextColour(result), QColor(Qt::black));
    }
    QVERIFY2(state_.StopFlag, "showing leaves the flags to the activation");
}

void ActivationDialogTest::showingAVisibleDialogKeepsItsRows()
{
    ActivationDialog dialog(state_);
    dialog.show();
    dialog.GroupDone(ResultRow::DNS, StepCode::Done, {});
    // The reset belongs to the change from hidden to visible. Raising a dialog that is already
    // visible must not wipe the results of a run in progress.
    dialog.ShowAndRaise();
    QCOMPARE(dialog.findChild<QLabel*>("lblDNSResult")->text(), QString("OK"));
}

void ActivationDialogTest::resultWordsAreBoldInTheirColours()
{
    ActivationDialog dialog(state_);
    dialog.show();
    dialog.GroupDone(ResultRow::IP, StepCode::Done, {});
    dialog.GroupDone(ResultRow::Gateway, StepCode::InvalidGateway, {});
    dialog.GroupStarted(ResultRow::DNS);
    // Waiting text replaces the word in a row that is already done but keeps its colour, so the IP
    // row reads "waiting" and is still green.
    dialog.GroupWaiting(ResultRow::IP, "waiting");

    const QLabel* ip = dialog.findChild<QLabel*>("lblIPResult");
    QCOMPARE(ip->text(), QString("waiting"));
    QCOMPARE(TextColour(ip), QColor(0, 128, 0));
    QCOMPARE(TextColour(dialog.findChild<QLabel*>("lblGatewayResult")), QColor(255, 0, 0));
    // A row that has just started takes the dialog's ordinary text colour, neither green nor red.
    QCOMPARE(TextColour(dialog.findChild<QLabel*>("lblDNSResult")),
             dialog.palette().color(QPalette::WindowText));
    QVERIFY(ip->font().bold());
    QVERIFY(!dialog.findChild<QLabel*>("lblIP")->font().bold());
}

// A word the result column has no room for, and a waiting text written straight into a row,
// are shown whole; the next showing starts at the designed size.
void ActivationDialogTest::longResultWordWidensTheDialogUntilShownAgain()
{
    ActivationDialog dialog(state_);
    dialog.show();
    // Longer than the designed width of 282 leaves room for, so the dialog has to widen.
    const QString word = QStringLiteral("Domäne existiert nicht, Zugriff verweigert");
    dialog.GroupFailed(ResultRow::Workgroup, word);
    const QLabel* result = dialog.findChild<QLabel*>("lblWorkgroupResult");
    QVERIFY(dialog.width() > 282);
    QVERIFY(result->sizeHint().width() <= result->width());
    // right() is the last column inside the label, so being less than the dialog's width means
    // that nothing is cut off at the edge.
    QVERIFY(result->geometry().right() < dialog.width());
    dialog.GroupWaiting(ResultRow::Script, word + word);
    const QLabel* script = dialog.findChild<QLabel*>("lblScriptResult");
    QVERIFY(script->sizeHint().width() <= script->width());
    // The earlier row has grown along with the new one: the result column keeps a single width,
    // set by its longest word.
    QVERIFY(result->width() == script->width());

    dialog.hide();
    dialog.show();
    QCOMPARE(dialog.size(), QSize(282, 228));
}

// An activation without the check keeps the designed window; with it the window grows a line
// and the button moves below the row.
void ActivationDialogTest::networkCheckRowShowsOnlyWithItsResult()
{
    ActivationDialog dialog(state_);
    dialog.show();
    const QLabel* row = dialog.findChild<QLabel*>("lblNetworkCheckResult");
    const QLabel* caption = dialog.findChild<QLabel*>("lblNetworkCheck");
    QVERIFY(row && caption);
    QVERIFY(!row->isVisible());
    QCOMPARE(dialog.size(), QSize(282, 228));

    // The result itself makes the row appear; nothing has to announce the check beforehand.
    dialog.GroupFailed(ResultRow::NetworkCheck, "No answer from the gateway 10.20.0.1");
    QVERIFY(row->isVisible());
    QCOMPARE(caption->text(), QString("Network check"));
    // One more line is 16 pixels, so the height goes from 228 to 244.
    QCOMPARE(dialog.height(), 228 + 16);
    const QPushButton* button = dialog.findChild<QPushButton*>("btnClose");
    QVERIFY(button->geometry().top() > row->geometry().bottom());
    QVERIFY(button->geometry().bottom() < dialog.height());

    dialog.hide();
    dialog.show();
    QVERIFY(!row->isVisible());
    QCOMPARE(dialog.size(), QSize(282, 228));
}

// The German answers are longer than the designed buttons are wide.
void ActivationDialogTest::keepQuestionButtonsShowTheirCaptionsWhole()
{
    SelectLanguage("de");
    ActivationDialog dialog(state_);
    dialog.show();
    // Faults are collected and compared after the question is answered. A failing QVERIFY inside
    // the lambda would return before the click and leave the question open.
    QStringList faults;
    // AskToKeep does not return until there is an answer, so the check is queued first and runs
    // from the event loop while the question is on screen.
    QTimer::singleShot(0, &dialog, [&] {
        auto* keep = dialog.findChild<QPushButton*>("btnKeep");
        auto* restore = dialog.findChild<QPushButton*>("btnRestore");
        for (const QPushButton* button : {keep, restore}) {
            // The width a caption needs is its text plus the style's margin on both sides: a text
            // of 70 with a margin of 6 needs 82.
            const int needed = button->fontMetrics().horizontalAdvance(button->text())
                + 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
            if (needed > button->width() || button->geometry().right() >= dialog.width())
                faults.append(button->text());
        }
        if (keep->geometry().intersects(restore->geometry()))
            faults.append(QStringLiteral("overlap"));
        // Answers the question, which lets the AskToKeep call below return.
        restore->click();
    });
    QCOMPARE(dialog.AskToKeep(30), KeepAnswer::Restore);
    QCOMPARE(faults, QStringList());
}

void ActivationDialogTest::buttonStopsFirstAndClosesOnceStopped()
{
    ActivationDialog dialog(state_);
    dialog.show();
    // From the start of a run the button is a cancel button, and its first click requests a stop
    // but leaves the dialog open.
    dialog.Started();
    QPushButton* button = dialog.findChild<QPushButton*>("btnClose");
    QCOMPARE(button->text(), QString("Cancel"));

    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(state_.StopFlag);
    QVERIFY(dialog.isVisible());

    // The stop has already been requested, so the second click closes the dialog.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
}

void ActivationDialogTest::closeBoxHidesUnlessItIsTheMainWindow()
{
    ActivationDialog dialog(state_);
    // Counts the requests to end the program; closing an ordinary dialog must not make one.
    QSignalSpy ends(&dialog, &ActivationDialog::programEndRequested);
    dialog.show();
    dialog.close();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(ends.count(), 0);
    QVERIFY2(!state_.StopFlag, "the close box does not cancel");

    // As the program's main window, the dialog reports its closing, so that the program can end
    // with it.
    dialog.SetProgramMainWindow(true);
    dialog.show();
    dialog.close();
    QCOMPARE(ends.count(), 1);
}

void ActivationDialogTest::silentRunWithoutErrorsClosesByItself()
{
    ActivationFixture machine;
    // One static address with its mask, and DNS switched off, gives a run without errors. Silent
    // mode then closes the dialog.
    const QString settings =
        machine.WriteSettings("chkIP=1\nIPradio=1\nIPList=10.0.0.5:255.0.0.0|\nchkDNS=0\n", true);
    ActivationDialog dialog(state_);
    dialog.show();

    RunActivation(machine.platform, dialog, state_, {settings, "0", StartMode::Normal});

    QVERIFY(!dialog.isVisible());
    // The hidden dialog can still be read, because its rows are cleared by the next showing and
    // not by the closing.
    QCOMPARE(dialog.findChild<QLabel*>("lblIPResult")->text(), QString("OK"));
    QCOMPARE(TextColour(dialog.findChild<QLabel*>("lblIPResult")), QColor(0, 128, 0));
}

void ActivationDialogTest::silentRunWithAnErrorStaysOpenDone()
{
    ActivationFixture machine;
    // DNS is set to a fixed list that is empty, so its row turns out invalid. Silent mode is on,
    // but an error keeps the dialog open for the user to read.
    const QString settings =
        machine.WriteSettings("chkIP=0\nchkDNS=1\nDNSradio=1\nDNSList=\n", true);
    ActivationDialog dialog(state_);
    dialog.show();

    RunActivation(machine.platform, dialog, state_, {settings, "0", StartMode::Normal});

    QVERIFY(dialog.isVisible());
    const QLabel* dns = dialog.findChild<QLabel*>("lblDNSResult");
    QCOMPARE(dns->text(), LangText(Text::Invalid));
    QCOMPARE(TextColour(dns), QColor(255, 0, 0));
    // The title is the name from profile 0, as the run got far enough to read it.
    QCOMPARE(dialog.windowTitle(), QString("Office"));
    QCOMPARE(dialog.findChild<QPushButton*>("btnClose")->text(), QString("OK"));
    QCOMPARE(dialog.findChild<QLabel*>("lblWait")->text(), LangText(Text::Done));

    // Once the run has finished, a single click closes the dialog, with no stop request first.
    QTest::mouseClick(dialog.findChild<QPushButton*>("btnClose"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
}

void ActivationDialogTest::cancelOnceStopsBeforeTheAddresses()
{
    ActivationFixture machine;
    // The delay before the script keeps the run waiting long enough for the click 200 ms later to
    // arrive before the addresses are set.
    const QString settings = machine.WriteSettings(
        "chkScript=1\nScriptPath=before.sh\nScriptDelayBefore=2\n"
        "chkIP=1\nIPradio=1\nIPList=10.0.0.5:255.0.0.0|\nchkDNS=1\nDNSradio=0\n",
        false);
    ActivationDialog dialog(state_);
    dialog.show();
    QPushButton* button = dialog.findChild<QPushButton*>("btnClose");
    // Queued before the run, because RunActivation does not return until it ends; the timer fires
    // while the run waits.
    QTimer::singleShot(200, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });

    RunActivation(machine.platform, dialog, state_, {settings, "0", StartMode::Normal});

    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.windowTitle(), LangText(Text::Cancelled));
    // The IP row was started but got no final word, and the DNS row after it was not reached, so
    // it is empty.
    QCOMPARE(dialog.findChild<QLabel*>("lblIPResult")->text(), QString("..."));
    QVERIFY(dialog.findChild<QLabel*>("lblDNSResult")->text().isEmpty());
    QCOMPARE(button->text(), QString("OK"));
    QCOMPARE(dialog.findChild<QLabel*>("lblWait")->text(), LangText(Text::Done));
    // The row texts alone would not prove it: the machine's own record shows that no address was
    // written.
    QCOMPARE(machine.EnableStaticCalls(), 0);
}

void ActivationDialogTest::cancelTwiceClosesAndStillStops()
{
    ActivationFixture machine;
    const QString settings =
        machine.WriteSettings("chkScript=1\nScriptPath=before.sh\nScriptDelayBefore=2\n"
                              "chkIP=1\nIPradio=1\nIPList=10.0.0.5:255.0.0.0|\n",
                              false);
    ActivationDialog dialog(state_);
    dialog.show();
    QPushButton* button = dialog.findChild<QPushButton*>("btnClose");
    // Both clicks come in one go: the first requests the stop, the second hides the dialog while
    // the run is still under way.
    QTimer::singleShot(200, button, [button] {
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
    });

    RunActivation(machine.platform, dialog, state_, {settings, "0", StartMode::Normal});

    QVERIFY(!dialog.isVisible());
    // Hiding the dialog does not detach the run from the stop request, so the addresses stay
    // untouched here too.
    QCOMPARE(machine.EnableStaticCalls(), 0);
}

void ActivationDialogTest::echoWritesFinalWordsAndTheEnd()
{
    ActivationDialog dialog(state_);
    dialog.show();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int finished = 0;
    // The callback stands for the end of a headless program, and the counter shows when and how
    // often it is called.
    ConsoleResultEcho echo(dialog, out, err, [&finished] { ++finished; });

    // Started and waiting states go to the dialog but print nothing; the expected output holds one
    // line for each finished row.
    echo.GroupStarted(ResultRow::IP);
    echo.GroupDone(ResultRow::IP, StepCode::Done, {});
    echo.GroupWaiting(ResultRow::Script, "waiting 3 s");
    // A code without a word of its own is shown by number, so 65 becomes "Error: 65" on the
    // console and in the dialog.
    echo.GroupDone(ResultRow::DNSDomain, StepCode{65}, {});
    echo.ShowMessage("Script not found");
    // Neither a finished row nor a message ends the run; that is left to Finished.
    QCOMPARE(finished, 0);
    echo.Finished({});

    // Reads back what was written. The rewind is needed between writing and reading the same
    // stream, and the buffer of 4096 bytes is cut to the count that was read. Closing a tmpfile
    // deletes it, so each stream can be read once.
    auto contents = [](std::FILE* stream) {
        std::rewind(stream);
        QByteArray bytes(4096, '\0');
        bytes.resize(qsizetype(std::fread(bytes.data(), 1, size_t(bytes.size()), stream)));
        std::fclose(stream);
        return bytes;
    };
    QCOMPARE(contents(out), QByteArray("IP + Subnet Mask: OK\nDNS Domain: Error: 65\nDone\n"));
    QCOMPARE(contents(err), QByteArray("Script not found\n"));
    QCOMPARE(finished, 1);
    QCOMPARE(dialog.findChild<QLabel*>("lblDNSDomainResult")->text(), QString("Error: 65"));
    QCOMPARE(dialog.findChild<QLabel*>("lblWait")->text(), QString("Done"));
}

void ActivationDialogTest::rowsAndReasonsSpeakTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("dnsDomain");
    QTest::addColumn<QString>("script");
    QTest::newRow("German") << "de"
                            << "DNS-Domäne"
                            << "Skript";
    QTest::newRow("Chinese") << "cn"
                             << "DNS 域"
                             << "脚本";
}

// Every row caption comes from the text table, and an Invalid row says why: as its tool tip in
// the dialog and, headless, on standard error after the row's own line.
void ActivationDialogTest::rowsAndReasonsSpeakTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, dnsDomain);
    QFETCH(QString, script);
    // Selected after init and before the dialog is shown, since showing is what fills in the
    // captions.
    SelectLanguage(language);
    ActivationFixture machine;
    // The second half of the pair is the mask. Its first byte, 10, is 00001010 in binary and so
    // begins with zero bits, while a mask has to begin with an unbroken run of ones; the row is
    // therefore invalid.
    const QString settings =
        machine.WriteSettings("chkIP=1\nIPradio=1\nIPList=10.0.0.5:10.1.2.3|\nchkDNS=0\n", false);
    ActivationDialog dialog(state_);
    dialog.show();
    QCOMPARE(dialog.findChild<QLabel*>("lblDNSDomain")->text(), dnsDomain);
    QCOMPARE(dialog.findChild<QLabel*>("lblScript")->text(), script);
    QStringList out;
    QStringList err;
    // This form of the echo hands over lines instead of writing to streams. The empty last
    // argument means there is no callback for the end.
    ConsoleResultEcho echo(
        dialog, [&out](const QString& line) { out.append(line); },
        [&err](const QString& line) { err.append(line); }, {});
    // The run reports to the echo, which passes the progress on, so the dialog's labels can be
    // checked alongside the printed lines.
    RunActivation(machine.platform, echo, state_, {settings, "0", StartMode::Normal});

    const QString caption = dialog.findChild<QLabel*>("lblIP")->text();
    QCOMPARE(dialog.findChild<QLabel*>("lblIPResult")->text(), LangText(Text::Invalid));
    QCOMPARE(dialog.findChild<QLabel*>("lblIPResult")->toolTip(), LangText(Text::InvalidMask));
    QVERIFY(out.contains(caption + ": " + LangText(Text::Invalid)));
    // The reason is the sole error line and repeats the row's caption, so it can be understood
    // without the other output.
    QCOMPARE(err, QStringList{caption + ": " + LangText(Text::InvalidMask)});
}

QTEST_MAIN(ActivationDialogTest)
#include "ActivationDialogTest.moc"
