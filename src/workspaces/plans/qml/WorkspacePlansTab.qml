pragma ComponentBehavior: Bound
import QtQuick
import Vesk.Core
import Vesk.UiKit
import Vesk.Workspaces

// The plans tab: the current plan with its period and usage, the monthly/yearly switch and the
// three tier cards. WorkspacePlansController decides every text, tone and button.
Flickable {
    id: root

    required property WorkspacePlansController plans

    contentHeight: column.implicitHeight + 12 + 16
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: column
        x: 20
        y: 12
        width: root.width - 40
        spacing: 14

        Rectangle {
            objectName: "currentPlanCard"
            width: parent.width
            height: summary.implicitHeight + 32
            radius: 16
            color: "transparent"
            border.width: 1
            border.color: AppColors.border

            Column {
                id: summary
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 10

                Row {
                    width: parent.width
                    spacing: 6
                    AppText {
                        objectName: "planTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.plans.planTitle
                        fontSize: 16
                        weight: 800
                    }
                    AppBadge {
                        anchors.verticalCenter: parent.verticalCenter
                        label: root.plans.showsTrialBadge ? qsTrId("workspace.plans_tab.trial_badge") : undefined
                        variant: ColorRole.Warning
                        size: AppBadgeLook.Xs
                    }
                    AppBadge {
                        anchors.verticalCenter: parent.verticalCenter
                        label: root.plans.showsCancelledBadge ? qsTrId("workspace.plans_tab.auto_renew_cancelled") : undefined
                        variant: ColorRole.Error
                        size: AppBadgeLook.Xs
                    }
                }
                AppText {
                    width: parent.width
                    text: root.plans.activePlanText
                    fontSize: 12
                    color: AppColors.text80
                }
                Rectangle {
                    objectName: "periodStrip"
                    visible: root.plans.showsPeriodStrip
                    width: parent.width
                    height: visible ? 36 : 0
                    radius: 10
                    color: AppColors.text8
                    Row {
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 20
                        spacing: 8
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            asset: "assets/icons/common/calendar_outline.svg"
                            size: 14
                            color: AppColors.text80
                        }
                        AppText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.plans.periodText
                            fontSize: 12
                        }
                        AppBadge {
                            anchors.verticalCenter: parent.verticalCenter
                            label: root.plans.daysLeftText !== "" ? root.plans.daysLeftText : undefined
                            variant: root.plans.daysLeftTone
                            size: AppBadgeLook.Xs
                        }
                        AppBadge {
                            anchors.verticalCenter: parent.verticalCenter
                            label: root.plans.showsCancelledBadge ? qsTrId("workspace.plans_tab.auto_renew_cancelled") : undefined
                            variant: ColorRole.Error
                            size: AppBadgeLook.Xs
                        }
                    }
                }
                AppDivider {
                    width: parent.width
                }
                AppText {
                    text: qsTrId("workspace.plans_tab.usage_title")
                    fontSize: 13
                    weight: 700
                }
                Grid {
                    id: usage
                    width: parent.width
                    columns: 2
                    columnSpacing: 20
                    rowSpacing: 14
                    Repeater {
                        model: root.plans.usageRows
                        PlanUsageRowView {
                            required property planUsageRow modelData
                            width: (usage.width - usage.columnSpacing) / 2
                            row: modelData
                        }
                    }
                }
            }
        }

        AppSegmentedControl {
            objectName: "billingCycleSwitch"
            anchors.horizontalCenter: parent.horizontalCenter
            height: 34
            padding: 3
            segmentHeight: 28
            value: root.plans.billingCycle
            changedAction: cycle => root.plans.setBillingCycle(cycle)
            options: [
                AppSegmentOption {
                    value: WorkspacePlansController.Monthly
                    label: qsTrId("workspace.plans_tab.billing_cycle_monthly")
                },
                AppSegmentOption {
                    value: WorkspacePlansController.Yearly
                    label: qsTrId("workspace.plans_tab.billing_cycle_yearly")
                    badgeText: qsTrId("workspace.plans_tab.yearly_discount_badge")
                    badgeVariant: ColorRole.Secondary
                }
            ]
        }

        Row {
            id: cards
            width: parent.width
            spacing: 12
            readonly property real cardHeight: {
                let tallest = 0;
                for (let i = 0; i < tierRepeater.count; ++i) {
                    const card = tierRepeater.itemAt(i);
                    if (card)
                        tallest = Math.max(tallest, card.implicitHeight);
                }
                return tallest;
            }
            Repeater {
                id: tierRepeater
                model: root.plans.tierCards
                PlanTierCardView {
                    required property planTierCard modelData
                    width: (cards.width - 2 * cards.spacing) / 3
                    height: cards.cardHeight
                    card: modelData
                    chooseAction: tier => root.plans.requestTier(tier)
                }
            }
        }
    }
}
