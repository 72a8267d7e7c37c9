// Every window in every language, as drawn: no text below 8 points, no caption wider or taller
// than its control, and no two controls on top of each other (a group's check box over the
// group's caption included).
#include "engine/Activation.h"
#include "lang/LangText.h"
#include "platform/sim/SimPlatform.h"
#include "ui/dialogs/ActivationDialog.h"
#include "ui/dialogs/AdditionalAddressesWindow.h"
#include "ui/dialogs/AdminAccountWindow.h"
#include "ui/dialogs/OptionsWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/scripts/ScriptsWindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <utility>

using namespace quillon;

namespace {

// Compared with the size of the font in use, not with the size asked for.
constexpr double kSmallestReadablePoints = 8.0;

// Each code becomes a test row of its own and is both written to the settings and passed to
// SelectLanguage.
const char* const kLanguages[] = {"de", "en", "es", "fr", "it", "pl", "pt", "sv", "vn", "ru", "cn"};

// Names the widget in a fault as object name and class, so it can be found in the window's code.
QString Describe(const QWidget* widget)
{
    return QStringLiteral("%1 (%2)").arg(widget->objectName(),
                                         QString::fromLatin1(widget->metaObject()->className()));
}

// The control's own text, as it is drawn; empty for controls without one.
QString CaptionOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    // Covers push buttons, tool buttons, check boxes and radio buttons, which all share this base
    // class.
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    return {};
}

// What is wrong with one control's caption at its drawn font, or "" when nothing is.
QString CaptionFault(const QWidget* widget)
{
    const QString caption = CaptionOf(widget);
    // A caption of nothing but blanks draws nothing, so it can have no fault.
    if (caption.trimmed().isEmpty())
        return {};
    // QFontInfo tells which font was really picked, whose size may differ from the one the widget
    // requested.
    const QFontInfo drawn(widget->font());
    if (drawn.pointSizeF() < kSmallestReadablePoints)
        return QStringLiteral("drawn at %1 pt").arg(drawn.pointSizeF());
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        // The room inside frame and margins, which is less than the label's full size.
        const QRect room = label->contentsRect();
        // A wrapping label adapts its lines to the width, so height is the only thing that can run
        // out.
        if (label->wordWrap()) {
            if (label->heightForWidth(room.width()) > room.height())
                return QStringLiteral("wrapped text taller than its %1 px").arg(room.height());
            return {};
        }
        const QFontMetrics metrics(label->font());
        const QString shown = QString(caption).replace(QStringLiteral("&&"), QStringLiteral("&"));
        // Each line is measured alone, since the longest one decides. A run of line break signs
        // counts as one break, so "\r\n" does not produce an empty line.
        for (const QString& line : shown.split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
            if (metrics.horizontalAdvance(line) > room.width())
                return QStringLiteral("\"%1\" needs %2 px, has %3")
                    .arg(line)
                    .arg(metrics.horizontalAdvance(line))
                    .arg(room.width());
        }
        if (metrics.height() > room.height())
            return QStringLiteral("text %1 px high, has %2")
                .arg(metrics.height())
                .arg(room.height());
        return {};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        // The text and what the style draws around it; a push button's hint would add the
        // style's minimum width, which a short caption does not need.
        const QFontMetrics metrics(button->font());
        // Drops the ampersands that mark shortcut keys: "&Save" becomes "Save". In "A && B" the
        // first sign is followed by another and stays while the second goes, leaving "A & B".
        const QString shown = QString(caption).remove(QRegularExpression(QStringLiteral("&(?!&)")));
        int needed = metrics.horizontalAdvance(shown);
        // A push button needs its margin on both sides. Check boxes and radio buttons fall to the
        // last branch, where the size hint also counts the indicator and its gap.
        if (qobject_cast<const QPushButton*>(button) != nullptr)
            needed += 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        else if (qobject_cast<const QToolButton*>(button) != nullptr)
            needed += 2; // a flat button's one-sign caption runs to its edge
        else
            needed = button->sizeHint().width();
        if (needed > button->width() || metrics.height() > button->height())
            return QStringLiteral("\"%1\" needs %2x%3 px, has %4x%5")
                .arg(caption)
                .arg(needed)
                .arg(metrics.height())
                .arg(button->width())
                .arg(button->height());
    }
    // Group titles arrive here with just their font size checked; FaultsOf looks at where they
    // stand.
    return {};
}

