#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace quillon::test {

// Runs a program (a test tool such as `ip`) and returns its standard output; a failure to run
// or a non-zero exit fails the test.
QString Tool(const QStringList& argv);

// Runs this binary again for the current test only, under `wrapper` (a command that runs the
// rest of its arguments), with `variable` set to 1, and takes over its verdict.
void RunCurrentTestUnder(const QStringList& wrapper, const char* variable);

// A machine of the current test's own: fresh user, mount, network and UTS namespaces, a private
// /etc (overlay), /run and /sys, and two veth pairs, qa0/qb0 and qa1/qb1, all up.
class PrivateNetwork {
public:
    // True in the namespaced run of the current test.
    static bool inside();
    // Outside: runs this binary again for the current test under unshare and takes over its
    // verdict.
    static void runCurrentTestInside();

    // Builds the machine; only inside.
    PrivateNetwork();
    // Ends the DHCP clients of the two links, which would keep the namespace alive.
    ~PrivateNetwork();
    PrivateNetwork(const PrivateNetwork&) = delete;
    PrivateNetwork& operator=(const PrivateNetwork&) = delete;

private:
    QTemporaryDir etcLayers_;
};

// A test that runs in a PrivateNetwork. Outside, SetUp runs the test inside and takes over its
// verdict.
class NetSandbox : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // False outside: the test body then returns at once.
    bool inside() const { return network_ != nullptr; }

public:
    static void writeFile(const QString& path, const QByteArray& contents);
    static QString readFile(const QString& path);

private:
    std::unique_ptr<PrivateNetwork> network_;
};

#define QUILLON_IN_SANDBOX()                                                                       \
    do {                                                                                           \
        if (!inside())                                                                             \
            return;                                                                                \
    } while (false)

} // namespace quillon::test
