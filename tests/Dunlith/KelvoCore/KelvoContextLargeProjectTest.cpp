// The context of a project of 10,000 memories, compared with the documents the builder gave
// before it was made faster: a change of any byte, count or estimate shows here.
#include "KelvoCore/KelvoContext.h"
#include "StoreFixture.h"

#include <QCryptographicHash>

#include <array>
#include <random>

namespace {

constexpr int memoryCount = 10'000;

// Mostly plain words, with characters that take the slow ways through the grapheme count:
// a combining accent, a precomposed one, letters of another script, an emoji sequence, a
// flag, and a line break of each kind inside a text.
constexpr std::array words {
    u"cart", u"checkout", u"login", u"cache", u"query", u"layout", u"token", u"session", u"build", u"retry",
    u"schema", u"index", u"caf\u00e9", u"cafe\u0301", u"\u65e5\u672c\u8a9e", u"\U0001F469\u200D\U0001F4BB",
    u"\U0001F1EB\U0001F1F7", u"na\u00efve", u"line\nbreak", u"windows\r\nline"};

// Stored texts as the store writes them, and a few it does not know, which read as a note
// and as inferred.
constexpr std::array kinds {"architecture", "decision", "module", "feature", "task", "issue", "note", "file", "widget"};
constexpr std::array grades {"verified", "needs_review", "inferred", "outdated", "sure"};
constexpr std::array<const char *, 4> statuses {nullptr, "open", "in_progress", "done"};

// Draws from a fixed seed without the standard distributions, whose results differ between
// standard libraries.
class Draw
{
public:
    explicit Draw(unsigned seed) : m_random(seed) {}
    int below(int count) { return int(m_random() % unsigned(count)); }
    template <typename T, size_t size>
    T pick(const std::array<T, size> &list) { return list[size_t(below(int(size)))]; }
    QString sentence(int count)
    {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list.append(QString::fromUtf16(pick(words)));
        return list.join(QLatin1Char(' '));
    }

private:
    std::mt19937 m_random;
};

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString sha256(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

class LargeProjectContextTest : public StoreFixture
{
protected:
    KelvoProject project = store.setupProject("Large", QString("/src/large"), "A project of many memories.").project;

    // Memories of every kind, grade and task state, some updated in the same millisecond
    // (so the store's order decides between them), bodies blank, padded or several lines
    // long, a few archived or of another project; written straight into the file, as
    // remember() with a chosen id looks through the whole search table each time.
    void SetUp() override
    {
        const QString other = store.setupProject("Other", std::nullopt, {}).project.id;
        Draw draw(54);
        double updated = 1'700'000'000;
        const std::array steps {0.0, 0.0004, 0.5, 1.0};
        QStringList sql {"BEGIN"};
        for (int i = 0; i < memoryCount; ++i) {
            updated += draw.pick(steps);
            const QString id = QString("%1-memory").arg(i, 6, 10, QLatin1Char('0'));
            const QString padding = draw.below(10) == 0 ? QStringLiteral("\n  ") : QString();
            const QString title = draw.sentence(1 + draw.below(6)).trimmed();
            const QString body = padding + draw.sentence(draw.below(61)) + padding;
            const char *status = draw.pick(statuses);
            const int place = draw.below(100);
            const QString owner = place == 0 ? "NULL" : quoted(place == 1 ? other : project.id);
            sql << QString("INSERT INTO nodes (id, project_id, kind, title, body, reliability, task_status, source, "
                           "created_at, updated_at, archived) VALUES (%1, %2, '%3', %4, %5, '%6', %7, 'kelvo-ai', %8, %8, %9)")
                       .arg(quoted(id), owner, QLatin1String(draw.pick(kinds)), quoted(title), quoted(body),
                            QLatin1String(draw.pick(grades)), status ? quoted(QLatin1String(status)) : "NULL")
                       .arg(updated, 0, 'f', 4)
                       .arg(place == 2 ? 1 : 0)
                << QString("INSERT INTO nodes_fts (node_id, title, body) VALUES (%1, %2, %3)")
                       .arg(quoted(id), quoted(title), quoted(body));
        }
        sql << "COMMIT";
        RawDatabase(path).exec(sql.join(";\n"));
        for (const char *summary : {"Set up the project", "Wired the checkout", "Fixed the cart"}) {
            clockSeconds += 3600;
            store.logSession(project.id, "claude-code", std::nullopt, summary, {}, {}, std::nullopt);
        }
    }
};

TEST_F(LargeProjectContextTest, DocumentsStayByteForByte)
{
    const struct
    {
        qint64 budget;
        std::optional<QString> focus;
        const char *sha256;
        qint64 included;
        qint64 omitted;
        qint64 tokens;
    } cases[] {
        {4000, std::nullopt, "4263c0549d22c0f3945742fef4a03319a305e6e9279ce58bf80aa067792016db", 66, 7496, 4016},
        {32000, std::nullopt, "06b991e3e5d611a4951883fefec5271c10331f9bcb2faa4b12292393830c3356", 512, 7050, 31962},
        {4000, QString("windows line na\u00efve"), "d7e62b6d14e2812c060f835641736ee04c07fd0462b1dcb2f86be15ac9fd732b", 66, 7496, 4017},
    };
    const QList<KelvoNode> nodes = store.nodes(project.id);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sha256);
        const KelvoContext::Result result = KelvoContext::build(store, project, c.focus, c.budget);
        EXPECT_EQ(sha256(result.markdown), c.sha256);
        EXPECT_EQ(result.includedNodes, c.included);
        EXPECT_EQ(result.omittedNodes, c.omitted);
        EXPECT_EQ(result.estimatedTokens, c.tokens);
        if (!c.focus) {
            EXPECT_EQ(KelvoContext::estimatedTokens(store, project, nodes, c.budget), c.tokens);
        }
    }
}
