#include "files/FileReplacement.h"
#include "files/OwnFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace quillon {
namespace {

// The restore watcher reads the pending file while the program replaces and at last removes it:
// neither may fail because the other has the file open at that moment.
TEST(OwnFileSharing, AReaderNeverStopsAReplacementOrARemoval)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const OwnFolder folder = OwnFolder::Open(dir.path());
    ASSERT_TRUE(folder.ok());
    ASSERT_TRUE(folder.replace("pending.json", "0").ok());

    std::atomic<bool> stop = false;
    std::atomic<int> reads = 0;
    std::thread reader([&] {
        QByteArray contents;
        // A read may fail while the file is being removed, as if it were gone already.
        while (!stop) {
            folder.read("pending.json", contents);
            ++reads;
        }
    });
    for (int n = 1; n <= 60; ++n) {
        const FileOutcome outcome = folder.replace("pending.json", QByteArray::number(n));
        EXPECT_TRUE(outcome.ok()) << n << ": " << outcome.reason.toStdString();
    }
    while (reads < 100)
        std::this_thread::yield();
    folder.remove("pending.json");
    const bool gone = !QFile::exists(folder.filePath("pending.json"));
    stop = true;
    reader.join();
    EXPECT_TRUE(gone) << "the removal failed while the file was being read";
}

} // namespace
} // namespace quillon
