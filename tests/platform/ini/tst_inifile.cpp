/*
 * Checks an IniFile reader and writer against files the test writes byte for byte into a fresh
 * temporary directory. QtTest runs init before each test and each data row, so every case starts
 * with an empty directory. writeBytes and readBytes bypass IniFile to set up and inspect the raw
 * bytes at path(). The data-driven readString and writeString cases fix the parsing rules
 * (case-blind names, quote stripping, comments, line endings, byte order mark) and the editing
 * rules for writes: only the key's line changes, new keys and sections go to fixed spots, and the
 * file's own line ending is reused. The other tests cover a missing file, rereading after outside
 * changes, and rejected writes that leave the file untouched.
 */
#include "platform/data/errors.h"
#include "platform/ini/inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void readString_data();
    void readString();
    void readMissingFileGivesDefault();
    void readSeesChangesMadeSinceLastRead();

    void writeString_data();
    void writeString();
    void writeCreatesMissingFile();
    void writeToUnwritableLocationThrows();
    void writeRejectsLineBreaks();

private:
    QString path(const QString &name = QStringLiteral("dovra.ini")) const;
    void writeBytes(const QByteArray &content) const;
    QByteArray readBytes() const;

    // Held by pointer so that init can replace the directory for every case.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestIniFile::init()
{
    // Replacing the pointer destroys the previous case's directory, which by default removes it
    // with its files, so no file survives into the next case.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestIniFile::path(const QString &name) const
{
    // With the default name every helper and IniFile use the same file; writeCreatesMissingFile
    // expects it to be the directory's only entry.
    return m_dir->filePath(name);
}

void TestIniFile::writeBytes(const QByteArray &content) const
{
    QFile file(path());
    // WriteOnly truncates, so a second call replaces the whole content, as
    // readSeesChangesMadeSinceLastRead needs. A failed open records a test failure and returns
    // from this helper without writing.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray TestIniFile::readBytes() const
{
    QFile file(path());
    // A missing or unreadable file reads as empty bytes, so comparisons against expected content
    // fail instead of aborting.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestIniFile::readString_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Shared by the rows that follow: two sections, one holding a value with a backslash path.
    const QByteArray config = "[PASSWORD]\npwdstr=secret\n[common]\nbackup_dir=d:\\copy\n";
    QTest::newRow("exact names") << config << "common" << "backup_dir" << "d:\\copy";
    QTest::newRow("names ignore case") << config << "Password" << "PWDSTR" << "secret";
    QTest::newRow("Cyrillic names ignore case")
        << QByteArray("[Пароль]\nКлюч=да\n") << "ПАРОЛЬ" << "ключ" << "да";
    // A key is found only in the section asked for: pwdstr exists, but under [PASSWORD], so
    // reading it from [common] gives the default.
    QTest::newRow("key of another section") << config << "common" << "pwdstr" << "<default>";
    QTest::newRow("missing section") << config << "DB" << "connstr" << "<default>";
    // A key above the first header belongs to no section.
    QTest::newRow("key before any section")
        << QByteArray("connstr=x\n[DB]\n") << "DB" << "connstr" << "<default>";
    QTest::newRow("line without equals sign is no key")
        << QByteArray("[DB]\nconnstr\n") << "DB" << "connstr" << "<default>";
    // A key that is present with nothing after '=' yields the empty string, not the default.
    QTest::newRow("empty value is not the default")
        << QByteArray("[DB]\nconnstr=\n") << "DB" << "connstr" << "";
    // Blanks and tabs are trimmed around the header name, the key and the value, but the blank
    // inside "a b" stays.
    QTest::newRow("blanks around key and value")
        << QByteArray("  [ DB ]  \n\t connstr \t=   a b \t\n") << "DB" << "connstr" << "a b";
    // Trimming happens first, then one enclosing pair of quotes is removed, so the blanks inside
    // the quotes survive.
    QTest::newRow("double quotes removed")
        << QByteArray("[s]\nk= \"  a b  \" \n") << "s" << "k" << "  a b  ";
    QTest::newRow("single quotes removed")
        << QByteArray("[s]\nk='x'\n") << "s" << "k" << "x";
    // Quotes are removed only when both ends carry the same kind.
    QTest::newRow("unmatched quotes kept")
        << QByteArray("[s]\nk=\"x'\n") << "s" << "k" << "\"x'";
    // A value made of a single quote is not a pair with itself, so it is kept.
    QTest::newRow("lone quote kept") << QByteArray("[s]\nk=\"\n") << "s" << "k" << "\"";
    QTest::newRow("only the outer pair removed")
        << QByteArray("[s]\nk=\"\"x\"\"\n") << "s" << "k" << "\"x\"";
    // A line whose first non-blank character is ';' is a comment, so both earlier k lines are
    // skipped.
    QTest::newRow("commented key skipped")
        << QByteArray("[s]\n;k=old\n  ; k=older\nk=new\n") << "s" << "k" << "new";
    // A ';' later in the line is not a comment marker and stays in the value.
    QTest::newRow("semicolon inside a value kept")
        << QByteArray("[s]\nk=a ; b\n") << "s" << "k" << "a ; b";
    QTest::newRow("commented section header")
        << QByteArray(";[s]\nk=x\n") << "s" << "k" << "<default>";
    // No escapes are decoded: the trailing backslash-n stays two characters.
    QTest::newRow("backslashes verbatim")
        << QByteArray("[common]\nbackup_dir=c:\\grontel\\velmoran\\datarexzerv\\n\n")
        << "common" << "backup_dir" << "c:\\grontel\\velmoran\\datarexzerv\\n";
    // The line splits at its first '=', so further '=' signs belong to the value.
    QTest::newRow("value after the first equals sign")
        << QByteArray("[DB]\nconnstr=Provider=SQLite;Data Source=$(FILENAME);\n")
        << "DB" << "connstr" << "Provider=SQLite;Data Source=$(FILENAME);";
    QTest::newRow("Cyrillic value")
        << QByteArray("[s]\nk=Резервная копия\n") << "s" << "k" << "Резервная копия";
    QTest::newRow("first key wins")
        << QByteArray("[s]\nk=first\nk=second\n") << "s" << "k" << "first";
    // Sections are matched case-blind, so [S] is searched as well once the first [s] lacks k.
    QTest::newRow("repeated section searched too")
        << QByteArray("[s]\na=1\n[t]\nk=t\n[S]\nk=second s\n") << "s" << "k" << "second s";
    QTest::newRow("CRLF lines")
        << QByteArray("[s]\r\nk=v\r\nj=w\r\n") << "s" << "k" << "v";
    QTest::newRow("last line without terminator")
        << QByteArray("[s]\nk=v") << "s" << "k" << "v";
    // The UTF-8 byte order mark is skipped at the start of the file.
    QTest::newRow("byte order mark before first section")
        << QByteArray("\xEF\xBB\xBF[s]\nk=v\n") << "s" << "k" << "v";
    // Past the file's start the mark is an ordinary U+FEFF character, so the line is no comment
    // and its key is U+FEFF followed by "; k".
    QTest::newRow("byte order mark starting a later line is part of its key")
        << QByteArray("[s]\n\xEF\xBB\xBF; k=v\n") << "s" << QString(QChar(0xFEFF)) + "; k" << "v";
}

void TestIniFile::readString()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    writeBytes(content);
    // "<default>" is the marker for not found; the empty-value row shows it is never confused with
    // a real empty value.
    QCOMPARE(IniFile(path()).readString(section, key, QStringLiteral("<default>")), expected);
}

void TestIniFile::readMissingFileGivesDefault()
{
    const IniFile ini(path());
    QCOMPARE(ini.readString("PASSWORD", "pwdstr", "qtr48"), QStringLiteral("qtr48"));
    // fileName returns the path as given, even while no file exists there.
    QCOMPARE(ini.fileName(), path());
}

void TestIniFile::readSeesChangesMadeSinceLastRead()
{
    // The object exists before the file does; the test requires each readString to reflect the
    // file's current bytes rather than a copy taken earlier.
    const IniFile ini(path());
    writeBytes("[s]\nk=before\n");
    QCOMPARE(ini.readString("s", "k", ""), QStringLiteral("before"));
    writeBytes("[s]\nk=after\n");
    QCOMPARE(ini.readString("s", "k", ""), QStringLiteral("after"));
}

void TestIniFile::writeString_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // Rewriting drops the blanks around '=' on the changed line only; the leading comment, the
    // blank line and the commented pwdstr under [common] stay byte for byte.
    QTest::newRow("only the key's line changes")
        << QByteArray("; installer's settings\n[PASSWORD]\npwdstr = old\n\n[common]\n"
                      "backup_dir=c:\\x\n  ;pwdstr=commented\n")
        << "PASSWORD" << "pwdstr" << "new"
        << QByteArray("; installer's settings\n[PASSWORD]\npwdstr=new\n\n[common]\n"
                      "backup_dir=c:\\x\n  ;pwdstr=commented\n");
    QTest::newRow("CRLF file keeps CRLF")
        << QByteArray("[a]\r\nk=1\r\n\r\n[b]\r\nk=2\r\n")
        << "b" << "k" << "3"
        << QByteArray("[a]\r\nk=1\r\n\r\n[b]\r\nk=3\r\n");
    // The key's indentation and spelling are kept while the whole old value, trailing "; note"
    // included, is replaced; the unterminated last line stays unterminated.
    QTest::newRow("indentation and key spelling kept")
        << QByteArray("[Common]\n\tBackup_Dir\t= c:\\old ; note\nx=1")
        << "common" << "backup_dir" << "d:\\new"
        << QByteArray("[Common]\n\tBackup_Dir=d:\\new\nx=1");
    QTest::newRow("first of repeated keys changes")
        << QByteArray("[s]\nk=1\nk=2\n") << "s" << "k" << "9"
        << QByteArray("[s]\nk=9\nk=2\n");
    QTest::newRow("new key after the section's last line")
        << QByteArray("[PASSWORD]\npwdstr=x\n\n; next\n[common]\nother=1\n")
        << "common" << "backup_dir" << "/srv/backup"
        << QByteArray("[PASSWORD]\npwdstr=x\n\n; next\n[common]\nother=1\nbackup_dir=/srv/backup\n");
    // A new key follows the section's last non-blank line, so the blank lines before [b] stay
    // between it and the next section.
    QTest::newRow("new key before the blank lines ending the section")
        << QByteArray("[a]\nx=1\n\n\n[b]\n") << "A" << "y" << "2"
        << QByteArray("[a]\nx=1\ny=2\n\n\n[b]\n");
    QTest::newRow("new key in an empty section")
        << QByteArray("[a]\n[b]\n") << "a" << "y" << "2"
        << QByteArray("[a]\ny=2\n[b]\n");
    // The unterminated last line first gets the file's CRLF ending, then the new line follows with
    // CRLF too.
    QTest::newRow("new key after an unterminated last line")
        << QByteArray("[a]\r\nx=1") << "a" << "y" << "2"
        << QByteArray("[a]\r\nx=1\r\ny=2\r\n");
    // The file ends its lines with LF; the trailing CR is kept and an LF is added after it, then
    // the new line uses LF.
    QTest::newRow("new key after a last line ending in a lone CR")
        << QByteArray("[a]\nx=1\r") << "a" << "y" << "2"
        << QByteArray("[a]\nx=1\r\ny=2\n");
    QTest::newRow("new key goes to the first of repeated sections")
        << QByteArray("[a]\nx=1\n[b]\n[a]\nz=3\n") << "a" << "y" << "2"
        << QByteArray("[a]\nx=1\ny=2\n[b]\n[a]\nz=3\n");
    QTest::newRow("new section at the end")
        << QByteArray("[a]\nx=1\n") << "common" << "backup_dir" << "e:\\"
        << QByteArray("[a]\nx=1\n\n[common]\nbackup_dir=e:\\\n");
    // A new section is separated by one blank line, unless the file already ends with one.
    QTest::newRow("new section after a blank last line")
        << QByteArray("[a]\r\nx=1\r\n\r\n") << "b" << "k" << "v"
        << QByteArray("[a]\r\nx=1\r\n\r\n[b]\r\nk=v\r\n");
    QTest::newRow("new section after an unterminated last line")
        << QByteArray("[a]\nx=1") << "b" << "k" << "v"
        << QByteArray("[a]\nx=1\n\n[b]\nk=v\n");
    // An empty file gets the section and key with no leading blank line, ended with LF.
    QTest::newRow("empty file")
        << QByteArray() << "PASSWORD" << "pwdstr" << "qtr48"
        << QByteArray("[PASSWORD]\npwdstr=qtr48\n");
    QTest::newRow("byte order mark kept")
        << QByteArray("\xEF\xBB\xBF[s]\nk=1\n") << "s" << "k" << "2"
        << QByteArray("\xEF\xBB\xBF[s]\nk=2\n");
    QTest::newRow("new key beginning with U+FEFF")
        << QByteArray("[s]\n") << "s" << QString(QChar(0xFEFF)) + "; k" << "v"
        << QByteArray("[s]\n\xEF\xBB\xBF; k=v\n");
    QTest::newRow("Cyrillic value")
        << QByteArray("[PASSWORD]\npwdstr=x\n") << "PASSWORD" << "pwdstr" << "пароль"
        << QByteArray("[PASSWORD]\npwdstr=пароль\n");
    // A value with outer blanks or its own enclosing quotes is wrapped in double quotes, so
    // reading it back, which trims and strips one pair, returns it unchanged.
    QTest::newRow("outer blanks kept by quoting")
        << QByteArray("[s]\nk=1\n") << "s" << "k" << " a "
        << QByteArray("[s]\nk=\" a \"\n");
    QTest::newRow("quoted value kept by quoting")
        << QByteArray("[s]\nk=1\n") << "s" << "k" << "'a'"
        << QByteArray("[s]\nk=\"'a'\"\n");
    QTest::newRow("empty value")
        << QByteArray("[s]\nk=1\n") << "s" << "k" << ""
        << QByteArray("[s]\nk=\n");
}

