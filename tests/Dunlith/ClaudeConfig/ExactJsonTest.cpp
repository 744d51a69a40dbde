// The exact reader's values: numbers read alike in every locale, keys told apart by their
// bytes, and a member set to the text it holds left as it was.
#include "ClaudeConfig/ExactJson.h"

#include "Common/QtPrinters.h"

#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>

namespace {

// While it lives, the C library reads and writes numbers as in France ("0,75"), as it
// does in a program Qt started in a French session. The locale is built from the system's
// sources into a folder of the test's own.
class FrenchNumbers
{
public:
    FrenchNumbers()
    {
        QFile definition(m_folder.filePath(QStringLiteral("numbers")));
        if (!definition.open(QIODevice::WriteOnly) || definition.write("LC_NUMERIC\ncopy \"fr_FR\"\nEND LC_NUMERIC\n") < 0)
            return;
        definition.close();
        // It warns of every category the definition leaves out.
        QProcess localedef;
        localedef.setStandardErrorFile(QProcess::nullDevice());
        localedef.start(QStringLiteral("localedef"), {QStringLiteral("--force"), QStringLiteral("-i"), definition.fileName(),
                                                      QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                                      m_folder.filePath(QStringLiteral("fr_FR.UTF-8"))});
        localedef.waitForFinished(-1);
        ::setenv("LOCPATH", QFile::encodeName(m_folder.path()).constData(), 1);
        m_active = std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr;
    }
    ~FrenchNumbers()
    {
        std::setlocale(LC_NUMERIC, "C");
        ::unsetenv("LOCPATH");
    }
    FrenchNumbers(const FrenchNumbers &) = delete;
    FrenchNumbers &operator=(const FrenchNumbers &) = delete;

    // The locale is in force: the C library's own reader stops at the point of "0.75".
    bool active() const { return m_active && std::strtod("0.75", nullptr) == 0.0; }

private:
    QTemporaryDir m_folder;
    bool m_active = false;
};

ExactJson parsed(const QByteArray &text)
{
    auto value = ExactJson::parse(text);
    EXPECT_TRUE(value) << text.constData();
    return value ? std::move(*value) : ExactJson::object();
}

} // namespace

TEST(ExactJson, numbersReadTheSameInEveryLocale)
{
    const FrenchNumbers french;
    ASSERT_TRUE(french.active()) << "localedef could not build the French number format";
    struct Case { const char *number; double value; };
    const Case cases[] = {{"0.75", 0.75}, {"2.5", 2.5}, {"-1.25e2", -125.0}, {"1e400", HUGE_VAL}, {"1e-400", 0.0}};
    for (const Case &c : cases) {
        const ExactJson object = parsed(QByteArray("{\"n\": ") + c.number + "}");
        EXPECT_EQ(object.toQJson()[QStringLiteral("n")].toDouble(), c.value) << c.number;
    }
}

// Keys that are not valid UTF-8 all read as U+FFFD (one for each broken or cut short
// sequence), as the Claude programs read them: each keeps its own member, in the order of
// the file, so that the written form gives back every one of them and the last one written
// still counts.
TEST(ExactJson, keysThatReadAlikeKeepTheOrderOfTheFile)
{
    struct Case { QByteArray text; QByteArray written; int value; };
    const Case cases[] = {
        {"{\"k\xff\": 1, \"k\xfe\": 2, \"caf\\u00e9\": 3, \"caf\xc3\xa9\": 4}",
         "{\n    \"caf\xc3\xa9\": 4,\n    \"k\xff\": 1,\n    \"k\xfe\": 2\n}\n", 2},
        {"{\"k\xfe\": 1, \"k\xff\": 2}", "{\n    \"k\xfe\": 1,\n    \"k\xff\": 2\n}\n", 2},
        {"{\"k\xff\": 1, \"k\xfe\": 2, \"k\xff\": 3}", "{\n    \"k\xfe\": 2,\n    \"k\xff\": 3\n}\n", 3},
        // A character cut short reads as one U+FFFD, whatever of it is left.
        {"{\"k\xe2\x82\": 1, \"k\xff\": 2}", "{\n    \"k\xe2\x82\": 1,\n    \"k\xff\": 2\n}\n", 2},
        {"{\"k\xf0\x9f\x98\": 1, \"k\xe2\": 2}", "{\n    \"k\xf0\x9f\x98\": 1,\n    \"k\xe2\": 2\n}\n", 2},
    };
    const QString readsAs = QStringLiteral("k\uFFFD");
    for (const Case &c : cases) {
        const ExactJson object = parsed(c.text);
        EXPECT_EQ(object.toIndentedJson(), c.written) << c.text.constData();
        EXPECT_EQ(object.toQJson()[readsAs].toInt(), c.value) << c.text.constData();
        ASSERT_NE(object.member(readsAs), nullptr);
        EXPECT_EQ(object.member(readsAs)->toQJson().toInt(), c.value) << c.text.constData();
    }
}

