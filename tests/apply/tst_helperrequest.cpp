// SPDX-License-Identifier: GPL-3.0-or-later
// The helper's request parsing, every refusal it can give before touching a file, and where the links of a
// hosts file lead: the helper's own code, in process, on small inputs and a temporary folder (as root).
#include "HostsTarget.h"
#include "Request.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using HelperProtocol::Answer;

// QTest keeps the cells of a data table by their meta-type, so Answer has to be known to Qt's type
// system for the Answer columns and QFETCH below.
Q_DECLARE_METATYPE(Answer)

namespace {

// Builds the wire format: both lengths in bytes as decimal numbers, one space, a line feed, then
// the two bodies with nothing between them. request("a\nb\n", "c\n") gives "4 2\na\nb\nc\n". The
// lengths are taken from the bodies, so rows that need a broken header or a wrong length spell the
// bytes out or append to the result.
QByteArray request(const QByteArray &loaded, const QByteArray &text)
{
    return QByteArray::number(loaded.size()) + ' ' + QByteArray::number(text.size()) + '\n' + loaded + text;
}

// Passes the size explicitly, so that NUL bytes inside the request do not end it early. The view
// borrows the array's memory: the array must outlive it, as the fetched input does in both
// callers.
std::string_view view(const QByteArray &bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

} // namespace

// The parser tests come in pairs: accepted() expects a Request with the exact bytes, refused() one
// particular Answer. target() then builds a small folder tree for each row and checks which file
// resolveTarget opens, or why it refuses.
class TestHelperRequest : public QObject {
    Q_OBJECT
private slots:
    void accepted_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("loaded");
        QTest::addColumn<QByteArray>("written");
        const QByteArray old = "127.0.0.1 localhost\n";
        QTest::newRow("text with its line feed") << request(old, "10.0.0.5 a.test\n") << old << "10.0.0.5 a.test\n"_ba;
        // The 15 bytes sent come out as 16: the line feed is added while parsing, so the announced
        // length does not include it.
        QTest::newRow("text without a final line feed gets one")
            << request(old, "10.0.0.5 a.test") << old << "10.0.0.5 a.test\n"_ba;
        // The header here is "20 0": a length of zero is valid, and the added line feed is then
        // the whole text.
        QTest::newRow("empty text is one line feed") << request(old, "") << old << "\n"_ba;
        QTest::newRow("nothing loaded (an empty file)") << request("", "a\n") << QByteArray() << "a\n"_ba;
        // The _ba literal keeps all four bytes, including the NUL in the middle. Neither that NUL
        // nor the invalid UTF-8 is refused here, because those checks concern the new text and not
        // the loaded bytes.
        QTest::newRow("loaded bytes need not be UTF-8") << request("\xFF\xFE\0x"_ba, "a\n") << "\xFF\xFE\0x"_ba
                                                        << "a\n"_ba;
        // The upper edge of the size limit. 199,999 bytes pass although the added line feed makes
        // them 200,000, while refused_data() shows that 200,000 bytes sent are too many.
        QTest::newRow("199,999 bytes, written as 200,000")
            << request(old, QByteArray(199'999, '#')) << old << QByteArray(199'999, '#') + '\n';
        // The second character is U+10FFFF, the last code point there is; its neighbour F4 90 80
        // 80 is among the refusals.
        QTest::newRow("four-byte characters") << request(old, "# \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF\n") << old
                                              << "# \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF\n"_ba;
        // The bodies are split by the announced lengths, 4 and 2, and not by searching for line
        // feeds.
        QTest::newRow("a line feed inside the loaded bytes is not the header's")
            << request("a\nb\n", "c\n") << "a\nb\n"_ba
            << "c\n"_ba;
    }

    void accepted()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, loaded);
        QFETCH(QByteArray, written);
        // The result is a variant of Request or Answer. The alternative is checked first because
        // QVERIFY2 leaves the test on failure, whereas std::get on the wrong alternative would
        // throw.
        const auto parsed = Helper::parseRequest(view(input));
        QVERIFY2(std::holds_alternative<Helper::Request>(parsed), "the request must be accepted");
        const Helper::Request &accepted = std::get<Helper::Request>(parsed);
        QCOMPARE(QByteArray::fromStdString(accepted.loaded), loaded);
        QCOMPARE(QByteArray::fromStdString(accepted.text), written);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<Answer>("answer");
        const QByteArray old = "127.0.0.1 localhost\n";
        QTest::newRow("empty input") << QByteArray() << Answer::Malformed;
        QTest::newRow("no header line") << "127.0.0.1 localhost"_ba << Answer::Malformed;
        QTest::newRow("one number") << "5\nhello"_ba << Answer::Malformed;
        // From here to the sign, and again for the carriage return, the header announces 1 + 1
        // bytes and "ab" delivers them. The lengths are right, so only the header's spelling can
        // cause the refusal.
        QTest::newRow("two spaces") << "1  1\nab"_ba << Answer::Malformed;
        QTest::newRow("a tab instead of the space") << "1\t1\nab"_ba << Answer::Malformed;
        QTest::newRow("a leading zero") << "01 1\nab"_ba << Answer::Malformed;
        QTest::newRow("a sign") << "+1 1\nab"_ba << Answer::Malformed;
        QTest::newRow("a negative length") << "-1 1\nab"_ba << Answer::Malformed;
        QTest::newRow("letters") << "a b\nab"_ba << Answer::Malformed;
        QTest::newRow("a carriage return in the header") << "1 1\r\nab"_ba << Answer::Malformed;
        QTest::newRow("eleven digits") << "10000000000 1\na"_ba << Answer::Malformed;
        QTest::newRow("header longer than any valid one") << QByteArray(30, ' ') + "\n" << Answer::Malformed;
        // Ten bytes are announced and eight arrive.
        QTest::newRow("body shorter than announced") << "5 5\nabcdefgh"_ba << Answer::Malformed;
        // A single byte after an otherwise valid request spoils it: what follows the announced
        // bodies is refused and not ignored.
        QTest::newRow("body longer than announced") << request(old, "a\n") + "x" << Answer::Malformed;
        // 67,108,865 is 64 × 1024 × 1024 + 1.
        QTest::newRow("loaded file beyond what the helper reads") << "67108865 1\na"_ba << Answer::Malformed;
        QTest::newRow("200,000 bytes") << request(old, QByteArray(200'000, '#')) << Answer::TooLarge;
        // No body follows, yet the answer is TooLarge and not Malformed. The announced text length
        // must therefore be judged before the body's length is compared with the header.
        QTest::newRow("200,000 bytes announced, refused before the body") << "0 200000\n"_ba << Answer::TooLarge;
        // The limit counts bytes, not characters: 100,000 × 2 = 200,000.
        QTest::newRow("100,000 two-byte characters")
            << request(old, QByteArray("\xC3\xA9").repeated(100'000)) << Answer::TooLarge;
        QTest::newRow("a lone continuation byte") << request(old, "a \x80 b\n") << Answer::NotUtf8;
        // C0 AF would decode to 2F, a slash, if overlong forms were let through; E0 80 AF in the
        // next row is the same character in three bytes.
        QTest::newRow("an overlong form of a slash") << request(old, "\xC0\xAF\n") << Answer::NotUtf8;
        QTest::newRow("an overlong three-byte form") << request(old, "\xE0\x80\xAF\n") << Answer::NotUtf8;
        // ED A0 80 would be U+D800, a UTF-16 surrogate, which UTF-8 may not encode.
        QTest::newRow("a surrogate") << request(old, "\xED\xA0\x80\n") << Answer::NotUtf8;
        // F4 90 80 80 would be U+110000, one past the last code point.
        QTest::newRow("beyond U+10FFFF") << request(old, "\xF4\x90\x80\x80\n") << Answer::NotUtf8;
        // E6 announces three bytes and only two are there. No line feed follows, so the end of the
        // text itself has to be noticed as the end of the sequence.
        QTest::newRow("a sequence cut at the end") << request(old, "a\xE6\x97") << Answer::NotUtf8;
        QTest::newRow("a byte that never starts a sequence") << request(old, "\xFF\n") << Answer::NotUtf8;
        // NUL is valid UTF-8, hence an answer of its own. The _ba suffix matters here: a plain
        // literal would be cut at the NUL when converted to a QByteArray.
        QTest::newRow("a NUL character") << request(old, "a\0b\n"_ba) << Answer::HasNul;
        QTest::newRow("a NUL character at the end") << request(old, "a\n\0"_ba) << Answer::HasNul;
    }

    void refused()
    {
        QFETCH(QByteArray, input);
        QFETCH(Answer, answer);
        const auto parsed = Helper::parseRequest(view(input));
        QVERIFY2(std::holds_alternative<Answer>(parsed), "the request must be refused");
        QCOMPARE(std::get<Answer>(parsed), answer);
    }

    // Where the hosts file leads, in a temporary folder standing for /etc; `expected` is the file worked on,
    // relative to that folder, or empty when the answer is a refusal. Every folder on the way must be root's
    // alone, so the folder is made as root under /run.
    void target_data()
    {
        // `link` is what the hosts entry points to: empty makes it a plain file, "-" leaves it
        // out, and {etc} and {out} stand for the row's temporary folders. `unsafe` is "owner" or
        // "mode", a space, and the path under etc to spoil.
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("unsafe");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<Answer>("refusal");
        // Where `expected` is filled in, Written merely fills the column: target() compares the
        // refusal only when `expected` is empty.
        QTest::newRow("a plain file") << QString() << QString() << u"hosts"_s << Answer::Written;
        QTest::newRow("a link to a file beside it")
            << u"hosts.real"_s << QString() << u"hosts.real"_s << Answer::Written;
        QTest::newRow("an absolute link inside")
            << u"{etc}/hosts.real"_s << QString() << u"hosts.real"_s << Answer::Written;
        QTest::newRow("a link into a subfolder") << u"sub/hosts"_s << QString() << u"sub/hosts"_s << Answer::Written;
        QTest::newRow("a link down and back up")
            << u"sub/../hosts.real"_s << QString() << u"hosts.real"_s << Answer::Written;
        QTest::newRow("a chain of links inside") << u"chain"_s << QString() << u"hosts.real"_s << Answer::Written;
        QTest::newRow("a link outside") << u"{out}/hosts"_s << QString() << QString() << Answer::LinkOutsideEtc;
        QTest::newRow("a link out through ..")
            << u"../outside/hosts"_s << QString() << QString() << Answer::LinkOutsideEtc;
        // The folder's path begins with the same characters as etc, so a comparison of bare string
        // prefixes would wrongly take it for something inside.
        QTest::newRow("a link into a folder whose name starts like it")
            << u"{etc}-other/hosts"_s << QString() << QString() << Answer::LinkOutsideEtc;
        // The first link stays inside the folder and only the second leaves it, so the check has
        // to hold for the end of the chain.
        QTest::newRow("a chain that ends outside")
            << u"to-outside"_s << QString() << QString() << Answer::LinkOutsideEtc;
        QTest::newRow("a link to the folder itself") << u"."_s << QString() << QString() << Answer::NotAFile;
        QTest::newRow("a link to a FIFO") << u"fifo"_s << QString() << QString() << Answer::NotAFile;
        QTest::newRow("a link that leads nowhere") << u"missing"_s << QString() << QString() << Answer::Conflict;
        QTest::newRow("no file at all") << u"-"_s << QString() << QString() << Answer::Conflict;
        QTest::newRow("a link into a folder another user owns")
            << u"sub/hosts"_s << u"owner sub"_s << QString() << Answer::UnsafePath;
        QTest::newRow("a link into a folder its group can write to")
            << u"sub/hosts"_s << u"mode sub"_s << QString() << Answer::UnsafePath;
        // hosts and the file at the end belong to root; only the link between them has another
        // owner, and that is enough for a refusal.
        QTest::newRow("a link another user owns") << u"chain"_s << u"owner chain"_s << QString() << Answer::UnsafePath;
        QTest::newRow("a plain file in a folder others can write to")
            << QString() << u"mode ."_s << QString() << Answer::UnsafePath;
    }

    void target()
    {
        QFETCH(QString, link);
        QFETCH(QString, unsafe);
        QFETCH(QString, expected);
        QFETCH(Answer, refusal);
        if (geteuid() != 0)
            QSKIP("the folders on the way must belong to root: this needs root");
        QTemporaryDir dir(u"/run/vandrell-target-XXXXXX"_s);
        QVERIFY(dir.isValid());
        // Gives the owner full access and others read and search. Nobody but the owner gets a
        // write bit, as the folders on the way require.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::ExeOther));
        // Canonical, so that the path handed to resolveTarget has no links of its own and the only
        // ones followed are those made below.
        const QString etc = QDir(dir.path()).canonicalPath() + u"/etc"_s;
        const QString outside = dir.filePath(u"outside"_s);
        for (const QString &folder : {etc + u"/sub"_s, outside, etc + u"-other"_s})
            QVERIFY(QDir().mkpath(folder));
        // Each place a row may link to outside etc really holds a file, so a LinkOutsideEtc answer
        // cannot be confused with a missing target.
        for (const QString &file :
             {etc + u"/hosts.real"_s, etc + u"/sub/hosts"_s, outside + u"/hosts"_s, etc + u"-other/hosts"_s}) {
            QFile created(file);
            QVERIFY(created.open(QIODevice::WriteOnly));
        }
        // A relative target is stored as written and read from the link's own folder, so chain
        // leads to etc/hosts.real.
        QVERIFY(QFile::link(u"hosts.real"_s, etc + u"/chain"_s));
        QVERIFY(QFile::link(outside + u"/hosts"_s, etc + u"/to-outside"_s));
        QCOMPARE(mkfifo(QFile::encodeName(etc + u"/fifo"_s).constData(), 0644), 0);
        if (link.isEmpty()) {
            QFile plain(etc + u"/hosts"_s);
            QVERIFY(plain.open(QIODevice::WriteOnly));
        } else if (link != u"-") {
            const QString to = QString(link).replace(u"{etc}"_s, etc).replace(u"{out}"_s, outside);
            QVERIFY(QFile::link(to, etc + u"/hosts"_s));
        }
        // Done last, once the tree is complete. The path is whatever follows the first space:
        // "owner sub" spoils etc/sub, and "mode ." spoils etc itself.
        if (!unsafe.isEmpty()) {
            const QByteArray path = QFile::encodeName(etc + u'/' + unsafe.section(u' ', 1));
            // lchown changes the link itself, where chown would follow chain and change hosts.real
            // instead. The other branch sets 0775, which adds the group's write bit.
            if (unsafe.startsWith(u"owner"_s))
                QCOMPARE(lchown(path.constData(), 65534, 65534), 0);
            else
                QCOMPARE(chmod(path.constData(), 0775), 0);
        }

        const auto resolved = Helper::resolveTarget(etc.toStdString(), "hosts");
        if (expected.isEmpty()) {
            QVERIFY2(std::holds_alternative<Helper::Outcome>(resolved), "the target must be refused");
            QCOMPARE(std::get<Helper::Outcome>(resolved).answer, refusal);
        } else {
            QVERIFY2(std::holds_alternative<Helper::Target>(resolved), "the target must be found");
            const Helper::Target &found = std::get<Helper::Target>(resolved);
            // The name is that of the file finally reached, without its folders: "hosts" for
            // sub/hosts, and "hosts.real" when hosts is a link to it.
            QCOMPARE(QString::fromStdString(found.name), expected.section(u'/', -1));
            QVERIFY2(isSameFile(found.file.get(), etc + u'/' + expected), "the descriptor must be the expected file");
            QVERIFY2(isSameFile(found.folder.get(), QFileInfo(etc + u'/' + expected).path()),
                     "the folder's descriptor must be the expected file's folder");
        }
    }

private:
    // Device and inode together identify a file, so this compares the open descriptor with the
    // file itself and not with a path. lstat does not follow links: a descriptor can't pass by way
    // of a link standing at the expected path. If either call fails the answer is false.
    static bool isSameFile(int fd, const QString &path)
    {
        struct stat byDescriptor {};
        struct stat byPath {};
        return fstat(fd, &byDescriptor) == 0 && lstat(QFile::encodeName(path).constData(), &byPath) == 0 &&
               byDescriptor.st_dev == byPath.st_dev && byDescriptor.st_ino == byPath.st_ino;
    }
};

QTEST_GUILESS_MAIN(TestHelperRequest)
#include "tst_helperrequest.moc"