// Controls that draw something of their own: what two of must not share pixels.
bool IsControl(const QWidget* widget)
{
    // Labels count only when they have text, so an empty one may lie over another control. Group
    // boxes are left out, because they are meant to contain controls.
    return qobject_cast<const QAbstractButton*>(widget) != nullptr
        || qobject_cast<const QLineEdit*>(widget) != nullptr
        || qobject_cast<const QComboBox*>(widget) != nullptr
        || (qobject_cast<const QLabel*>(widget) != nullptr && !CaptionOf(widget).isEmpty());
}

// Where a control draws, in its parent's coordinates: a label only where its text stands.
QRect DrawnRect(const QWidget* widget)
{
    const auto* label = qobject_cast<const QLabel*>(widget);
    // A wrapping label may fill its whole area, so it is treated like any other control.
    if (label == nullptr || label->wordWrap())
        return widget->geometry();
    const QFontMetrics metrics(label->font());
    const QSize text(metrics.horizontalAdvance(label->text()), metrics.height());
    // Places the text in the label as its alignment says, then moves it to the parent's
    // coordinates. With 50 pixels of text centred in a label 200 wide, only pixels 75 to 124
    // count, so a neighbour may reach into the empty rest.
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), text,
                               label->contentsRect())
        .translated(label->pos());
}

// The result is in the group's own coordinates; a caller that compares it with the group's
// siblings has to add the group's position.
QRect GroupCaptionRect(const QGroupBox* group)
{
    // Filled by hand because QGroupBox keeps its own method for this protected.
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    // Only the drawn letters count: a caption that starts with blanks leaves room on purpose.
    const QFontMetrics metrics(group->font());
    // The width that the blanks add, taken off the left edge below. Three leading blanks of 4
    // pixels each move the edge 12 pixels to the right, where a check box may then stand.
    const int blanks = metrics.horizontalAdvance(group->title())
        - metrics.horizontalAdvance(group->title().trimmed());
    return label.adjusted(blanks, 0, 0, 0);
}

// The faults of one shown window.
QStringList FaultsOf(const QWidget& window)
{
    QStringList faults;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // Asks whether the widget would show along with the window, which leaves out controls that
        // are hidden at the moment.
        if (!widget->isVisibleTo(&window))
            continue;
        const QString fault = CaptionFault(widget);
        if (!fault.isEmpty())
            faults.append(Describe(widget) + QStringLiteral(": ") + fault);
    }
    // Overlaps are sought among the direct children of one parent at a time, because those share a
    // coordinate system. The window itself is added, as findChildren does not return it.
    QList<QWidget*> parents = window.findChildren<QWidget*>();
    parents.append(const_cast<QWidget*>(&window));
    for (const QWidget* parent : parents) {
        QList<const QWidget*> controls;
        QList<const QGroupBox*> groups;
        for (const QObject* child : parent->children()) {
            const auto* widget = qobject_cast<const QWidget*>(child);
            // A child that is a window of its own is placed on the screen and not inside this
            // parent.
            if (widget == nullptr || widget->isWindow() || !widget->isVisibleTo(&window))
                continue;
            // Unnamed widgets are a row's frame and dots, drawn under and between its fields.
            if (IsControl(widget) && !widget->objectName().isEmpty())
                controls.append(widget);
            if (const auto* group = qobject_cast<const QGroupBox*>(widget))
                groups.append(group);
        }
        // A group's caption, in the coordinates of the controls beside or inside the group.
        QList<std::pair<const QGroupBox*, QRect>> captions;
        for (const QGroupBox* group : groups)
            captions.append({group, GroupCaptionRect(group).translated(group->pos())});
        // For controls inside a group the parent is the group, so its caption needs no shift.
        if (const auto* self = qobject_cast<const QGroupBox*>(parent))
            captions.append({self, GroupCaptionRect(self)});
        for (qsizetype i = 0; i < controls.size(); ++i) {
            // Starting after i takes each pair once and never compares a control with itself.
            // Controls that merely touch share no pixel and pass.
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                if (DrawnRect(controls[i]).intersects(DrawnRect(controls[j])))
                    faults.append(Describe(controls[i]) + QStringLiteral(" overlaps ")
                                  + Describe(controls[j]));
            }
            for (const auto& [group, caption] : captions) {
                if (!group->title().trimmed().isEmpty()
                    && DrawnRect(controls[i]).intersects(caption))
                    faults.append(Describe(controls[i]) + QStringLiteral(" covers the caption of ")
                                  + Describe(group));
            }
        }
    }
    return faults;
}

