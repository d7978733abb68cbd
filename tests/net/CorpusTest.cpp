// The fuzzer's corpus: one frame of each message (valid-*, written by peer.py corpus) and what the
// fuzzer found. Each file goes through the frame reader and both decoders: no crash, no hang; the
// valid ones decode without a fault.
#include "net/Codec.h"
#include "net/Frames.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kCorpus = ZORVIKI_NET_CORPUS;

TEST(NetCorpus, DecodesEveryFileCleanly) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 17u) << kCorpus;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        QFile f(QString::fromStdString(file.string()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray input = f.readAll();
        net::FrameReader reader;
        int frames = 0;
        int faults = 0;
        for (qsizetype at = 0; at < input.size() && !reader.oversized();) {
            at += reader.add(QByteArrayView(input).sliced(at));
            if (reader.ready()) {
                const QByteArray body = reader.take();
                ++frames;
                // An admission body or one after admission: one of the two must take it.
                const bool admission =
                    std::holds_alternative<net::Message>(net::decodeHandshake(body));
                const bool later = std::holds_alternative<net::Message>(net::decode(body));
                faults += !admission && !later;
            }
        }
        if (file.filename().string().rfind("valid-", 0) == 0) {
            EXPECT_EQ(frames, 1);
            EXPECT_EQ(faults, 0);
            EXPECT_FALSE(reader.oversized());
        }
    }
}

} // namespace
