#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace vesk {

// The model switcher of the prompt input: the pill's label and the sheet that lists the models
// grouped by provider, pinned ones first in each group, with a keyboard highlight that wraps
// and skips disabled models. Models are the maps the AI view models hand to QML ("id", "name",
// "displayName", "version", "provider", "tag", "isDisabled", "isPinned"). A pin toggle shows
// at once in the sheet's own copy of the list, which the page's next list replaces. The
// sheet's list fades and blurs its edges as the kit's fading scroll view does.
class AiModelSwitcherState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList models READ models WRITE setModels NOTIFY modelsChanged)
    Q_PROPERTY(
        QVariantMap selectedModel READ selectedModel WRITE setSelectedModel NOTIFY selectionChanged)
    Q_PROPERTY(bool hasModels READ hasModels NOTIFY modelsChanged)
    // The selected model's display name (empty: the view shows "ai.no_models_available").
    Q_PROPERTY(QString label READ label NOTIFY selectionChanged)
    Q_PROPERTY(bool sheetShown READ sheetShown NOTIFY sheetShownChanged)
    // Apart from the rows, so that moving it rebuilds none of them.
    Q_PROPERTY(int highlightIndex READ highlightIndex NOTIFY highlightChanged)
    // The sheet's rows in display order: {"kind": "header", "provider"} before each group,
    // then {"kind": "model", "model", "index" (in the ordered list), "isSelected",
    // "isDisabled", "isPinned", "name", "version", "tagKey", "tagText", "logo", "logoTinted"}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)

public:
    // Rows are taken as 32 high in a list area of 240 when a highlight is scrolled into view.
    static constexpr double kRowExtent = 32;
    static constexpr double kViewport = 240;

    using QObject::QObject;

    QVariantList models() const { return receivedModels_; }
    // A list that differs from the last one replaces the sheet's copy (and its pin changes).
    void setModels(const QVariantList &models);
    QVariantMap selectedModel() const { return selectedModel_; }
    void setSelectedModel(const QVariantMap &model);
    bool hasModels() const { return !receivedModels_.isEmpty(); }
    QString label() const;
    bool sheetShown() const { return sheetShown_; }
    int highlightIndex() const { return highlightIndex_; }
    QVariantList rows() const;
    const QVariantList &localModels() const { return localModels_; }

    // Providers in the order they first appear, each with its models, pinned first and
    // otherwise in their order.
    static QList<QPair<QString, QVariantList>> groupModels(const QVariantList &models);
    // The groups flattened: the order of the sheet and of the highlight.
    static QVariantList orderedModels(const QVariantList &models);
    // The 16 x 16 logo of a provider, compared in lower case; the GPT logo for any other.
    Q_INVOKABLE static QString modelProviderLogo(const QString &provider);
    Q_INVOKABLE static bool isProviderLogoTinted(const QString &provider);
    // "ai.smartest" for the server's "smartest" tag, else empty (the tag shows as written).
    static QString tagKey(const QString &tag);
    // Where the list scrolls to show row `index`; -1 when it is already in view.
    Q_INVOKABLE static double scrollTarget(int index, double offset, double maxOffset);

    Q_INVOKABLE void openSheet();
    Q_INVOKABLE void closeSheet();
    Q_INVOKABLE void toggleSheet();
    // A key press in the sheet; true when handled (arrows, Enter, Escape).
    Q_INVOKABLE bool handleKey(int key);
    Q_INVOKABLE void moveHighlight(int direction);
    Q_INVOKABLE void selectHighlighted();
    // A click on a row of the ordered list.
    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void togglePin(int index);

Q_SIGNALS:
    void modelsChanged();
    void selectionChanged();
    void sheetShownChanged();
    void rowsChanged();
    void highlightChanged();
    void modelSelected(const QVariantMap &model);
    // The model with its pinned flag already inverted.
    void pinToggled(const QVariantMap &model);
    // The opened sheet takes the keyboard focus after its frame.
    void sheetOpened();
    // Scroll the list to show this row of the ordered list (see scrollTarget).
    void scrollIntoViewRequested(int index);

private:
    QVariantList receivedModels_;
    QVariantList localModels_;
    QVariantMap selectedModel_;
    bool sheetShown_ = false;
    int highlightIndex_ = -1;
};

} // namespace vesk