void TestIniFile::writeString()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    writeBytes(before);
    IniFile ini(path());
    ini.writeString(section, key, value);
    QCOMPARE(readBytes(), after);
    // The same object then reads the value back, so each row is also a round trip through the
    // parsing rules.
    QCOMPARE(ini.readString(section, key, QStringLiteral("<default>")), value);
}

void TestIniFile::writeCreatesMissingFile()
{
    IniFile ini(path());
    ini.writeString("common", "backup_dir", "c:\\grontel\\velmoran\\datarexzerv");
    QCOMPARE(readBytes(), QByteArray("[common]\nbackup_dir=c:\\grontel\\velmoran\\datarexzerv\n"));
    // Only the ini file is created; no temporary or backup file is left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"dovra.ini"});
}

void TestIniFile::writeToUnwritableLocationThrows()
{
    // Below a plain file no directory can exist, whoever runs the test.
    writeBytes("[s]\nk=1\n");
    // The parent path is the ini file written just above, so no directory can be created there.
    const QString unwritable = path() + "/dovra.ini";
    IniFile ini(unwritable);
    try {
        ini.writeString("s", "k", "2");
        QFAIL("no error for an unwritable file");
    } catch (const AppError &error) {
        QVERIFY2(error.message().contains(unwritable), qPrintable(error.message()));
        QVERIFY2(error.message().startsWith("Не удалось записать"), qPrintable(error.message()));
    }
    // A failed write leaves the existing file as it was.
    QCOMPARE(readBytes(), QByteArray("[s]\nk=1\n"));
}

void TestIniFile::writeRejectsLineBreaks()
{
    writeBytes("[s]\nk=1\n");
    IniFile ini(path());
    // A line break in the value would add the line "[t]" as a new section; one in the section name
    // is rejected the same way, and neither call alters the file.
    QVERIFY_THROWS_EXCEPTION(AppError, ini.writeString("s", "k", "2\n[t]\nk=3"));
    QVERIFY_THROWS_EXCEPTION(AppError, ini.writeString("s\r", "k", "2"));
    QCOMPARE(readBytes(), QByteArray("[s]\nk=1\n"));
}

// Runs the test under a non-GUI application object, since nothing here needs widgets.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
