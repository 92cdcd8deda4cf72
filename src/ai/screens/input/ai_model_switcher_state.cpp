#include "ai_model_switcher_state.h"

#include <algorithm>

namespace vesk {

namespace {

QString idOf(const QVariantMap &model)
{
    return model.value(QStringLiteral("id")).toString();
}

bool isDisabled(const QVariantMap &model)
{
    return model.value(QStringLiteral("isDisabled")).toBool();
}

bool isPinned(const QVariantMap &model)
{
    return model.value(QStringLiteral("isPinned")).toBool();
}

} // namespace

void AiModelSwitcherState::setModels(const QVariantList &models)
{
    if (models == receivedModels_)
        return;
    receivedModels_ = models;
    localModels_ = models;
    Q_EMIT modelsChanged();
    Q_EMIT selectionChanged();
    Q_EMIT rowsChanged();
}

void AiModelSwitcherState::setSelectedModel(const QVariantMap &model)
{
    if (model == selectedModel_)
        return;
    selectedModel_ = model;
    Q_EMIT selectionChanged();
    Q_EMIT rowsChanged();
}

QString AiModelSwitcherState::label() const
{
    if (receivedModels_.isEmpty())
        return QString();
    const QString display = selectedModel_.value(QStringLiteral("displayName")).toString();
    return display.isEmpty() ? selectedModel_.value(QStringLiteral("name")).toString() : display;
}

QList<QPair<QString, QVariantList>> AiModelSwitcherState::groupModels(const QVariantList &models)
{
    QList<QPair<QString, QVariantList>> groups;
    for (const QVariant &value : models) {
        const QString provider = value.toMap().value(QStringLiteral("provider")).toString();
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto &entry) { return entry.first == provider; });
        if (group == groups.end())
            groups.append({provider, QVariantList{value}});
        else
            group->second.append(value);
    }
    for (auto &group : groups)
        std::stable_sort(group.second.begin(), group.second.end(),
                         [](const QVariant &a, const QVariant &b) {
                             return isPinned(a.toMap()) && !isPinned(b.toMap());
                         });
    return groups;
}

QVariantList AiModelSwitcherState::orderedModels(const QVariantList &models)
{
    QVariantList ordered;
    for (const auto &group : groupModels(models))
        ordered.append(group.second);
    return ordered;
}

QString AiModelSwitcherState::modelProviderLogo(const QString &provider)
{
    const QString name = provider.toLower();
    if (name == QLatin1String("claude") || name == QLatin1String("anthropic"))
        return QStringLiteral("assets/icons/models/claude_logo.svg");
    if (name == QLatin1String("gemini") || name == QLatin1String("google"))
        return QStringLiteral("assets/icons/models/gemini_logo.svg");
    if (name == QLatin1String("deepseek"))
        return QStringLiteral("assets/icons/models/deepseek_logo.svg");
    return QStringLiteral("assets/icons/models/gpt_logo.svg");
}

bool AiModelSwitcherState::isProviderLogoTinted(const QString &provider)
{
    return modelProviderLogo(provider).endsWith(QLatin1String("gpt_logo.svg"));
}

QString AiModelSwitcherState::tagKey(const QString &tag)
{
    return tag == QStringLiteral("هوشمندترین") ? QStringLiteral("ai.smartest") : QString();
}

double AiModelSwitcherState::scrollTarget(int index, double offset, double maxOffset)
{
    const double top = index * kRowExtent;
    double target = -1;
    if (top < offset)
        target = top;
    else if (top > offset + kViewport - 40)
        target = top - kViewport + 40;
    else
        return -1;
    return std::clamp(target, 0.0, std::max(0.0, maxOffset));
}

