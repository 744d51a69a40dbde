/*
 * Checks which project of a list is found to hold a given folder. Table rows pair a project list
 * and a folder with the name expected back, and one parameterised test runs them; a separate test
 * covers roots held as plain strings. Both project types are local to the tests, and the second
 * has only a rootPath, so the lookup can ask no more of a project than that member.
 */
#include "Usage/ProjectMatcher.h"

#include <gtest/gtest.h>

namespace {

struct Project
{
    QString name;
    std::optional<QString> rootPath;
};

struct MatchCase
{
    std::string name;
    QList<Project> projects;
    QString folder;
    QString expected; // name of the matched project, empty for none

    // GoogleTest calls this when it reports a parameter, so a failure shows the row's name and not
    // the raw bytes of the struct.
    friend void PrintTo(const MatchCase &c, std::ostream *os) { *os << c.name; }
};

class MatchTable : public testing::TestWithParam<MatchCase>
{};

TEST_P(MatchTable, FindsTheProjectHoldingTheFolder)
{
    const MatchCase &c = GetParam();
    const std::optional<Project> found = ProjectMatcher::project(c.folder, c.projects);
    // No match and a matched project without a name both read as an empty string here, so projects
    // in the rows need names.
    EXPECT_EQ(found ? found->name : QString(), c.expected);
}

// The outer root comes first, so a search that stopped at the first match would give "w" for
// "/w/app/src" and fail.
const QList<Project> nested{{"w", "/w"}, {"app", "/w/app"}};

INSTANTIATE_TEST_SUITE_P(
    ProjectMatcher, MatchTable,
    testing::Values(
        MatchCase{"LongestRootWins", nested, "/w/app/src", "app"},
        MatchCase{"LongestRootWinsInAnyOrder", {{"app", "/w/app"}, {"w", "/w"}}, "/w/app/src", "app"},
        MatchCase{"APrefixIsNotAParent", nested, "/w/application", "w"},
        MatchCase{"TheRootItself", nested, "/w/app", "app"},
        MatchCase{"RootWithSlashHoldsOnlyWhatIsBelow", {{"app", "/w/app/"}}, "/w/app", ""},
        MatchCase{"RootWithSlashHoldsItsFiles", {{"app", "/w/app/"}}, "/w/app/x", "app"},
        MatchCase{"ProjectsWithoutRootNeverMatch", {{"none", std::nullopt}}, "/w", ""},
        MatchCase{"SlashHoldsEveryPath", {{"all", "/"}}, "/x/y", "all"},
        MatchCase{"SlashLosesToALongerRoot", {{"all", "/"}, {"w", "/w"}}, "/w/a", "w"},
        MatchCase{"FirstOfEquallyLongRoots", {{"one", "/w/a"}, {"two", "/w/a"}}, "/w/a", "one"},
        MatchCase{"CaseMatters", {{"w", "/W"}}, "/w/x", ""},
        MatchCase{"NothingIsNormalised", {{"w", "/w/./app"}}, "/w/app", ""},
        MatchCase{"EmptyFolder", nested, "", ""}),
    [](const testing::TestParamInfo<MatchCase> &info) { return info.param.name; });

TEST(ProjectMatcher, PlainTextRootsTreatEmptyAsNone)
{
    struct PlainProject
    {
        QString rootPath;
    };
    EXPECT_FALSE(ProjectMatcher::project(QStringLiteral("/w"), QList<PlainProject>{{QString()}}));
    EXPECT_TRUE(ProjectMatcher::project(QStringLiteral("/w/a"), QList<PlainProject>{{"/w"}}));
}

} // namespace
