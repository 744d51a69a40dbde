/*
 * Builds a fixed column of centred items in the constructor, with nothing to refresh afterwards.
 * The helpers in the unnamed namespace make the icon and the labels, and the two versionText
 * overloads produce the version line. The overload with arguments holds the formatting, so it
 * works on any pair of strings; the other one feeds it the values compiled into this build.
 */
#include "Pages/Settings/AboutSettings.h"

#include "DesignSystem/Components/KelvoLabel.h"
#include "DesignSystem/Components/SymbolView.h"
#include "DesignSystem/Tokens/KelvoColor.h"
#include "DesignSystem/Tokens/KelvoFont.h"
#include "DesignSystem/Vocabulary/SymbolName.h"
#include "Pages/Settings/BuildNumber.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kIconSize = 88;

QWidget *applicationIcon(QWidget *parent)
{
    const QIcon icon = QApplication::windowIcon();
    // The icon is null when the application has set none. The symbol that stands in is held to the
    // same square, so the text below sits at the same height either way.
    if (icon.isNull()) {
        auto *symbol = new SymbolView(u"sparkles"_symbol, 56, SymbolImage::Weight::Regular, KelvoColor::accent(), parent);
        symbol->setFixedSize(kIconSize, kIconSize);
        return symbol;
    }
    auto *label = new QLabel(parent);
    // QIcon may return a smaller pixmap than asked for but does not enlarge one, so the fixed size
    // below keeps the square even for a small icon.
    label->setPixmap(icon.pixmap(kIconSize, kIconSize));
    label->setFixedSize(kIconSize, kIconSize);
    return label;
}

// A maximumWidth of 0 means no limit: the label then keeps its default wrapping.
KelvoLabel *centred(const QString &text, const QFont &font, const KelvoColor &color, int maximumWidth, QWidget *parent)
{
    auto *label = new KelvoLabel(text, font, color, parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    if (maximumWidth > 0) {
        label->setWrapping(true);
        label->setMaximumTextWidth(maximumWidth);
    }
    return label;
}

QFont semibold(QFont font)
{
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

// For example, "1.4" with an empty build gives "1.4 (?)", and two empty strings give "? (?)".
QString AboutSettings::versionText(const QString &version, const QString &build)
{
    const auto part = [](const QString &text) { return text.isEmpty() ? QStringLiteral("?") : text; };
    return part(version) + QStringLiteral(" (") + part(build) + u')';
}

QString AboutSettings::versionText()
{
    // QStringLiteral works at compile time, so both macros must expand to string literals.
    return versionText(QStringLiteral(KELVO_VERSION), QStringLiteral(KELVO_BUILD_NUMBER));
}

AboutSettings::AboutSettings(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);
    // This stretch and the equal one at the end share the spare height, which centres the column
    // vertically.
    layout->addStretch(1);
    layout->addWidget(applicationIcon(this), 0, Qt::AlignHCenter);
    layout->addWidget(centred(QStringLiteral("Kelvo AI"), semibold(KelvoFont::h1()), KelvoColor::textPrimary(), 0, this));
    layout->addWidget(centred(tr("Intelligence for your projects"), KelvoFont::body(), KelvoColor::textSecondary(), 0, this));
    layout->addWidget(centred(tr("Version %1").arg(versionText()), KelvoFont::bodySmall(), KelvoColor::textTertiary(), 0, this));
    layout->addWidget(centred(tr("Project memory for your AI tools, and several Claude accounts side by side, each in its "
                                 "own environment. Your memory stays on this computer."),
                              KelvoFont::bodySmall(), KelvoColor::textSecondary(), 400, this));
    layout->addWidget(centred(tr("Claude Desktop updates itself; Kelvo AI notices and checks each account's isolation "
                                 "again on its next launch. 3D graph: three.js (MIT)."),
                              KelvoFont::caption(), KelvoColor::textTertiary(), 420, this));
    layout->addStretch(1);
}
