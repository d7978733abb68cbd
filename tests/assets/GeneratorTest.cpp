// The committed pictures are exactly what the generator draws today.
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList filesUnder(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// PNG files are compared by what they hold (format, size, every pixel), so that another zlib's
// way of packing the same picture is no difference; every other file byte for byte.
bool same(const QString& a, const QString& b) {
    if (!a.endsWith(QLatin1String(".png")))
        return contents(a) == contents(b);
    const QImage x(a), y(b);
    return !x.isNull() && x.format() == y.format() && x.colorTable() == y.colorTable() && x == y;
}

TEST(Generator, CommittedFilesMatchAFreshRun) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QString sheet = out.filePath(QStringLiteral("sheet.png"));
    const QString generated = out.filePath(QStringLiteral("assets"));
    QProcess gen;
    gen.start(QStringLiteral(ZORVIKI_PICTUREGEN), {generated, QStringLiteral("--sheet"), sheet});
    ASSERT_TRUE(gen.waitForFinished(120000));
    ASSERT_EQ(gen.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();

    const QString committed = QStringLiteral(ZORVIKI_ASSETS_DIR);
    const QStringList made = filesUnder(generated);
    ASSERT_FALSE(made.isEmpty());
    for (const QString& file : made) {
        EXPECT_TRUE(same(generated + QLatin1Char('/') + file, committed + QLatin1Char('/') + file))
            << file.toStdString() << " differs from the generator's output: rerun "
            << "zorviki_picturegen assets --sheet docs/pictures.png and commit";
    }
    // Nothing generated lies in the tree that the generator no longer makes.
    for (const QString& sub : {QStringLiteral("pictures"), QStringLiteral("icons")})
        for (const QString& file : filesUnder(committed + QLatin1Char('/') + sub))
            EXPECT_TRUE(made.contains(sub + QLatin1Char('/') + file)) << file.toStdString();
    EXPECT_TRUE(same(sheet, QStringLiteral(ZORVIKI_SHEET))) << "docs/pictures.png is out of date";
}

TEST(Generator, TwoRunsWriteTheSameBytes) {
    QTemporaryDir a, b;
    for (const QTemporaryDir* dir : {&a, &b}) {
        QProcess gen;
        gen.start(QStringLiteral(ZORVIKI_PICTUREGEN), {dir->path()});
        ASSERT_TRUE(gen.waitForFinished(120000));
        ASSERT_EQ(gen.exitCode(), 0);
    }
    const QStringList files = filesUnder(a.path());
    EXPECT_EQ(files, filesUnder(b.path()));
    for (const QString& file : files)
        EXPECT_EQ(QCryptographicHash::hash(contents(a.filePath(file)), QCryptographicHash::Sha256),
                  QCryptographicHash::hash(contents(b.filePath(file)), QCryptographicHash::Sha256))
            << file.toStdString();
}

} // namespace