class Windows {
public:
    explicit Windows(const QString& code)
    {
        settings_ = dir_.filePath(QStringLiteral("settings.ini"));
        QFile file(settings_);
        if (file.open(QIODevice::WriteOnly))
            file.write("[Settings]\nLanguage=" + code.toLatin1() + "\nMinimizeNotExit=1\n");
        file.close();
        qputenv("QUILLON_SETTINGS", settings_.toUtf8());
        SelectLanguage(code);
        main = std::make_unique<MainWindow>(machine_);
        info = std::make_unique<OptionsWindow>(machine_,
                                               [this](int base) { main->ApplyLanguage(base); });
        const auto section = [] { return QStringLiteral("0"); };
        addresses = std::make_unique<AdditionalAddressesWindow>(section);
        scripts = std::make_unique<ScriptsWindow>(section);
        progress = std::make_unique<ActivationDialog>(state_);
        admin = std::make_unique<AdminAccountWindow>(machine_.accounts(), settings_,
                                                     QStringLiteral("/usr/bin/quillon"));
    }

    // The pointers stay owned by this object and are valid only as long as it lives.
    QList<QWidget*> all() const
    {
        return {main.get(),    info.get(),     addresses.get(),
                scripts.get(), progress.get(), admin.get()};
    }

    std::unique_ptr<MainWindow> main;
    std::unique_ptr<OptionsWindow> info;
    std::unique_ptr<AdditionalAddressesWindow> addresses;
    std::unique_ptr<ScriptsWindow> scripts;
    std::unique_ptr<ActivationDialog> progress;
    std::unique_ptr<AdminAccountWindow> admin;

private:
    QTemporaryDir dir_;
    QString settings_;
    SimPlatform machine_{SimState{}};
    ActivationState state_;
};

} // namespace

class LanguageSweepTest : public QObject {
    Q_OBJECT
private slots:
    void everyWindowIsReadable_data();
    void everyWindowIsReadable();
};

// The code doubles as the row name, so a failure names its language.
void LanguageSweepTest::everyWindowIsReadable_data()
{
    QTest::addColumn<QString>("code");
    for (const char* code : kLanguages)
        QTest::newRow(code) << QString::fromLatin1(code);
}

void LanguageSweepTest::everyWindowIsReadable()
{
    QFETCH(QString, code);
    Windows windows(code);
    QStringList faults;
    for (QWidget* window : windows.all()) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        for (const QString& fault : FaultsOf(*window))
            faults.append(window->objectName() + QStringLiteral(": ") + fault);
        window->hide();
    }
    // The scripts window's second tab names the pause after the changes, in a text of its own.
    windows.scripts->show();
    QVERIFY(QTest::qWaitForWindowExposed(windows.scripts.get()));
    windows.scripts->findChild<QTabBar*>(QStringLiteral("tabBeforeAfter"))->setCurrentIndex(1);
    QCOMPARE(windows.scripts->findChild<QLabel*>(QStringLiteral("lblSecToWait"))->text(),
             LangText(Text::PauseBeforeScript));
    for (const QString& fault : FaultsOf(*windows.scripts))
        faults.append(QStringLiteral("ScriptsForm, tab 2: ") + fault);
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(LanguageSweepTest)
#include "LanguageSweepTest.moc"
