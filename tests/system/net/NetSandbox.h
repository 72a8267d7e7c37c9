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

// A test that runs in a namespace of its own. Outside, SetUp starts this binary again for the
// same test under `unshare -rmn` and takes over its verdict; inside, it mounts a private /etc
// (overlay), /run and /sys, and makes two veth pairs, qa0/qb0 and qa1/qb1, both up.
class NetSandbox : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // False outside: the test body then returns at once.
    bool inside() const { return inside_; }

public:
    static void writeFile(const QString& path, const QByteArray& contents);
    static QString readFile(const QString& path);

private:
    bool inside_ = false;
    std::unique_ptr<QTemporaryDir> etcLayers_;
};

#define QUILLON_IN_SANDBOX()                                                                       \
    do {                                                                                           \
        if (!inside())                                                                             \
            return;                                                                                \
    } while (false)

} // namespace quillon::test
