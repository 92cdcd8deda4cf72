#pragma once

#include "core/locale/calendars.h"

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>
#include <optional>

namespace vesk {

// Where the parts of the conversation page stand for a content area of a width: the message
// column, the avatar columns beside it and the prompt input below it.
struct AiChatPageLayout
{
    bool compact = false;
    double gap = 8;
    double startX = 0;
    double endX = 0;
    double contentWidth = 0;
    double bubbleWidth = 0;
    double compactBubbleWidth = 0;
    double promptLeft = 0;
    double promptWidth = 0;

    static AiChatPageLayout forWidth(double width);
};

// The scroll navigator's rows for a conversation of n messages: the older row when there are
// more than the marks (row 0), one row per shown message, and the end row e.
struct AiNavigatorRows
{
    int count = 0;
    bool more = false;
    // Index of the first shown message.
    int firstShown = 0;
    int shown = 0;
    int endRow = 0;

    static AiNavigatorRows of(int messageCount, int maxMarks = 10);
    // The index in the message list of a message row.
    int fullIndex(int row) const { return row - (more ? 1 : 0) + firstShown; }
    double rowY(int row, double height) const;
    // The row nearest to y, the first on ties.
    int nearestRow(double y, double height) const;
};

// What the navigator knows of the list when it decides which row is being read: the scroll
// position (when attached), and the tops of the shown messages' rows below the viewport's
// top (NaN for a row not laid out; an empty list when the viewport is not laid out).
struct AiNavigatorPosition
{
    bool attached = false;
    double pixels = 0;
    double maxExtent = 0;
    QList<double> tops{};
    // The height of each shown message's row (NaN when not laid out).
    QList<double> heights{};
};

// The rules of the AI pages that are not drawing: routes of conversations, the
// dates and icons of the history rows, the navigator's rows and reading position, and the
// one-line previews.
class AiPageRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static AiPageRules *create(QQmlEngine *, QJSEngine *) { return new AiPageRules; }

    static constexpr double readingLine = 82;

    // A project scope: set and not "global".
    static bool isProjectScope(const QString &projectId);
    // "/projects/<id>/ai/conversation/<c>" for a project, else "/ai/conversation/<c>".
    static QString conversationRoute(const QString &projectId, const QString &conversationId);
    // The start page of a scope: "/projects/<id>/ai" or "/ai".
    static QString startRoute(const QString &projectId);

    static QString normalizeDigitsToLatin(const QString &text);
    static QString translateHistoryDateToEnglish(const QString &label);
    // The date of a history row; `today` is the local date.
    static QString formatHistoryRowDate(const QString &language, AppCalendarSystem calendar,
                                        const QString &label, const QDateTime &createdAt,
                                        QDate today);
    static QString historyProjectIconAsset(const QString &iconName, const QString &color);
    // A message as its first three words ("..." for none, "..." after them when more follow).
    static QString previewSnippet(const QString &text);

    static double firstShownOffset(const AiNavigatorRows &rows, const AiNavigatorPosition &p);
    static int activeRow(const AiNavigatorRows &rows, const AiNavigatorPosition &p);
    // The centre of the thumb for the active row, outside a drag and a picked row.
    static double thumbY(const AiNavigatorRows &rows, const AiNavigatorPosition &p, double height);

    // For views.
    Q_INVOKABLE QVariantMap chatLayout(double width) const;
    Q_INVOKABLE bool projectScope(const QString &projectId) const
    {
        return isProjectScope(projectId);
    }
    Q_INVOKABLE QString conversationPath(const QString &projectId,
                                         const QString &conversationId) const
    {
        return conversationRoute(projectId, conversationId);
    }
    Q_INVOKABLE QString startPath(const QString &projectId) const { return startRoute(projectId); }
    Q_INVOKABLE QString historyDate(const QString &language, int calendar, const QString &label,
                                    const QString &createdAtIso) const;
    Q_INVOKABLE QString historyIcon(const QString &iconName, const QString &color) const
    {
        return historyProjectIconAsset(iconName, color);
    }
    // The theme role whose colour tints a project of this colour ("text" for the neutral grey,
    // "primary", "accent", "info", "success", "warning", "error"), or "" for its own colour.
    Q_INVOKABLE QString projectTintRole(const QString &color) const;
    // A project's colour, or the neutral grey for none.
    Q_INVOKABLE QString projectColorOr(const QString &color) const
    {
        return color.isEmpty() ? QStringLiteral("#3D4351") : color;
    }
    Q_INVOKABLE QString snippet(const QString &text) const { return previewSnippet(text); }
    // An answer as one plain line, for a history row: isolated, its direction controls shown
    // as codes once its marks are gone (a code's brackets would read as a link's).
    Q_INVOKABLE QString previewLine(const QString &text) const;
    // {count, more, firstShown, shown, endRow} of the navigator.
    Q_INVOKABLE QVariantMap navigatorRows(int messageCount) const;
    Q_INVOKABLE double navigatorRowY(int messageCount, int row, double height) const;
    Q_INVOKABLE int navigatorNearestRow(int messageCount, double y, double height) const;
    // {active, thumbY, firstShownOffset} for the position; tops and heights as numbers, null
    // or NaN for rows not laid out.
    Q_INVOKABLE QVariantMap navigatorReading(int messageCount, bool attached, double pixels,
                                             double maxExtent, const QVariantList &tops,
                                             const QVariantList &heights, double height) const;
};

} // namespace vesk
