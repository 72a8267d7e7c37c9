/*
 * Checks a profile's proxy values in two steps. ReadProfileProxy and StoredProfileProxy are called
 * directly first: one turns the stored keys into settings or a message that refuses them, the
 * other turns settings back into keys. Whole activations then run against a simulated desktop,
 * whose proxy is kept as JSON, to see what reaches it and what the row says. A refused value must
 * leave the desktop uncalled.
 */
#include "ActivationFixture.h"
#include "engine/ProxyValues.h"
#include "lang/LangText.h"

#include <QJsonArray>

namespace quillon {
namespace {

// What the profile stores, and what the desktop gets or the message that refuses it.
TEST(ProxyValues, StoredKeysAreReadOrRefusedWithTheValueNamed)
{
    struct Case {
        ProfileProxy stored;
        QString problem; // empty: read
    };
    // The fields are mode, servers, direct hosts and configuration URL. Mode 1 is manual and needs
    // a server; mode 2 takes a URL but is also read without one. Ports 0 and 65536 lie just
    // outside the valid 1 to 65535. Empty entries between semicolons are passed over, and a
    // message quotes just the bad entry: "good.example;bad host" names "bad host".
    const Case cases[] = {
        {{1, "proxy.example:3128", "", ""}, {}},
        {{1, "10.0.0.1:8080", "localhost;;  ;*.corp.example;10.0.0.0/8;<local>", ""}, {}},
        {{1, "http=[fd00::1]:3128;socks=socks.example:1080", "", ""}, {}},
        {{1, "proxy.example:0", "", ""}, LangText(Text::ProxyServerInvalid).arg("proxy.example:0")},
        {{1, "proxy.example:65536", "", ""}, LangText(Text::ProxyServerInvalid).arg("proxy.example:65536")},
        {{1, "proxy.example", "", ""}, LangText(Text::ProxyServerInvalid).arg("proxy.example")},
        {{1, "bad_host!:80", "", ""}, LangText(Text::ProxyServerInvalid).arg("bad_host!:80")},
        {{1, "[fd00::1:3128", "", ""}, LangText(Text::ProxyServerInvalid).arg("[fd00::1:3128")},
        {{1, "gopher=proxy.example:70", "", ""}, LangText(Text::ProxyServerInvalid).arg("gopher=proxy.example:70")},
        {{1, "", "", ""}, LangText(Text::ProxyManualNeedsServer)},
        {{1, "proxy.example:3128", "good.example;bad host", ""}, LangText(Text::ProxyBypassInvalid).arg("bad host")},
        {{1, "proxy.example:3128", "10.0.0.0/99", ""}, LangText(Text::ProxyBypassInvalid).arg("10.0.0.0/99")},
        {{2, "", "", ""}, {}},
        {{2, "", "", "https://wpad.example/proxy.pac"}, {}},
        {{2, "", "", "file:///etc/proxy.pac"}, {}},
        {{2, "", "", "wpad.example/proxy.pac"}, LangText(Text::ProxyAutoConfigNotUrl).arg("wpad.example/proxy.pac")},
        {{2, "", "", "http://"}, LangText(Text::ProxyAutoConfigNotUrl).arg("http://")},
        {{0, "left.example:1", "", "http://left.example/"}, {}},
        {{7, "", "", ""}, LangText(Text::ProxyModeUnknown).arg(7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.stored.servers + " | " + c.stored.directHosts + " | "
                      + c.stored.autoConfigUrl)
                         .toStdString());
        const auto read = ReadProfileProxy(c.stored);
        // get_if gives null when the settings were read, which then counts as the empty problem.
        const QString* problem = std::get_if<QString>(&read);
        EXPECT_EQ(problem ? *problem : QString(), c.problem);
    }
}

TEST(ProxyValues, UseForAllFillsEveryProtocolAndStoresItsShortForm)
{
    // std::get throws if the value was refused, so a refusal fails the test here.
    const auto all = std::get<ProxySettings>(ReadProfileProxy({1, "proxy.example:3128", "", ""}));
    EXPECT_TRUE(all.sameForAll);
    for (const ProxyServer& server : {all.http, all.https, all.ftp, all.socks})
        EXPECT_EQ(server, (ProxyServer{"proxy.example", 3128}));
    // Four equal servers go back to the one entry without a protocol, not to four entries.
    EXPECT_EQ(StoredProfileProxy(all).servers, "proxy.example:3128");

    // Only http and socks are named, so https stays empty rather than taking over http's server.
    // Writing the settings back gives the same keys, brackets around the IPv6 host included.
    const ProfileProxy split{1, "http=a.example:1;socks=[fd00::1]:2", "x.example;10.0.0.0/8", ""};
    const auto proxy = std::get<ProxySettings>(ReadProfileProxy(split));
    EXPECT_FALSE(proxy.sameForAll);
    EXPECT_TRUE(proxy.https.host.isEmpty());
    EXPECT_EQ(StoredProfileProxy(proxy), split);
    // An empty list of direct hosts stays empty.
    EXPECT_TRUE(std::get<ProxySettings>(ReadProfileProxy({0, "", "", ""})).directHosts.isEmpty());
}

class Proxy : public ActivationFixture {
protected:
    Proxy()
    {
        // Gives the simulated machine a desktop that can store a proxy, with none set. Without
        // this object there is no store, a case the last test makes by removing it.
        machine.desktopProxy = QJsonObject{{"mode", "none"}, {"http", ""}, {"https", ""},
                                           {"ftp", ""},      {"socks", ""}, {"sameForAll", false},
                                           {"directHosts", QJsonArray()},
                                           {"autoConfigUrl", ""}};
    }
};

TEST_F(Proxy, TickedGoesToTheDesktopAndShowsItsRow)
{
    WriteProfile({"chkProxy=1", "ProxyMode=1", "ProxyServer=proxy.example:3128",
                  "ProxyOverride=localhost"});
    Run();
    ASSERT_EQ(CallsOf("SetProxy").size(), 1);
    const QJsonObject proxy = *After().desktopProxy;
    EXPECT_EQ(proxy.value("mode").toString(), "manual");
    // The profile names one server without a protocol, so socks gets it too.
    EXPECT_EQ(proxy.value("socks").toString(), "proxy.example:3128");
    EXPECT_EQ(proxy.value("directHosts").toArray(), QJsonArray{"localhost"});
    EXPECT_EQ(view.lastResult(ResultRow::Proxy), "OK green");
}

TEST_F(Proxy, UntickedLeavesTheDesktopAsItIs)
{
    // The values are valid, so only the missing tick keeps them from the desktop.
    WriteProfile({"chkProxy=0", "ProxyMode=1", "ProxyServer=proxy.example:3128"});
    Run();
    EXPECT_TRUE(CallsOf("SetProxy").isEmpty());
    EXPECT_EQ(After().desktopProxy, machine.desktopProxy);
    EXPECT_TRUE(view.callsStartingWith("result lblProxyResult").isEmpty());
}

TEST_F(Proxy, RefusedValueOrADesktopWithoutProxyIsAnErrorNeverAnOk)
{
    WriteProfile({"chkProxy=1", "ProxyMode=2", "ProxyAutoConfigURL=not a url"});
    Run();
    EXPECT_TRUE(CallsOf("SetProxy").isEmpty());
    // A bad value shows "Invalid" and a desktop without a store shows "Error"; in both cases the
    // reason is in the tip.
    EXPECT_EQ(view.lastResult(ResultRow::Proxy), "Invalid red");
    EXPECT_TRUE(view.calls().contains("tip lblProxyResult " + LangText(Text::ProxyAutoConfigNotUrl).arg("not a url")));

    machine.desktopProxy.reset();
    view.Reset();
    // Mode 0 asks for no proxy, yet the row may not say OK, because there is no store in which to
    // set that.
    WriteProfile({"chkProxy=1", "ProxyMode=0"});
    Run();
    EXPECT_TRUE(CallsOf("SetProxy").isEmpty());
    EXPECT_EQ(view.lastResult(ResultRow::Proxy), "Error red");
    EXPECT_TRUE(view.calls().contains("tip lblProxyResult " + LangText(Text::NoDesktopProxyStore)));
}

} // namespace
} // namespace quillon
