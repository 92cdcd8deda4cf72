/*
 * Turns an invitation record into the ready-to-show values of a card, so that the view does no
 * formatting. of() fills the fields and leaves the date to dateTextOf(). Both take calendar,
 * language and today from the caller and keep no state, so a change in one of these needs new
 * items.
 */
#include "invitation_card_item.h"

#include "core/locale/bidi_text.h"
#include "core/locale/date_formatting.h"
#include "workspaces/workspace_captions.h"

#include <QTextBoundaryFinder>

namespace vesk {

QString InvitationCardItem::dateTextOf(const WorkspaceInvitation &invitation,
                                       AppCalendarSystem calendar, const QString &language,
                                       QDate today)
{
    const QDateTime date = invitation.createdAt.value_or(QDateTime(QDate(2026, 3, 7), QTime(0, 0)));
    AppDateFormat format;
    format.language = language;
    format.calendar = calendar;
    format.withYear = false;
    format.relative = true;
    return formatAppDate(date, format, today);
}

InvitationCardItem InvitationCardItem::of(const WorkspaceInvitation &invitation,
                                          AppCalendarSystem calendar, const QString &language,
                                          QDate today)
{
    InvitationCardItem item;
    item.id = invitation.id;
    item.name = isolatedText(invitation.businessName);
    item.avatarUrl = invitation.avatarUrl.value_or(QString());
    item.inviterName = isolatedText(invitation.invitedByName);
    // The initial is a letter of the name, never a direction control in front of it.
    const QString trimmed = withoutBidiControls(invitation.invitedByName).trimmed();
    if (!trimmed.isEmpty()) {
        // Cuts at a grapheme, not at a QChar: an "e" followed by a combining accent is two units
        // but one initial, and an emoji's surrogate pair is not split. The fallback of 1 covers a
        // finder that reports no boundary.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
        const qsizetype end = graphemes.toNextBoundary();
        item.inviterInitial = trimmed.left(end > 0 ? end : 1);
    }
    item.planLabelKey = WorkspaceCaptions::planLabelKey(invitation.plan);
    item.planTone = WorkspaceCaptions::planTierTone(invitation.plan);
    item.detailsPlanTone = WorkspaceCaptions::planBadgeTone(invitation.plan);
    item.membersCount = int(invitation.membersCount);
    item.dateText = dateTextOf(invitation, calendar, language, today);
    return item;
}

} // namespace vesk
