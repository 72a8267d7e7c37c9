/*
 * Checks the proxy dialog through its named child widgets and through proxy(), the value it gives
 * back. Each test builds its own window from a ProfileProxy of mode, servers, direct and script.
 * The first runs once per data row, the second changes the fields between two readings, and the
 * third clicks the two buttons that fetch a proxy from a source.
 */
#include "ui/dialogs/ProxyWindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using quillon::ProfileProxy;
using quillon::ProxySources;
using quillon::ProxyWindow;

// The dialog shows the stored keys, writes what it shows back in the same form, and takes the
// desktop's or the favourite's proxy on ↻ and ★.
class ProxyWindowTest : public QObject {
    Q_OBJECT
private slots:
    void shownAndWrittenBackInTheStoredForm_data();
    void shownAndWrittenBackInTheStoredForm();
    void useForAllServesEveryProtocolFromTheFirstRow();
    void currentAndFavouriteReplaceTheFields();
};

void ProxyWindowTest::shownAndWrittenBackInTheStoredForm_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("servers");
    QTest::addColumn<QString>("direct");
    QTest::addColumn<QString>("script");
    QTest::newRow("none") << 0 << "" << "" << "";
    QTest::newRow("one for all") << 1 << "proxy.example:3128" << "localhost;*.corp" << "";
    QTest::newRow("per protocol") << 1 << "http=a.example:80;socks=[fd00::1]:1080" << "" << "";
    QTest::newRow("discovery") << 2 << "" << "" << "";
    QTest::newRow("script") << 2 << "" << "" << "https://wpad.example/proxy.pac";
}

void ProxyWindowTest::shownAndWrittenBackInTheStoredForm()
{
    QFETCH(int, mode);
    QFETCH(QString, servers);
    QFETCH(QString, direct);
    QFETCH(QString, script);
    const ProfileProxy stored{mode, servers, direct, script};
    ProxyWindow window(stored, {}, nullptr);
    QCOMPARE(window.proxy(), stored);
    // The "discovery" and "script" rows both use mode 2, so the script text alone tells them
    // apart: where it is empty, the address field must be disabled.
    QCOMPARE(window.findChild<QLineEdit*>("txtProxyAutoConfigURL")->isEnabled(),
             !script.isEmpty());
    QCOMPARE(window.findChild<QLineEdit*>("txtProxyHTTP")->isEnabled(), mode == 1);
}

void ProxyWindowTest::useForAllServesEveryProtocolFromTheFirstRow()
{
    ProxyWindow window({1, "http=a.example:80;ftp=f.example:21", "", ""}, {}, nullptr);
    window.findChild<QCheckBox*>("chkProxySameForAll")->setChecked(true);
    QVERIFY(!window.findChild<QLineEdit*>("txtProxyFTP")->isEnabled());
    // With one server for all, the entry loses its "http=" prefix and the ftp entry is left out.
    QCOMPARE(window.proxy().servers, QStringLiteral("a.example:80"));
    // The FTP field keeps f.example:21 while it is disabled, so unticking the box brings that
    // entry back.
    window.findChild<QCheckBox*>("chkProxySameForAll")->setChecked(false);
    window.findChild<QLineEdit*>("txtProxySOCKS")->setText("s.example");
    window.findChild<QSpinBox*>("spinProxySOCKS")->setValue(1080);
    QCOMPARE(window.proxy().servers,
             QStringLiteral("http=a.example:80;ftp=f.example:21;socks=s.example:1080"));
}

void ProxyWindowTest::currentAndFavouriteReplaceTheFields()
{
    const ProfileProxy desktop{2, "", "", "http://wpad.example/wpad.dat"};
    const ProfileProxy favourite{1, "fav.example:8080", "", ""};
    // Both lambdas capture by reference, so desktop and favourite are declared first and outlive
    // the window.
    ProxyWindow window({0, "", "", ""},
                       ProxySources{[&] { return std::optional<ProfileProxy>(desktop); },
                                    [&] { return favourite; }},
                       nullptr);
    QTest::mouseClick(window.findChild<QToolButton*>("btnGetProxy"), Qt::LeftButton);
    QCOMPARE(window.proxy(), desktop);
    QVERIFY(window.findChild<QRadioButton*>("radProxyScript")->isChecked());
    QTest::mouseClick(window.findChild<QToolButton*>("btnFavProxy"), Qt::LeftButton);
    // Comparing the whole value also shows that the desktop's script address is gone, since the
    // favourite has none.
    QCOMPARE(window.proxy(), favourite);
}

QTEST_MAIN(ProxyWindowTest)
#include "ProxyWindowTest.moc"
