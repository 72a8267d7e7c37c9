// The proxy in the user's Internet Settings under wine: the values read back as the registry
// holds them, and the proxy put back exactly. Wine's InternetSetOptionW refuses both notices
// without a handle, so they are recorded here.
#include "platform/PlatformError.h"
#include "platform/windows/InternetSettingsProxy.h"
#include "platform/windows/Registry.h"

#include <gtest/gtest.h>

#include <vector>
#include <wininet.h>

namespace quillon {
namespace {

const QString kKeyPath =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");

TEST(InternetSettingsProxyTest, ValuesAreWrittenWhereWinInetReadsThemAndPutBack)
{
    std::vector<DWORD> told;
    InternetSettingsProxy windows([&](DWORD option) {
        told.push_back(option);
        return true;
    });
    ASSERT_TRUE(windows.Available());
    const std::optional<ProxySettings> before = windows.Read();
    ASSERT_TRUE(before.has_value());

    ProxySettings office;
    office.mode = ProxyMode::Manual;
    office.http = {QStringLiteral("proxy.office.example"), 3128};
    office.socks = {QStringLiteral("10.0.0.5"), 1080};
    office.directHosts = {QStringLiteral("*.office.example"), QStringLiteral("<local>")};
    windows.Apply(office);
    const RegistryKey key(HKEY_CURRENT_USER, kKeyPath, KEY_QUERY_VALUE);
    EXPECT_EQ(key.number(QStringLiteral("ProxyEnable")), 1u);
    EXPECT_EQ(key.text(QStringLiteral("ProxyServer")),
              QStringLiteral("http=proxy.office.example:3128;socks=10.0.0.5:1080"));
    EXPECT_EQ(key.text(QStringLiteral("ProxyOverride")),
              QStringLiteral("*.office.example;<local>"));
    EXPECT_EQ(windows.Read(), office);
    EXPECT_EQ(told, (std::vector<DWORD>{INTERNET_OPTION_SETTINGS_CHANGED, INTERNET_OPTION_REFRESH}));

    ProxySettings script;
    script.mode = ProxyMode::Automatic;
    script.autoConfigUrl = QStringLiteral("http://wpad.office.example/proxy.pac");
    windows.Apply(script);
    EXPECT_EQ(key.number(QStringLiteral("ProxyEnable")), 0u);
    EXPECT_EQ(key.text(QStringLiteral("AutoConfigURL")), script.autoConfigUrl);

    // Discovery lives in the binary connection settings: refused, never reported done.
    ProxySettings discovery;
    discovery.mode = ProxyMode::Automatic;
    EXPECT_THROW(windows.Apply(discovery), PlatformError);

    windows.Apply(office);
    windows.Apply(*before);
    EXPECT_EQ(windows.Read()->mode, before->mode);
    EXPECT_FALSE(key.text(QStringLiteral("AutoConfigURL")).has_value());
}

TEST(InternetSettingsProxyTest, ProgramsThatCannotBeToldMakeAnErrorNotAnOk)
{
    InternetSettingsProxy windows([](DWORD) { return false; });
    const std::optional<ProxySettings> before = windows.Read();
    ASSERT_TRUE(before.has_value());
    EXPECT_THROW(windows.Apply(*before), PlatformError);
}

} // namespace
} // namespace quillon
