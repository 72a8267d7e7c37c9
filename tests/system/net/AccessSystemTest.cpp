#include "platform/linux/LinuxAdapterConfigService.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillon {
namespace {

// What a user without rights gets on the host's real loopback link: the kernel and the file
// system refuse, and the backend says "access denied". The calls run in a child that has
// dropped to nobody (root can do everything, so the check needs a plain user).
TEST(AccessSystem, APlainUserIsDeniedOnARealLink)
{
    int results[2];
    ASSERT_EQ(::pipe(results), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(results[0]);
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0
                || ::setresuid(65534, 65534, 65534) != 0))
            ::_exit(2);
        Ipv6State ipv6;
        ipv6.mode = Ipv6Mode::Manual;
        ipv6.addresses = {{"2001:db8::5", 64, std::nullopt, AddressFamily::Ipv6}};
        LinuxAdapterConfigService service;
        for (auto& adapter : service.Connect()) {
            if (adapter->SettingID() != QLatin1String("{lo}"))
                continue;
            const ResultCode codes[] = {
                adapter->EnableStatic({"127.0.0.1", "127.0.0.2"}, {"255.0.0.0", "255.0.0.0"}),
                adapter->SetGateways({"127.0.0.1"}, QStringList{"1"}),
                adapter->SetDNSServerSearchOrder(QStringList{"127.0.0.1"}),
                adapter->PutIpv6(ipv6),
            };
            ::write(results[1], codes, sizeof codes);
        }
        ::_exit(0);
    }
    ::close(results[1]);
    ResultCode codes[4] = {};
    const ssize_t got = ::read(results[0], codes, sizeof codes);
    ::close(results[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "could not become nobody";
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof codes)) << "no loopback link listed";
    EXPECT_EQ(codes[0], rc::AccessDenied) << "EnableStatic";
    EXPECT_EQ(codes[1], rc::AccessDenied) << "SetGateways";
    EXPECT_EQ(codes[2], rc::AccessDenied) << "SetDNSServerSearchOrder";
    EXPECT_EQ(codes[3], rc::AccessDenied) << "PutIpv6";
}

} // namespace
} // namespace quillon