QVariantList AiModelSwitcherState::rows() const
{
    QVariantList rows;
    const QString selectedId = idOf(selectedModel_);
    int index = 0;
    for (const auto &[provider, models] : groupModels(localModels_)) {
        rows.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("header")},
                                {QStringLiteral("provider"), provider}});
        for (const QVariant &value : models) {
            const QVariantMap model = value.toMap();
            const QString tag = model.value(QStringLiteral("tag")).toString();
            rows.append(QVariantMap{
                {QStringLiteral("kind"), QStringLiteral("model")},
                {QStringLiteral("model"), model},
                {QStringLiteral("index"), index},
                {QStringLiteral("isSelected"), idOf(model) == selectedId},
                {QStringLiteral("isDisabled"), isDisabled(model)},
                {QStringLiteral("isPinned"), isPinned(model)},
                {QStringLiteral("name"), model.value(QStringLiteral("name"))},
                {QStringLiteral("version"), model.value(QStringLiteral("version")).toString()},
                {QStringLiteral("tagKey"), tagKey(tag)},
                {QStringLiteral("tagText"), tag},
                {QStringLiteral("logo"), modelProviderLogo(provider)},
                {QStringLiteral("logoTinted"), isProviderLogoTinted(provider)}});
            ++index;
        }
    }
    return rows;
}

void AiModelSwitcherState::openSheet()
{
    const QVariantList ordered = orderedModels(localModels_);
    const QString selectedId = idOf(selectedModel_);
    highlightIndex_ = 0;
    for (int i = 0; i < ordered.size(); ++i) {
        const QVariantMap model = ordered.at(i).toMap();
        if (idOf(model) == selectedId && !isDisabled(model)) {
            highlightIndex_ = i;
            break;
        }
    }
    sheetShown_ = true;
    Q_EMIT highlightChanged();
    Q_EMIT sheetShownChanged();
    Q_EMIT sheetOpened();
}

void AiModelSwitcherState::closeSheet()
{
    if (!sheetShown_)
        return;
    sheetShown_ = false;
    Q_EMIT sheetShownChanged();
}

void AiModelSwitcherState::toggleSheet()
{
    if (sheetShown_)
        closeSheet();
    else
        openSheet();
}

bool AiModelSwitcherState::handleKey(int key)
{
    switch (key) {
    case Qt::Key_Down:
        moveHighlight(1);
        return true;
    case Qt::Key_Up:
        moveHighlight(-1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        selectHighlighted();
        return true;
    case Qt::Key_Escape:
        closeSheet();
        return true;
    default:
        return false;
    }
}

void AiModelSwitcherState::moveHighlight(int direction)
{
    const QVariantList ordered = orderedModels(localModels_);
    const int count = int(ordered.size());
    if (count == 0)
        return;
    const int step = direction < 0 ? -1 : 1;
    int index = highlightIndex_;
    for (int tries = 0; tries < count; ++tries) {
        index = ((index + step) % count + count) % count;
        if (!isDisabled(ordered.at(index).toMap())) {
            highlightIndex_ = index;
            Q_EMIT highlightChanged();
            Q_EMIT scrollIntoViewRequested(index);
            return;
        }
    }
}

void AiModelSwitcherState::selectHighlighted()
{
    choose(highlightIndex_);
}

void AiModelSwitcherState::choose(int index)
{
    const QVariantList ordered = orderedModels(localModels_);
    if (index < 0 || index >= ordered.size())
        return;
    const QVariantMap model = ordered.at(index).toMap();
    if (isDisabled(model))
        return;
    closeSheet();
    Q_EMIT modelSelected(model);
}

void AiModelSwitcherState::togglePin(int index)
{
    const QVariantList ordered = orderedModels(localModels_);
    if (index < 0 || index >= ordered.size())
        return;
    QVariantMap toggled = ordered.at(index).toMap();
    toggled.insert(QStringLiteral("isPinned"), !isPinned(toggled));
    const QString id = idOf(toggled);
    for (QVariant &value : localModels_)
        if (idOf(value.toMap()) == id)
            value = toggled;
    Q_EMIT rowsChanged();
    Q_EMIT pinToggled(toggled);
}

} // namespace vesk