// A key is named as it reads: a key written with bytes that are not UTF-8, or with an escaped
// surrogate that has no partner, is found, changed and removed under the text it reads as.
TEST(ExactJson, keysThatAreNotUnicodeAreNamedAsTheyRead)
{
    const QString replaced = QStringLiteral("k\uFFFD");
    const QString lone = QString(1, QChar(0xD800));
    ExactJson object = parsed("{\"k\xff\": 1, \"\\ud800\": 2, \"k\xfe\": 3, \"\\udc00x\": 4}");

    ASSERT_NE(object.member(lone), nullptr);
    EXPECT_EQ(object.member(lone)->toQJson().toInt(), 2);
    EXPECT_TRUE(object.setMember(lone, ExactJson::boolean(true)));
    EXPECT_TRUE(object.removeMember(replaced));
    EXPECT_FALSE(object.removeMember(replaced));
    EXPECT_EQ(object.toIndentedJson(), QByteArray("{\n    \"\\ud800\": true,\n    \"\\udc00x\": 4\n}\n"));

    // A new key of that kind is written so that it reads back as the same text.
    EXPECT_TRUE(object.removeMember(lone));
    EXPECT_TRUE(object.setMember(QString(1, QChar(0xDBFF)) + QChar(0xD800), ExactJson::boolean(false)));
    EXPECT_EQ(object.toIndentedJson(), QByteArray("{\n    \"\\udbff\\ud800\": false,\n    \"\\udc00x\": 4\n}\n"));
    EXPECT_EQ(parsed(object.toIndentedJson()), object);
}

// A U+FEFF that begins a key, or follows an escape in it, is part of the key.
TEST(ExactJson, aLeadingUPlusFEFFIsPartOfTheText)
{
    struct Case { QByteArray text; QStringList keys; };
    const Case cases[] = {
        {"{\"\xEF\xBB\xBF" "a\": 1, \"a\": 2}", {QStringLiteral("a"), QStringLiteral("\uFEFFa")}},
        {"{\"\\ufeffa\": 1, \"a\": 2}", {QStringLiteral("a"), QStringLiteral("\uFEFFa")}},
        {"{\"\\n\xEF\xBB\xBF" "a\": 1, \"\\na\": 2}", {QStringLiteral("\na"), QStringLiteral("\n\uFEFFa")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parsed(c.text).toQJson().toObject().keys(), c.keys) << c.text.constData();
}

TEST(ExactJson, settingTheTextAMemberHoldsChangesNothing)
{
    ExactJson object = parsed(R"({"on": true, "servers": {"a": {"args": [], "command": "/x"}}})");
    ExactJson server = ExactJson::object();
    server.setMember(QStringLiteral("command"), ExactJson::string(QStringLiteral("/x")));
    server.setMember(QStringLiteral("args"), ExactJson::array());

    EXPECT_FALSE(object.setMember(QStringLiteral("on"), ExactJson::boolean(true)));
    EXPECT_FALSE(object.objectMember(QStringLiteral("servers")).setMember(QStringLiteral("a"), server));
    EXPECT_TRUE(object.setMember(QStringLiteral("on"), ExactJson::boolean(false)));
    EXPECT_TRUE(object.setMember(QStringLiteral("new"), ExactJson::boolean(false)));
}
